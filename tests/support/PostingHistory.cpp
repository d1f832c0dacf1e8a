/*
 * Builds a random history of pharmacy postings in a test data folder and drives the program's own
 * windows through it, as a user would. prepare() seeds the doctor, room, accounts, eight items,
 * admissions, visits, the employee and the open cash report date, then installs the dialog
 * answers; run() has the RandomWalk pick weighted steps. Each posting step opens a window, types,
 * saves, destroys the window and calls stepDone, which moves the clock, fails on unexpected
 * message boxes, checks the posted line count and adds the new charges to charges_ for later
 * returns and corrections. Assessments fill unpaid_ for pay(), and cash sales fill receipts_ for
 * replace(). prepare() must run before run().
 */
#include "support/PostingHistory.h"

#include "cash/CashLines.h"
#include "cash/frmCashEntry.h"
#include "cash/frmCashReplace.h"
#include "cash/frmEntryCash.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "inpatient/frmCommEntry.h"
#include "inpatient/frmEntry.h"
#include "outpatient/frmEmployee.h"
#include "outpatient/frmEntryOP.h"
#include "platform/Clock.h"
#include "platform/db/Recordset.h"
#include "posted/frmListPosted.h"
#include "returns/frmReturn.h"
#include "returns/frmReturnOP.h"
#include "support/CashRules.h"
#include "support/EntryWindowDriver.h"
#include "support/Figures.h"
#include "support/Keys.h"
#include "support/ManualEntryWalk.h"
#include "support/PickList.h"
#include "support/RequestDriver.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace support {
namespace {

// Codes that prepare() seeds and the steps reuse: every admission, ward request and cash sale
// shares this one doctor, station and room.
const QString kHistoryDoctor = QStringLiteral("9951");
const QString kHistoryStation = QStringLiteral("MW");
const QString kHistoryRoom = QStringLiteral("RH-301");
const QString kHistoryAccount = QStringLiteral("RH-ACC");
// The class S company account that both the employee's master row and the employee's visit point
// to.
const QString kHistoryEmployeeAccount = QStringLiteral("S9710");

// The questions a posting asks on its way, each answered Yes: the size limits, and the type A
// discount's reminder.
const QStringList kHistoryQuestions = {
    QStringLiteral("Some of the items in the list either exceeds qty of 50 or exceeds amount of "
                   "Php 5000.00."),
    QStringLiteral("Please make sure than the discount rate was applied to the entries."),
    // A sale of orders paid at other prices.
    QStringLiteral("The total of this sale, "),
};

// The manual in-patient window on one admission.
class HistoryInPatientDriver : public DriverOf<frmEntry> {
public:
    // The caller passes an empty pointer and never fills it; the driver makes the window, and the
    // caller resets the pointer after saving, which destroys it.
    HistoryInPatientDriver(std::unique_ptr<frmEntry>& window, TestDataFolder& folder,
                           const QString& patient)
        : DriverOf(window, folder), patient_(patient) {}
    void takePatient() override {
        showWindow(window_);
        // Admissions are found through txtFind; the out-patient and employee drivers type into
        // txtHospNum instead.
        enterIn("txtFind", patient_);
    }
    bool takeDoctor(const QString& code) override {
        // Always reports the doctor as taken; nothing here checks that the window accepted the
        // code.
        enterIn("txtDocCode", code);
        return true;
    }
    // The stock card lines of this admission after lastRow_, which is how the driver sees what a
    // save posted.
    QList<PostedLine> newlyPosted() override { return stockCardSince(folder_, patient_, lastRow_); }
    // The net total is read from the patient info label at index 6.
    ShownTotals totals() const override { return netIn(window_->lblPatInfo(6)); }

private:
    QString patient_;
};

// The manual out-patient window on one visit, with its type A discount.
class HistoryOutPatientDriver : public DriverOf<frmEntryOP, TypeADiscountDriver> {
public:
    // The column map tells the type A discount driver which frmEntryOP columns hold the price in,
    // base amount, discount mark and discount.
    HistoryOutPatientDriver(std::unique_ptr<frmEntryOP>& window, TestDataFolder& folder,
                            const QString& visit)
        : DriverOf(window, folder,
                   {.priceIn = frmEntryOP::colPriceIn,
                    .baseAmount = frmEntryOP::colBaseAmount,
                    .discountMark = frmEntryOP::colDiscounted,
                    .discount = frmEntryOP::colDiscount}),
          visit_(visit) {}
    void takePatient() override {
        showWindow(window_);
        enterIn("txtHospNum", visit_);
    }
    bool takeDoctor(const QString& code) override {
        enterIn("txtDocCode", code);
        return true;
    }
    QList<PostedLine> newlyPosted() override { return stockCardSince(folder_, visit_, lastRow_); }

private:
    QString visit_;
};

// The employee's medicines window on the employee's visit, with the employee rate.
class HistoryEmployeeDriver : public DriverOf<frmEmployee, TypeADiscountDriver> {
public:
    // Only the price-in column is mapped; the employee's rate comes through the rate box, which
    // hasRateBox reports and typeRate fills.
    HistoryEmployeeDriver(std::unique_ptr<frmEmployee>& window, TestDataFolder& folder)
        : DriverOf(window, folder, {.priceIn = frmEmployee::Column::colPriceIn}) {}
    void takePatient() override {
        showWindow(window_);
        // The employee's visit is fixed, so this driver takes no patient argument.
        enterIn("txtHospNum", PostingHistory::employeeVisit());
    }
    bool hasRateBox() const override { return true; }
    void typeRate(const QString& rate) override { enterIn("txtDiscount", rate); }
    QList<PostedLine> newlyPosted() override {
        return stockCardSince(folder_, PostingHistory::employeeVisit(), lastRow_);
    }
};

// Shows a window as the active one.
void showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    // Waiting for activation makes the keys typed next reach this window; a failure names the
    // window and whether it is still visible.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window))
        << window.objectName().toStdString() << (window.isVisible() ? " is" : " closed") << " open";
}

