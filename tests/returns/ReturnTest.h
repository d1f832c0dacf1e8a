#pragma once

// Fixture of the return windows' tests: the demo pharmacist signed in on the small demo hospital
// with items, admissions and charge slips of the tests' own, a PDF printer for the slips, and the
// real window shown offscreen and driven with the keyboard and the pick lists.

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "returns/frmReturn.h"
#include "support/FixedClock.h"
#include "support/Keys.h"
#include "support/PdfPrinter.h"
#include "support/PharmacyTest.h"
#include "support/PickList.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>
#include <ostream>

// Texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace returntest {

using Col = ReturnWindow::Column;

struct Item {
    const char* code;
    const char* name;
    const char* desc;
    double stock;
    double price;
};
inline const Item kAmoxicillin{"770001", "AMOXICILLIN", "500MG CAPSULE", 100, 6.75};
inline const Item kParacetamol{"770002", "PARACETAMOL", "500MG TABLET", 50, 2.5};
inline const Item kCeftriaxone{"770005", "CEFTRIAXONE", "1G VIAL", 5, 210};
inline const Item kSalbutamol{"770007", "SALBUTAMOL", "2MG TABLET", 80, 0.45};

// Admissions of the tests.
inline const QString kPatient = QStringLiteral("2599201");     // open bill, charged below
inline const QString kBilled = QStringLiteral("2599203");      // bill made, no late charges
inline const QString kLate = QStringLiteral("2599204");        // bill made, late charges allowed
inline const QString kCleared = QStringLiteral("2599205");     // no bill yet, already cleared
inline const QString kLateCleared = QStringLiteral("2599206"); // late charges, and cleared

// kPatient's charge slips: 00100501 (amoxicillin 20 for 135.00 from lot L-AMX1, paracetamol 10
// for 25.00 of which 4 were returned under CM004000), 00100502 (amoxicillin 10 for 67.50 from
// lot L-AMX2, ceftriaxone 2 for 420.00), 00100503 (salbutamol 3 for 1.35).
inline const QString kSlip1 = QStringLiteral("00100501");
inline const QString kSlip2 = QStringLiteral("00100502");
inline const QString kSlip3 = QStringLiteral("00100503");

inline const QString kHost = QStringLiteral("PHARMA-09");
inline const QString kFirstMemo = QStringLiteral("CM004130");
inline const QString kFirstAdjustment = QStringLiteral("AS001250");

template <typename Window> class ReturnWindowTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn({.host = kHost, .shift = 2});
        if (HasFatalFailure())
            return;
        clock.emplace(QDateTime(QDate(2026, 3, 12), QTime(14, 20, 5)));
        slips.emplace(scratch.filePath("slips"));
        addData();
    }

    void TearDown() override {
        // The window goes without its close question.
        window.reset();
        clock.reset();
        slips.reset();
        PharmacyTest::TearDown();
    }

    // The helpers are public so that tables of cases can use them.