// Types into a box of a window over what it holds, then Enter.
void enterInBox(QWidget& window, const char* box, const QString& text) {
    // A missing box adds a failure and types nothing, so the step goes on with that box as it was.
    auto* edit = window.findChild<QLineEdit*>(QString::fromLatin1(box));
    if (!edit) {
        ADD_FAILURE() << "no box " << box;
        return;
    }
    edit->setFocus();
    // Selecting everything first makes the typed text replace the box's content instead of being
    // added to it.
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Types into the editor over a cell of an entry grid (replacing what it shows), then Enter.
void enterCell(EntryGrid& entry, int row, int col, const QString& text) {
    entry.SetGridFocus();
    entry.SetCurrentCell(row, col);
    // When the grid did not already put focus in its text editor on the new cell, PutTextBox
    // brings the editor up so the typed keys reach it.
    if (QApplication::focusWidget() != entry.txtEntry())
        entry.PutTextBox();
    entry.txtEntry()->selectAll();
    type(text);
    press(Qt::Key_Return);
}

void clickButton(QWidget& window, const char* name) {
    auto* button = window.findChild<QPushButton*>(QString::fromLatin1(name));
    if (!button) {
        ADD_FAILURE() << "no button " << name;
        return;
    }
    // A disabled button is left unclicked and no failure is added here.
    if (button->isEnabled())
        QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

PostingHistory::PostingHistory(RandomWalk& walk, TestDataFolder& folder, ModalInterceptor& modals)
    : walk_(walk), folder_(folder), modals_(modals) {
    // Every message box during the history goes through this answerer. A question whose prompt
    // starts with one of asked_ passes quietly; anything else is kept in unexpected_ for the step
    // to report. OK/Cancel is answered OK, other questions Yes and plain messages OK, so even an
    // unexpected box lets the posting go on.
    messages_ = std::make_unique<WalkMessages>(walk_, [this](const platform::MessageBoxCall& call) {
        const bool question = call.buttons == platform::vbYesNo ||
                              call.buttons == platform::vbYesNoCancel ||
                              call.buttons == platform::vbOKCancel;
        const auto asked = [&call](const QString& text) { return call.prompt.startsWith(text); };
        if (!question || std::none_of(asked_.cbegin(), asked_.cend(), asked))
            unexpected_.append(call);
        if (call.buttons == platform::vbOKCancel)
            return int(platform::vbOK);
        return int(question ? platform::vbYes : platform::vbOK);
    });
    // The lambda reads asked_ only when a box appears, so filling it after the answerer is made is
    // enough.
    asked_ = kHistoryQuestions;
}

PostingHistory::~PostingHistory() = default;

// One list shared by prepare() and every step. Its order matters: prepare() makes the first two
// senior citizens and only the first one discounted.
const QStringList& PostingHistory::admissions() {
    static const QStringList ids = {QStringLiteral("3097001"), QStringLiteral("3097002"),
                                    QStringLiteral("3097003")};
    return ids;
}

// prepare() makes the first visit the discounted senior citizen and the second a patient who is
// not one.
const QStringList& PostingHistory::visits() {
    static const QStringList ids = {QStringLiteral("30971A"), QStringLiteral("30972A")};
    return ids;
}

QString PostingHistory::employeeVisit() {
    return QStringLiteral("30975B");
}

QString PostingHistory::employeeHospitalNumber() {
    return QStringLiteral("3097100");
}

QString PostingHistory::employeeName() {
    return QStringLiteral("MORALES, TERESA");
}

// Every admission is put in the same room, so the argument is not needed.
QString PostingHistory::roomOf(const QString& admission) {
    Q_UNUSED(admission)
    return kHistoryRoom;
}

// Hands over the prompts gathered since the last check and empties the list, so stepDone does not
// report them again.
QStringList PostingHistory::takeUnexpected() {
    QStringList shown;
    for (const platform::MessageBoxCall& call : unexpected_)
        shown << call.prompt;
    unexpected_.clear();
    return shown;
}

// Must run before run(): it fills items_ and priceIn_, sets the request and receipt counters and
// lastCard_, and installs the dialog answers the steps rely on.
void PostingHistory::prepare() {
    TestDataFolder& f = folder_;
    f.addRow(QStringLiteral("Build_File.tbcodoctor"), {{QStringLiteral("DoctorID"), kHistoryDoctor},
                                                       {QStringLiteral("LastName"), "RAMIREZ"},
                                                       {QStringLiteral("FirstName"), "LUIS"},
                                                       {QStringLiteral("s2number"), "S2-9951"}});
    f.addRow(QStringLiteral("Build_File.tbCoRoom"), {{QStringLiteral("RoomID"), kHistoryRoom},
                                                     {QStringLiteral("StationID"), kHistoryStation},
                                                     {QStringLiteral("RoomClass"), "WARD"}});
    f.addRow(QStringLiteral("Build_File.tbCoCompany"),
             {{QStringLiteral("AccountNum"), kHistoryAccount},
              {QStringLiteral("Company"), "PHILCARE"},
              {QStringLiteral("Class"), "H"}});
    f.addRow(QStringLiteral("Build_File.tbCoCompany"),
             {{QStringLiteral("AccountNum"), kHistoryEmployeeAccount},
              {QStringLiteral("Company"), employeeName()},
              {QStringLiteral("Class"), "S"}});

    // Eight items, each its own generic: one of 500.00 to 99,999.99, one under a peso, one of whole
    // pesos, the others anywhere between, a centavo to 99,999.99, half of them taking the senior
    // discount.
    for (int i = 0; i < 8; ++i) {
        qint64 centavos = 0;
        if (i == 0)
            centavos = 50000 + walk_.below(9950000);
        else if (i == 1)
            centavos = 1 + walk_.below(99);
        else if (i == 2)
            centavos = 100 * (1 + walk_.below(999));
        else
            centavos = std::clamp<qint64>(
                qint64(std::llround(std::pow(10.0, walk_.below(7000) / 1000.0))), 1, 9999999);
        const platform::Money in = platform::Money::fromCentavos(centavos);
        // The third item sells at the same whole pesos to everyone.
        const platform::Money out = platform::Money::fromCentavos(
            i == 2 ? centavos
                   : std::min<qint64>(9999999, centavos + centavos * walk_.below(21) / 100));
        // Codes run 550101 to 550108; the index is padded to two digits.
        const QString code = QStringLiteral("5501%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const int generic = 97101 + i;
        f.addRow(QStringLiteral("Inventory.tbForGeneric"),
                 {{QStringLiteral("GenericID"), generic},
                  {QStringLiteral("GenericName"), QStringLiteral("GENERIC %1").arg(i + 1)}});
        f.addItem({.id = code,
                   .name = QStringLiteral("HISTORY ITEM %1").arg(i + 1),
                   .desc = QStringLiteral("%1MG TABLET").arg((i + 1) * 50),
                   .generic = generic,
                   .stock = 1000000,
                   .priceIn = in.toDouble(),
                   .priceOut = out.toDouble(),
                   .master = {{QStringLiteral("IsSeniorDiscounted"), walk_.chance(50) ? 1 : 0}}});
        items_ << code;
        // priceIn_ keeps the higher of the two prices, so lines() bounds a line's amount by
        // whichever price a window charges.
        priceIn_.insert(code, std::max(in, out));
    }
    offerTypeARates(f, {10.0, 12.5, 20.0});
    // This hospital dispenses parts of a unit: the windows take quantities with decimals.
    f.exec(QStringLiteral("UPDATE Inventory.tbPharmaSwitch SET KeyValue = ? WHERE IDKey = ?"),
           {QStringLiteral("0"), QStringLiteral("14")});

    // Dates come from the test clock's server time, so admissions, visits and the open cash report
    // date all fall on the day the steps post.
    const QString today = platform::clock::serverNow().date().toString(Qt::ISODate);
    // Three admissions: a senior citizen the pharmacy discounts, a senior citizen it does not
    // (yet), and a patient who is not one.
    const QStringList last = {QStringLiteral("BAUTISTA"), QStringLiteral("CASTILLO"),
                              QStringLiteral("DOMINGO")};
    for (int i = 0; i < admissions().size(); ++i)
        f.addAdmission({.id = admissions().at(i),
                        .last = last.at(i),
                        .first = QStringLiteral("ROSA"),
                        .middle = QStringLiteral("LIM"),
                        .sex = QStringLiteral("FEMALE"),
                        .age = i < 2 ? QStringLiteral("70") : QStringLiteral("41"),
                        .admitted = today + QStringLiteral(" 06:00:00"),
                        .room = kHistoryRoom,
                        .station = kHistoryStation,
                        .doctor = kHistoryDoctor,
                        .senior = i < 2,
                        .admission = {{QStringLiteral("PharmaSeniorDiscounted"), i == 0 ? 1 : 0}}});
    // Two visits of today: a senior citizen the pharmacy discounts, and a patient who is not one.
    for (int i = 0; i < visits().size(); ++i) {
        // The visit index padded to two digits: the first visit gets hospital number 3097001.
        const QString hospNum = QStringLiteral("30970%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        f.addRow(QStringLiteral("Patient_Data.tbMaster"),
                 {{QStringLiteral("HospNum"), hospNum},
                  {QStringLiteral("LastName"), i == 0 ? "ESPIRITU" : "FAJARDO"},
                  {QStringLiteral("FirstName"), "MARCO"},
                  {QStringLiteral("MiddleName"), "SY"},
                  {QStringLiteral("Sex"), "MALE"}});
        f.addRow(QStringLiteral("Patient_Data.tbOutPatient"),
                 {{QStringLiteral("IDNum"), visits().at(i)},
                  {QStringLiteral("HospNum"), hospNum},
                  {QStringLiteral("AdmDate"), today + QStringLiteral(" 06:30:00")},
                  {QStringLiteral("StationID"), "ER"},
                  {QStringLiteral("DoctorID"), kHistoryDoctor},
                  {QStringLiteral("AccountNum"), kHistoryAccount},
                  {QStringLiteral("Age"), i == 0 ? "68" : "35"},
                  {QStringLiteral("SeniorCitizen"), i == 0 ? 1 : 0},
                  {QStringLiteral("PharmaSeniorDiscounted"), i == 0 ? 1 : 0}});
    }
    // An employee, with the company account of his class and a visit of his.
    f.addRow(QStringLiteral("Patient_Data.tbMaster"),
             {{QStringLiteral("HospNum"), employeeHospitalNumber()},
              {QStringLiteral("LastName"), "MORALES"},
              {QStringLiteral("FirstName"), "TERESA"},
              {QStringLiteral("Sex"), "FEMALE"},
              {QStringLiteral("BirthDate"), "1980-05-02"},
              {QStringLiteral("EmployeeID"), "E-971"},
              {QStringLiteral("MasterAccountCode"), kHistoryEmployeeAccount}});
    f.addRow(QStringLiteral("Patient_Data.tbOutPatient"),
             {{QStringLiteral("IDNum"), employeeVisit()},
              {QStringLiteral("HospNum"), employeeHospitalNumber()},
              {QStringLiteral("AdmDate"), today + QStringLiteral(" 06:45:00")},
              {QStringLiteral("AccountNum"), kHistoryEmployeeAccount},
              {QStringLiteral("Age"), "45"},
              {QStringLiteral("PatientType"), "E"}});
    // The cashiers opened the day's cash report date: the sales of the history are that day's.
    f.addRow(QStringLiteral("Inventory.tbPharmaCashReportDate"),
             {{QStringLiteral("ReportDate"), today}, {QStringLiteral("Status"), "O"}});
    // Both counters are only ever pre-incremented, so the first ward request is 9970001 and the
    // first receipt 971001.
    nextRequest_ = 9970000;
    nextReceipt_ = 971000;
    // Stock card rows up to this id are the seed's own; stepDone collects charges only from rows
    // after it.
    lastCard_ = folder_
                    .query(QStringLiteral("SELECT coalesce(max(StockCardID), 0) FROM "
                                          "Inventory.tbInvStockCard"))
                    .field(0)
                    .toLongLong();
    answerDialogs();
}

void PostingHistory::answerDialogs() {
    // Nothing the history posts is beyond its stock; should a dialog ask, the quantity stands.
    modals_.on<frmOverStock>([](frmOverStock&) {
        // The choice goes through the class's static setter before the dialog is reported
        // accepted.
        frmOverStock::setChoice(QStringLiteral("1"));
        return int(QDialog::Accepted);
    });
    modals_.on<frmOverQty>([](frmOverQty&) {
        // The same answer for the quantity dialog: choice 1 and accepted.
        frmOverQty::setChoice(1);
        return int(QDialog::Accepted);
    });
}

// Steps that find nothing to do fall back to posting: a credit with no open charge makes an
// in-patient charge, pay() with nothing unpaid makes an assessment, and replace() with no fitting
// receipt makes a sale.
bool PostingHistory::run(int count) {
    const QList<RandomWalk::Step> steps = {
        {QStringLiteral("in-patient charge"), 3, [this] { return chargeInPatient(); }},
        {QStringLiteral("ward request"), 3, [this] { return wardRequest(); }},
        {QStringLiteral("out-patient charge"), 3, [this] { return chargeOutPatient(); }},
        {QStringLiteral("employee"), 2, [this] { return chargeEmployee(); }},
        {QStringLiteral("return"), 3, [this] { return credit(1); }},
        {QStringLiteral("correction"), 3, [this] { return credit(2); }},
        {QStringLiteral("senior flag"), 2, [this] { return seniorFlag(); }},
        {QStringLiteral("assessment"), 2, [this] { return assess(); }},
        {QStringLiteral("cashier"), 2, [this] { return pay(); }},
        {QStringLiteral("cash sale"), 2, [this] { return sell(); }},
        {QStringLiteral("replacement"), 1, [this] { return replace(); }},
    };
    return walk_.run(count, steps, [] {});
}

// Picks 1 to `most` items; each is taken out of `left`, so no item appears twice in one step.
QList<PostingHistory::Pick> PostingHistory::lines(int most, bool partsOfUnits) {
    QStringList left = items_;
    QList<Pick> picks;
    const int n = 1 + walk_.below(most);
    for (int i = 0; i < n && !left.isEmpty(); ++i) {
        const QString item = left.takeAt(walk_.below(int(left.size())));
        // The amount of a line stays within 99,999.99.
        const qint64 price = priceIn_.value(item).centavos();
        // Whole units that fit under 99,999.99, capped at 3: an item at 40,000.00 (4,000,000
        // centavos) gives 9999999 / 4000000 = 2, so 1 or 2 units. The clamp keeps at least one
        // unit for any price.
        const int fits = int(std::clamp<qint64>(9999999 / std::max<qint64>(price, 1), 1, 3));
        const int whole = 1 + walk_.below(fits);
        // A half unit is added only for parts of units and only when whole plus a half still fits;
        // comparing price times (2 × whole + 1) with twice the limit keeps this in integers. At
        // 3,000,000 centavos and 3 units, 21,000,000 exceeds 19,999,998, so no half.
        const bool half =
            partsOfUnits && walk_.chance(25) && price * (2 * whole + 1) <= 2 * 9999999;
        picks.append({item, whole + (half ? 0.5 : 0.0)});
    }
    return picks;
}

// Counts all stock card rows; steps take it before and after to see how many lines they posted.
int PostingHistory::cardLines() {
    return folder_.query(QStringLiteral("SELECT count(*) FROM Inventory.tbInvStockCard"))
        .field(0)
        .toInt();
}

void PostingHistory::stepDone(const QString& what, int cardBefore, int atLeast) {
    // The next step is a few minutes later.
    platform::clock::advance(60 * (3 + walk_.below(20)));
    // Boxes the answerer did not expect fail this step and are then forgotten, so the next step
    // starts with none.
    for (const platform::MessageBoxCall& call : unexpected_)
        ADD_FAILURE() << what.toStdString() << " showed \"" << call.prompt.toStdString() << "\"";
    unexpected_.clear();
    const int posted = cardLines() - cardBefore;
    // Fewer new stock card rows than atLeast fails the step; more are allowed. With the default,
    // any count passes.
    if (posted < atLeast)
        ADD_FAILURE() << what.toStdString() << " posted " << posted << " lines, not " << atLeast;
    // What the history charged, for its returns and corrections.
    const db::Recordset charged = folder_.query(
        QStringLiteral("SELECT StockCardID, IdNum, RefNum, ItemID, Quantity FROM "
                       "Inventory.tbInvStockCard WHERE StockCardID > ? AND "
                       "coalesce(TransactionKind, 0) NOT IN (2, 3) AND CashIDnum IS NULL "
                       "AND Amount > 0 AND RefNum NOT IN (SELECT ORNumber FROM "
                       "Billing.tbCashCommunication WHERE ORNumber IS NOT NULL) "
                       "ORDER BY StockCardID"),
        {lastCard_});
    // Each new row becomes a charge of patient, slip, item and quantity left to credit. The query
    // skips rows of TransactionKind 2 or 3, rows with a CashIDnum, rows of zero or less, and rows
    // whose RefNum is an OR number in Billing.tbCashCommunication.
    for (const QVector<QVariant>& row : charged.rows())
        charges_.append({row.at(1).toString(), row.at(2).toString(), row.at(3).toString(),
                         row.at(4).toDouble()});
    // lastCard_ moves to the newest row, so the next step reads its charges only from after
    // everything this step posted, credits included.
    lastCard_ = folder_
                    .query(QStringLiteral("SELECT coalesce(max(StockCardID), 0) FROM "
                                          "Inventory.tbInvStockCard"))
                    .field(0)
                    .toLongLong();
}

// Grid rows start at 1, so pick i goes on row i + 1; the words returned make the step's trail, as
// in 550103 x2.5.
QStringList PostingHistory::typeLines(EntryWindowDriver& driver, const QList<Pick>& picks,
                                      const QString& dosage) {
    QStringList words;
    for (int i = 0; i < picks.size(); ++i) {
        driver.typeCode(i + 1, picks.at(i).item);
        driver.typeDosage(i + 1, dosage);
        driver.typeQuantity(i + 1, QString::number(picks.at(i).quantity));
        words << picks.at(i).item + QStringLiteral(" x") + QString::number(picks.at(i).quantity);
    }
    return words;
}

QString PostingHistory::chargeInPatient() {
    const QString patient = walk_.pick(admissions());
    const QList<Pick> picks = lines(3, true);
    const int before = cardLines();
    std::unique_ptr<frmEntry> window;
    HistoryInPatientDriver driver(window, folder_, patient);
    driver.takePatient();
    driver.takeDoctor(kHistoryDoctor);
    QStringList trail = {patient};
    trail << typeLines(driver, picks, QStringLiteral("TID"));
    // About four charges in ten print and save instead of only saving; either way lines must post,
    // and the trail marks the printed ones.
    const bool print = walk_.chance(40);
    print ? driver.print() : driver.save();
    // The window is destroyed before stepDone, so no window stays open into the next step.
    window.reset();
    // Each typed line must post at least one stock card row.
    stepDone(QStringLiteral("the in-patient charge"), before, int(picks.size()));
    ++tally_.postings;
    return trail.join(QLatin1Char(' ')) + (print ? QStringLiteral(", printed") : QString());
}

QString PostingHistory::wardRequest() {
    const QString patient = walk_.pick(admissions());
    const QList<Pick> picks = lines();
    // The ward's requests (outside the program).
    const QString now =
        platform::clock::serverNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // Each line gets its own request number; int() keeps only the whole units of each pick.
    for (const Pick& p : picks)
        folder_.addRow(QStringLiteral("Station.tbnursecommunicationfile"),
                       {{QStringLiteral("RequestNum"), ++nextRequest_},
                        {QStringLiteral("IdNum"), patient},
                        {QStringLiteral("PatientType"), "I"},
                        {QStringLiteral("ItemID"), p.item},
                        {QStringLiteral("IsGeneric"), 0},
                        {QStringLiteral("Quantity"), int(p.quantity)},
                        {QStringLiteral("DosageID"), "TID"},
                        {QStringLiteral("DoctorID"), kHistoryDoctor},
                        {QStringLiteral("StationID"), kHistoryStation},
                        {QStringLiteral("RecordStatus"), "P"},
                        {QStringLiteral("RequestDate"), now},
                        {QStringLiteral("UserID"), "3001"},
                        {QStringLiteral("Remarks"), ""}});
    const int before = cardLines();
    // The station and admission are given to the class before the window is made.
    frmCommEntry::setRequestedStationID(kHistoryStation);
    frmCommEntry::setPatientID(patient);
    auto window = std::make_unique<frmCommEntry>();
    showActive(*window);
    frmCommEntry& w = *window;
    // The last argument lets the driver ask the window itself, through CanSaveRow, whether a row
    // may be saved.
    RequestDriver ward(w, w.entry(),
                       {.barcode = frmCommEntry::colBarcode,
                        .scanned = frmCommEntry::colScanned,
                        .finished = frmCommEntry::colFinished},
                       *w.lblPatInfo(6), [&w](int row) { return w.CanSaveRow(qint16(row)); });
    QStringList trail = {patient};
    int marked = 0;
    for (int r = 1; r <= ward.lines(); ++r) {
        // Each request row is scanned with its own label, then issued at exactly the quantity the
        // ward requested.
        ward.scan(r, ward.label(r));
        const QString quantity = ward.cell(r, requests::colRequested).trimmed();
        ward.issue(r, quantity);
        // The S.C. mark: the line is charged less the senior rate, its discount kept with it.
        const bool mark = walk_.chance(50);
        if (mark) {
            ward.toggleDiscount(r);
            ++marked;
        }
        trail << ward.cell(r, requests::colCode) + QStringLiteral(" x") + quantity +
                     (mark ? QStringLiteral(" S.C.") : QString());
    }
    // The doctor is typed only when the window left it empty.
    if (ward.doctor().isEmpty())
        ward.setDoctor(kHistoryDoctor);
    // The print-and-save handler is called directly rather than through a button click.
    w.cmdPrintSave_Click();
    window.reset();
    stepDone(QStringLiteral("the ward request"), before, int(picks.size()));
    ++tally_.postings;
    return trail.join(QLatin1Char(' '));
}

QString PostingHistory::chargeOutPatient() {
    const QString visit = walk_.pick(visits());
    const QList<Pick> picks = lines(3, true);
    const int before = cardLines();
    std::unique_ptr<frmEntryOP> window;
    HistoryOutPatientDriver driver(window, folder_, visit);
    driver.takePatient();
    driver.takeDoctor(kHistoryDoctor);
    QStringList trail = {visit};
    trail << typeLines(driver, picks, QStringLiteral("BID"));
    // Now and then the type A discount, given at dispensing.
    if (walk_.chance(50)) {
        // The rate is drawn from the rates the driver reports on offer; only a discount the driver
        // managed to apply goes into the trail.
        const QString rate = walk_.pick(driver.discountRates());
        if (driver.applyDiscount(rate))
            trail << QStringLiteral("type A ") + rate;
    }
    const bool print = walk_.chance(40);
    print ? driver.print() : driver.save();
    window.reset();
    stepDone(QStringLiteral("the out-patient charge"), before, int(picks.size()));
    ++tally_.postings;
    return trail.join(QLatin1Char(' ')) + (print ? QStringLiteral(", printed") : QString());
}

QString PostingHistory::chargeEmployee() {
    const QList<Pick> picks = lines(3, true);
    const int before = cardLines();
    std::unique_ptr<frmEmployee> window;
    HistoryEmployeeDriver driver(window, folder_);
    driver.takePatient();
    // Rates are typed as text, a fractional one among them.
    const QString rate = walk_.pick(QStringList{"10", "12.5", "33"});
    driver.typeRate(rate);
    QStringList trail = {QStringLiteral("rate ") + rate};
    trail << typeLines(driver, picks, QStringLiteral("OD"));
    const bool print = walk_.chance(40);
    print ? driver.print() : driver.save();
    window.reset();
    stepDone(QStringLiteral("the employee's medicines"), before, int(picks.size()));
    ++tally_.postings;
    return trail.join(QLatin1Char(' ')) + (print ? QStringLiteral(", printed") : QString());
}

// A return (1) or a correction (2) of part of a line the history charged, through the return
// windows: the charge slip and the item picked from their lists, the quantity typed.
QString PostingHistory::credit(int kind) {
    // Only charges with at least one whole unit left can be credited, and charges of the
    // employee's visit are never credited.
    QList<int> open;
    for (int i = 0; i < charges_.size(); ++i)
        if (charges_.at(i).left >= 1 && charges_.at(i).patient != employeeVisit())
            open.append(i);
    if (open.isEmpty())
        return QStringLiteral("nothing to credit, a charge instead: ") + chargeInPatient();
    int at = open.at(walk_.below(int(open.size())));
    // Now and then the line of the dearest item open, so that credits pass 1,000.
    if (walk_.chance(40))
        at = *std::max_element(open.cbegin(), open.cend(), [this](int a, int b) {
            return priceIn_.value(charges_.at(a).item) < priceIn_.value(charges_.at(b).item);
        });
    Charge& charge = charges_[at];
    // Quantity is 1 to the whole units left, at most 3: with 2.5 left, floor gives 2, so 1 or 2.
    const int quantity = 1 + walk_.below(int(std::min(3.0, std::floor(charge.left))));
    // Admissions use the in-patient return window and visits the out-patient one; both are driven
    // through ReturnWindow's grid.
    const bool inPatient = admissions().contains(charge.patient);
    const int before = cardLines();
    std::unique_ptr<ReturnWindow> window;
    if (inPatient) {
        // The kind is set in the class's state before the window is made.
        frmReturn::state().ReturnOrAdjustment = qint16(kind);
        window = std::make_unique<frmReturn>();
    } else {
        frmReturnOP::state().ReturnOrAdjustment = qint16(kind);
        window = std::make_unique<frmReturnOP>();
    }
    showActive(*window);
    enterInBox(*window, "txtFind", charge.patient);
    EntryGrid& entry = window->entry();
    entry.SetGridFocus();
    entry.SetCurrentCell(1, ReturnWindow::colChargeSlip);
    // Each Enter on the grid shows a pick list, so its answer is installed before that key: the
    // charge slip first, then the item.
    answerPickList(modals_, charge.slip);
    press(Qt::Key_Return);
    answerPickList(modals_, charge.item);
    press(Qt::Key_Return);
    // After the item the cell editor may already hold focus with text in it; selecting that text
    // makes the typed quantity replace it.
    if (QApplication::focusWidget() == entry.txtEntry())
        entry.txtEntry()->selectAll();
    type(QString::number(quantity));
    press(Qt::Key_Return);
    const bool print = walk_.chance(40);
    clickButton(*window, print ? "cmdPrintSave" : "cmdSave");
    window.reset();
    // No least line count is given for a credit, so only unexpected messages fail this step.
    stepDone(kind == 1 ? QStringLiteral("the return") : QStringLiteral("the correction"), before);
    // `left` drops by the credited quantity, so later credits of this line stay within what was
    // charged.
    charge.left -= quantity;
    ++(kind == 1 ? tally_.returns : tally_.corrections);
    return QStringLiteral("%1 %2 %3 x%4%5")
        .arg(charge.patient, charge.slip, charge.item)
        .arg(quantity)
        .arg(print ? QStringLiteral(", printed") : QString());
}

// The senior-citizen box of a patient's posted list, ticked or cleared: the flag it stores.
QString PostingHistory::seniorFlag() {
    const QStringList patients = admissions() + visits();
    const QString patient = walk_.pick(patients);
    const bool inPatient = admissions().contains(patient);
    const frmListPosted::Kind kind =
        inPatient ? frmListPosted::Kind::InPatient : frmListPosted::Kind::OutPatient;
    // The posted list reads its patient from the kind's shared state, so the admission or visit is
    // set before the window is made.
    frmListPosted::state(kind).IDNum = patient;
    std::unique_ptr<frmListPosted> window;
    if (inPatient)
        window = std::make_unique<frmListPosted>();
    else
        window = std::make_unique<frmListPostedOP>();
    window->show();
    // The box's state before the click decides the trail: an unticked box ends up ticked.
    const bool ticked = !window->chkSenior().isChecked();
    QTest::mouseClick(&window->chkSenior(), Qt::LeftButton);
    window.reset();
    // There is no stepDone here: the flag posts no stock card lines, so only unexpected messages
    // are checked, and the clock stays where it is.
    for (const platform::MessageBoxCall& call : unexpected_)
        ADD_FAILURE() << "the senior box showed \"" << call.prompt.toStdString() << "\"";
    unexpected_.clear();
    ++tally_.flags;
    return patient + (ticked ? QStringLiteral(" ticked") : QStringLiteral(" cleared"));
}

// A walk-in buyer's assessment: its lines priced in the assessment window and saved (or printed)
// under a "PH" number, to be paid at the cashier.
QString PostingHistory::assess() {
    // Now and then a single line of whole pesos, whose assessment is whole pesos too.
    const QList<Pick> picks =
        walk_.chance(40) ? QList<Pick>{{items_.at(2), double(1 + walk_.below(3))}} : lines();
    // An assessment is counted in Billing.tbCashCommunication rows rather than stock card lines.
    const int before = folder_
                           .query(QStringLiteral("SELECT count(*) FROM "
                                                 "Billing.tbCashCommunication"))
                           .field(0)
                           .toInt();
    frmCashEntry::setIsTransNote(false);
    frmCashEntry::setPatientID(QString());
    frmCashEntry::setRequestedStationID(QString());
    auto window = std::make_unique<frmCashEntry>();
    showActive(*window);
    QStringList trail;
    for (int i = 0; i < picks.size(); ++i) {
        enterCell(window->entry(), i + 1, cash::colCode, picks.at(i).item);
        enterCell(window->entry(), i + 1, cash::colQuantity, QString::number(picks.at(i).quantity));
        trail << picks.at(i).item + QStringLiteral(" x") + QString::number(picks.at(i).quantity);
    }
    const bool print = walk_.chance(40);
    clickButton(*window, print ? "cmdPrintSave" : "cmdSave");
    // The reference is read before the window is destroyed; it is the number pay() later looks up.
    const QString reference = window->lastReference();
    window.reset();
    const int saved = folder_
                          .query(QStringLiteral("SELECT count(*) FROM "
                                                "Billing.tbCashCommunication"))
                          .field(0)
                          .toInt() -
                      before;
    for (const platform::MessageBoxCall& call : unexpected_)
        ADD_FAILURE() << "the assessment showed \"" << call.prompt.toStdString() << "\"";
    unexpected_.clear();
    // One cash communication row is expected for each typed line.
    EXPECT_EQ(saved, picks.size()) << "the assessment " << reference.toStdString();
    // Without stepDone, the clock is moved here by the same 3 to 22 minutes a posting step gets.
    platform::clock::advance(60 * (3 + walk_.below(20)));
    unpaid_ << reference;
    ++tally_.assessments;
    return reference + QLatin1Char(' ') + trail.join(QLatin1Char(' '));
}

// The cashier (outside the program) takes the payment of an unpaid assessment under a receipt.
QString PostingHistory::pay() {
    if (unpaid_.isEmpty())
        return QStringLiteral("nothing to pay, an assessment instead: ") + assess();
    // The payment is written straight into the rows, and only rows still without a receipt and
    // without a RecordStatus get it.
    const QString reference = unpaid_.takeAt(walk_.below(int(unpaid_.size())));
    const QString receipt = QString::number(++nextReceipt_);
    folder_.exec(QStringLiteral("UPDATE Billing.tbCashCommunication SET ORNumber = ?, PaidDate = ? "
                                "WHERE Refnum = ? AND ORNumber IS NULL AND RecordStatus IS NULL"),
                 {receipt,
                  platform::clock::serverNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                  reference});
    // Payments take 1 to 10 minutes, shorter than a posting step.
    platform::clock::advance(60 * (1 + walk_.below(10)));
    ++tally_.payments;
    return reference + QStringLiteral(" paid under ") + receipt;
}

// A cash sale: an admission's orders, transcribed by the ward, assessed and paid (outside the
// sale), dispensed in the cash-sales window, each order given its brand.
QString PostingHistory::sell() {
    const QString patient = walk_.pick(admissions());
    const QList<Pick> picks = lines();
    // The reference comes from the request counter before this sale's requests are numbered:
    // 9970012 gives PH970012.
    const QString reference =
        QStringLiteral("PH97%1").arg(nextRequest_ % 10000, 4, 10, QLatin1Char('0'));
    const QString receipt = QString::number(++nextReceipt_);
    const QDateTime now = platform::clock::serverNow();
    const QString when = now.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (const Pick& p : picks) {
        const int request = ++nextRequest_;
        // Each line is priced at the item's stored selling price out for location '20', and its
        // amount is that price times the whole units.
        const platform::Money price = figures::stored(
            folder_
                .query(QStringLiteral("SELECT SellingPriceOut FROM Inventory.tbinvent WHERE "
                                      "ItemID = ? AND LocationID = '20'"),
                       {p.item})
                .field(0));
        folder_.addRow(QStringLiteral("Inventory.tbInvPrescription"),
                       {{QStringLiteral("RequestNum"), request},
                        {QStringLiteral("IdNum"), patient},
                        {QStringLiteral("HospNum"), QStringLiteral("H") + patient},
                        {QStringLiteral("ItemID"), p.item},
                        {QStringLiteral("Quantity"), int(p.quantity)},
                        {QStringLiteral("DosageID"), "TID"},
                        {QStringLiteral("DoctorID"), kHistoryDoctor},
                        {QStringLiteral("StationID"), kHistoryStation},
                        {QStringLiteral("RoomID"), kHistoryRoom},
                        {QStringLiteral("TransDate"), when},
                        {QStringLiteral("isAssessed"), 1}});
        // Each row already carries the receipt and paid date, so the sale is paid before the
        // window opens.
        folder_.addRow(QStringLiteral("Billing.tbCashCommunication"),
                       {{QStringLiteral("Refnum"), reference},
                        {QStringLiteral("IdNum"), patient},
                        {QStringLiteral("HospNum"), QStringLiteral("H") + patient},
                        {QStringLiteral("PatientName"), "HISTORY PATIENT"},
                        {QStringLiteral("RoomID"), kHistoryRoom},
                        {QStringLiteral("ItemID"), p.item},
                        {QStringLiteral("Quantity"), int(p.quantity)},
                        {QStringLiteral("UnitPrice"), price.toValue()},
                        {QStringLiteral("Amount"), price.times(p.quantity).toValue()},
                        {QStringLiteral("RequestNum"), QString::number(request)},
                        {QStringLiteral("RevenueID"), "PH"},
                        {QStringLiteral("TransDate"), when},
                        {QStringLiteral("ORNumber"), receipt},
                        {QStringLiteral("PaidDate"), when}});
    }
    const int before = cardLines();
    frmEntryCash::setIDNum(patient);
    frmEntryCash::setRoomID(kHistoryRoom);
    auto window = std::make_unique<frmEntryCash>();
    showActive(*window);
    QStringList trail = {patient, receipt};
    EntryGrid& entry = window->entry();
    // The pick list answer for each row is installed before the Enter on its code cell, so the
    // ordered item itself is picked.
    for (int row = 1; row <= picks.size(); ++row) {
        const QString item = picks.at(row - 1).item;
        answerPickList(modals_, item);
        entry.SetGridFocus();
        entry.SetCurrentCell(row, frmEntryCash::colCode);
        press(Qt::Key_Return);
        trail << item;
    }
    // A cash sale always prints and saves.
    clickButton(*window, "cmdPrintSave");
    window.reset();
    stepDone(QStringLiteral("the cash sale"), before, int(picks.size()));
    // Only sold receipts can be replaced later.
    receipts_ << receipt;
    ++tally_.postings;
    ++tally_.sales;
    return trail.join(QLatin1Char(' '));
}

// A paid receipt's items taken back for one new item of no more than the receipt's amount.
QString PostingHistory::replace() {
    // The receipts worth a peso or more: the cheapest item, raised to the quarter, fits them.
    QStringList fit;
    QHash<QString, platform::Money> paid;
    for (const QString& receipt : receipts_) {
        // A receipt's amount is the sum over all its cash communication rows.
        const platform::Money amount = figures::stored(
            folder_
                .query(QStringLiteral("SELECT sum(Amount) FROM Billing.tbCashCommunication "
                                      "WHERE ORNumber = ?"),
                       {receipt})
                .field(0));
        if (amount >= platform::Money::fromCentavos(100)) {
            fit << receipt;
            paid.insert(receipt, amount);
        }
    }
    if (fit.isEmpty())
        return QStringLiteral("nothing to replace, a sale instead: ") + sell();
    const QString receipt = walk_.pick(fit);
    // The receipt leaves the list whether or not the replacement posts, so it is never picked
    // again.
    receipts_.removeAll(receipt);
    // Mostly the item under a peso (the second of the history's items), once; now and then the
    // dearest item whose line the receipt pays for, so that replacements pass 1,000.
    QString item = items_.at(1);
    if (walk_.chance(50)) {
        platform::Money dearest;
        for (const QString& code : items_) {
            const std::optional<platform::Money> price = cashrules::sellingPrice(folder_, code);
            // An item with no selling price gets an empty amount and is never chosen.
            const platform::Money line = price ? cashrules::looked(*price, 1) : platform::Money();
            // The chosen item's one-unit line must fit within the receipt's paid amount; if no
            // line passes the check against the starting `dearest`, the under-a-peso item stays.
            if (price && line <= paid.value(receipt) && line > dearest) {
                dearest = line;
                item = code;
            }
        }
    }
    const int before = cardLines();
    auto window = std::make_unique<frmCashReplace>();
    showActive(*window);
    enterInBox(*window, "txtORNumber", receipt);
    enterCell(window->entry(), 1, cash::colCode, item);
    enterCell(window->entry(), 1, cash::colQuantity, QStringLiteral("1"));
    const bool print = walk_.chance(40);
    clickButton(*window, print ? "cmdPrintSave" : "cmdSave");
    window.reset();
    // A replacement must post at least two new stock card lines.
    stepDone(QStringLiteral("the replacement"), before, 2);
    ++tally_.postings;
    ++tally_.replacements;
    return receipt + QLatin1Char(' ') + item + (print ? QStringLiteral(", printed") : QString());
}

} // namespace support