public:
    void addData() {
        folder.exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = 4130 "
                    "WHERE SeriesID = 'CreditMemo'");
        folder.exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = 1250 "
                    "WHERE SeriesID = 'AdjustmentSlip'");
        folder.addRow("Build_File.tbcodoctor", {{"DoctorID", "9901"},
                                                {"LastName", "BAUTISTA"},
                                                {"FirstName", "MARIO"},
                                                {"MiddleName", "LUNA"}});
        folder.addRow("Build_File.tbcodoctor",
                      {{"DoctorID", "9902"}, {"LastName", "AQUINO"}, {"FirstName", "CARMELA"}});
        folder.addRow("Build_File.tbCoRoom",
                      {{"RoomID", "MW-990"}, {"StationID", "MW"}, {"RoomClass", "WARD"}});
        for (const Item& item : {kAmoxicillin, kParacetamol, kCeftriaxone, kSalbutamol}) {
            support::TestDataFolder::Item row;
            row.id = item.code;
            row.name = item.name;
            row.desc = item.desc;
            row.stock = item.stock;
            row.priceIn = item.price;
            folder.addItem(row);
        }

        support::TestDataFolder::Admission billed;
        billed.billed = "2026-03-11";
        support::TestDataFolder::Admission late = billed;
        late.lateCharges = true;
        addPatient(kPatient, "990201", "DELA CRUZ", "JUAN");
        addPatient(kBilled, "990203", "REYES", "ANTONIO", billed);
        addPatient(kLate, "990204", "GARCIA", "ELENA", late);
        addPatient(kCleared, "990205", "MENDOZA", "RICO");
        addPatient(kLateCleared, "990206", "NAVARRO", "PEDRO", late);
        for (const QString& id : {kCleared, kLateCleared})
            folder.addRow("Billing.tbClearance", {{"IDNum", id},
                                                  {"RevenueID", "PH"},
                                                  {"UserID", "1001"},
                                                  {"ClearDate", "2026-03-12 09:00:00"}});

        charge(kPatient, "990201", kSlip1, kAmoxicillin, 20, 135, "L-AMX1", "2026-03-09 08:00:00");
        charge(kPatient, "990201", kSlip1, kParacetamol, 10, 25, "", "2026-03-09 08:00:00");
        credit(kPatient, "990201", kSlip1, kParacetamol, 4, 10, "CM004000", 2);
        charge(kPatient, "990201", kSlip2, kAmoxicillin, 10, 67.5, "L-AMX2", "2026-03-10 09:00:00");
        charge(kPatient, "990201", kSlip2, kCeftriaxone, 2, 420, "", "2026-03-10 09:00:00");
        charge(kPatient, "990201", kSlip3, kSalbutamol, 3, 1.35, "", "2026-03-11 10:00:00");
        // Another patient's charge, never offered for kPatient.
        charge(kLate, "990204", "00100601", kAmoxicillin, 5, 33.75, "", "2026-03-10 11:00:00");
    }

    void addPatient(const QString& id, const QString& hospNum, const QString& last,
                    const QString& first, support::TestDataFolder::Admission more = {}) {
        more.id = id;
        more.hospNum = hospNum;
        more.last = last;
        more.first = first;
        more.middle = "BAUTISTA";
        more.sex = "M";
        more.age = "45";
        more.admitted = "2026-03-08 10:00:00";
        more.room = "MW-990";
        more.station = "MW";
        more.doctor = "9901";
        folder.addAdmission(more);
    }

    // One charge line of a slip, as the dispensing windows post it.
    void charge(const QString& patient, const QString& hospNum, const QString& slip,
                const Item& item, double quantity, double amount, const QString& lot,
                const QString& when) {
        folder.addRow("Inventory.tbInvStockCard", {{"HospNum", hospNum},
                                                   {"IdNum", patient},
                                                   {"ItemID", item.code},
                                                   {"TransDate", when},
                                                   {"RefNum", slip},
                                                   {"Quantity", quantity},
                                                   {"Amount", amount},
                                                   {"LocationID", "20"},
                                                   {"RevenueID", "PH"},
                                                   {"SummaryCode", "PH"},
                                                   {"LineCode", "PH"},
                                                   {"Lotnumber", lot.isEmpty() ? QVariant() : lot},
                                                   {"HostID", "PHARMA-01"}});
    }
    // A return (kind 2) or correction (kind 3) already posted against a charge.
    void credit(const QString& patient, const QString& hospNum, const QString& slip,
                const Item& item, double quantity, double amount, const QString& number, int kind) {
        folder.addRow("Inventory.tbInvStockCard", {{"HospNum", hospNum},
                                                   {"IdNum", patient},
                                                   {"ItemID", item.code},
                                                   {"TransDate", "2026-03-11 15:00:00"},
                                                   {"RefNum", slip},
                                                   {"Quantity", quantity},
                                                   {"Amount", amount},
                                                   {"LocationID", "20"},
                                                   {"RevenueID", "PH"},
                                                   {"SummaryCode", kind == 2 ? "PC" : "PH"},
                                                   {"TransactionKind", kind},
                                                   {"CreditMemoNum", number},
                                                   {"HostID", "PHARMA-01"}});
    }

    // Opens the window in a mode, as the board does.
    Window& open(int mode = 1) {
        Window::state().ReturnOrAdjustment = qint16(mode);
        window = std::make_unique<Window>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // Types a patient id into the find box and presses Enter.
    void search(const QString& text) {
        QLineEdit* box = control<QLineEdit>("txtFind");
        box->setFocus();
        box->selectAll();
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
        else
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Every pick list from now on is answered with `code` (Esc when empty).
    void answerLists(const QString& code, int* rowsShown = nullptr) {
        support::answerPickList(modals, code, rowsShown);
    }

    // Keys a line from its charge-slip cell: the slip picked, Enter; the item picked, Enter; then
    // the quantity typed over the one offered, Enter (none: the offered quantity stays).
    void keyLine(int row, const QString& slip, const QString& code, const QString& quantity = {}) {
        entry().SetCurrentCell(row, Col::colChargeSlip);
        answerLists(slip);
        support::press(Qt::Key_Return);
        answerLists(code);
        support::press(Qt::Key_Return);
        if (!quantity.isEmpty())
            typeAndEnter(quantity);
    }
    void typeAndEnter(const QString& text) {
        if (editorFocused())
            entry().txtEntry()->selectAll();
        support::type(text);
        support::press(Qt::Key_Return);
    }

    EntryGrid& entry() const { return window->entry(); }
    platform::FlexGrid& grid() const { return *window->entry().flexMSEntry(); }
    QString cell(int row, int col) const { return grid().TextMatrix(row, col); }
    QString label(int index) const { return window->lblPatInfo(index)->text(); }
    template <typename T = QWidget> T* control(const char* name) const {
        return window->template findChild<T*>(QString::fromLatin1(name));
    }
    bool editorFocused() const { return QApplication::focusWidget() == entry().txtEntry(); }
    bool enabled(const char* button) const { return control<QPushButton>(button)->isEnabled(); }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

    // The stock-card lines under a credit-memo or adjustment number, in posting order.
    db::Recordset postedUnder(const QString& number) {
        return folder.query("SELECT * FROM Inventory.tbInvStockCard WHERE CreditMemoNum = ? "
                            "ORDER BY StockCardID",
                            {number});
    }
    // Returns and corrections this workstation posted.
    int creditLines() {
        return folder
            .query("SELECT count(*) AS n FROM Inventory.tbInvStockCard "
                   "WHERE CreditMemoNum IS NOT NULL AND HostID = ?",
                   {kHost})
            .field("n")
            .toInt();
    }
    int nextNumber(const char* series) {
        return folder
            .query("SELECT NextNumber FROM Inventory.tbPharmaSeries WHERE SeriesID = ?", {series})
            .field("NextNumber")
            .toInt();
    }
    void setSwitch(const char* key, bool on) {
        folder.exec("UPDATE Inventory.tbPharmaSwitch SET KeyValue = ? WHERE IDKey = ?",
                    {on ? "1" : "0", key});
    }

    support::TestDataFolder folder;
    std::optional<support::FixedClock> clock;
    std::optional<support::PdfPrinter> slips;
    std::unique_ptr<Window> window;
};

using ReturnTest = ReturnWindowTest<frmReturn>;

} // namespace returntest
