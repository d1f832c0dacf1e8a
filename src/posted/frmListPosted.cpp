/*
 * Shows the medicines posted to one patient's admission, out-patient visit or employee account in
 * a grid, with totals, a senior-citizen discount and flags stored on the patient, and starts
 * reprints and reports from there. Each window kind keeps its figures and the number passed in
 * through a static State per Kind; the door functions shown write that number before the dialog is
 * built, and Form_Load reads it on first show. A find goes through the lookup box to findListed,
 * which fills the patient panel; loadLines binds the posted lines to the model and ComputeTotals
 * sums them, and then the stored senior flag drives SCDiscounter to rewrite the amounts and the
 * net total. Checkbox clicks store their flag back on the patient, and the print button sends the
 * selected line's slip to the posted reprint routines.
 */
#include "posted/frmListPosted.h"

#include "core/Conversions.h"
#include "core/Door.h"
#include "core/ItemHelpers.h"
#include "core/PatientsCategory.h"
#include "core/ShownColumns.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/widgets/ModelGrid.h"
#include "posted/PostedLinesModel.h"
#include "posted/Reprints.h"
#include "ui_frmListPosted.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <cmath>

namespace {

using platform::Money;

// The registration runs at static initialisation, so mdlMain knows resetState before any window
// opens.
const bool frmListPostedResetRegistered = mdlMain::registerStateReset(&frmListPosted::resetState);

// Every amount label uses this pattern; cdmPrintPosted_Click reads the labels back through
// Money::shown, commas included.
const QString kAmountPattern = QStringLiteral("###,###,##0.00");

// Every query and update in this window goes through the session component's connection.
db::Connection& postedDb() {
    return mdlMain::SessionComponent->SQLConnection();
}

} // namespace

// There is one State per Kind, indexed by the enum's value and kept for the life of the program:
// windows of the same kind share it, and the door functions write IDNum into it before the window
// is built.
frmListPosted::State& frmListPosted::state(Kind kind) {
    static State states[3];
    return states[int(kind)];
}

// Returns each kind's State to its default-constructed values; it is called through the
// registration near the top of the file.
void frmListPosted::resetState() {
    for (Kind kind : {Kind::InPatient, Kind::OutPatient, Kind::Employee})
        state(kind) = State();
}

frmListPosted::frmListPosted(Kind kind, QWidget* parent)
    : QDialog(parent), kind_(kind), ui(std::make_unique<Ui::frmListPosted>()) {
    (void)frmListPostedResetRegistered;
    ui->setupUi(this);
    kit::fixEntryWindow(*this);
    kit::upperCaseAsTyped(*ui->txtFind);
    // Their room is kept while hidden: the window's size is fixed.
    for (QWidget* shownWhenSenior :
         {static_cast<QWidget*>(ui->fraSC), static_cast<QWidget*>(ui->cmdPrintSeniorList)}) {
        QSizePolicy policy = shownWhenSenior->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        shownWhenSenior->setSizePolicy(policy);
        shownWhenSenior->setVisible(false);
    }
    applyKind();
    platform::ModelGrid& grid = *ui->flexMSHList;
    lines_ = new posted::PostedLinesModel(this);
    grid.setModel(lines_);
    // Only the in-patient list needs mouse tracking, because its MouseMove drives the gross-amount
    // tooltip in showTooltip.
    grid.setMouseTracking(kind_ == Kind::InPatient);

    // The lookup box ties txtFind and cmdFind to findListed; the handlers below call its settle,
    // typedOver and lookUp before they act on the listed patient.
    patientBox_ = kit::LookupBox(
        *ui->txtFind, [this] { return findListed(); }, ui->cmdFind);
    connect(ui->cmdFind, &QPushButton::clicked, this, &frmListPosted::cmdFind_Click);
    connect(ui->txtFind, &QLineEdit::returnPressed, this, &frmListPosted::cmdFind_Click);
    // Any edit turns Find back on; findListed turns it off once a patient is listed.
    connect(ui->txtFind, &QLineEdit::textChanged, this, [this] { ui->cmdFind->setEnabled(true); });
    // Only the user's click runs the box's behaviour here; a find sets the boxes itself.
    connect(ui->chkSenior, &QCheckBox::clicked, this, &frmListPosted::chkSenior_Click);
    connect(ui->chkPatientsMed, &QCheckBox::clicked, this, &frmListPosted::chkPatientsMed_Click);
    connect(ui->cmdUpdateSC, &QPushButton::clicked, this, &frmListPosted::cmdUpdateSC_Click);
    connect(ui->cdmPrintPosted, &QPushButton::clicked, this, &frmListPosted::cdmPrintPosted_Click);
    // Both print buttons run the same report; cmdPrintSeniorList is shown only for ticked
    // in-patient lists.
    connect(ui->cmdPrintSeniorList, &QPushButton::clicked, this,
            &frmListPosted::cdmPrintPosted_Click);
    connect(ui->cmdDrugProfile, &QPushButton::clicked, this, &frmListPosted::cmdDrugProfile_Click);
    connect(ui->cmdPrint, &QPushButton::clicked, this, &frmListPosted::cmdPrint_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmListPosted::cmdClose_Click);
    if (kind_ == Kind::InPatient)
        connect(&grid, &platform::ModelGrid::MouseMove, this, &frmListPosted::showTooltip);
    // Form_Load runs on the first show, not here, so any find it starts happens with the window
    // already placed.
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

frmListPosted::~frmListPosted() = default;

// The designer layout is the in-patient one; the other kinds rename the window, hide what they
// don't use and relabel the panel.
void frmListPosted::applyKind() {
    if (kind_ == Kind::InPatient)
        return;
    const auto hide = [this](const QString& name) {
        if (auto* widget = findChild<QWidget*>(name))
            widget->setVisible(false);
    };
    setObjectName(kind_ == Kind::OutPatient ? QStringLiteral("frmListPostedOP")
                                            : QStringLiteral("frmListPostedEM"));
    setWindowTitle(QStringLiteral("List of Posted Medicines ( OUT-PATIENT )"));
    ui->fraPatInfo->setTitle(QStringLiteral("&Patient Name"));
    ui->cmdPrint->setToolTip(QStringLiteral("Print Posted Medicines"));
    for (const char* name : {"chkPatientsMed", "cmdDrugProfile", "cmdPrintSeniorList",
                             "lblAdjusted", "lblAdjustedCaption"})
        hide(QLatin1String(name));
    if (kind_ == Kind::OutPatient) {
        // Five labels: the age and sex take the places of the station and room.
        ui->lblFind->setText(QStringLiteral("&OPD No."));
        ui->lblCaption_3->setText(QStringLiteral("Age"));
        ui->lblCaption_4->setText(QStringLiteral("Sex"));
        for (int i : {5, 6}) {
            hide(QStringLiteral("lblCaption_%1").arg(i));
            hide(QStringLiteral("lblPatInfo_%1").arg(i));
        }
        return;
    }
    // The employee list has no find controls, since its patient comes from State; it keeps only
    // labels 0 and 1, the hospital number and the name.
    for (const char* name : {"lblFind", "txtFind", "cmdFind", "chkSenior", "fraSC"})
        hide(QLatin1String(name));
    for (int i = 2; i <= 6; ++i) {
        hide(QStringLiteral("lblCaption_%1").arg(i));
        hide(QStringLiteral("lblPatInfo_%1").arg(i));
    }
}

// Employee lines carry their gross in a different column, so the model binding in loadLines reads
// it from there.
int frmListPosted::grossColumn() const {
    return kind_ == Kind::Employee ? colGrossEM : colGross;
}

platform::ModelGrid& frmListPosted::flexMSHList() const {
    return *ui->flexMSHList;
}

// The label is found by name on each call; index 0 is the hospital number, 1 the name, and the
// rest depend on the kind, as applyKind and findListed set them.
QLabel* frmListPosted::lblPatInfo(int index) const {
    return findChild<QLabel*>(QStringLiteral("lblPatInfo_%1").arg(index));
}

QCheckBox& frmListPosted::chkSenior() const {
    return *ui->chkSenior;
}

QCheckBox& frmListPosted::chkPatientsMed() const {
    return *ui->chkPatientsMed;
}

// Returns an empty string when no label has that name.
QString frmListPosted::totalText(const QString& labelName) const {
    const auto* label = findChild<QLabel*>(labelName);
    return label ? label->text() : QString();
}

void frmListPosted::Form_Load() {
    ClearGridList();
    // The employee list has no find box: its patient comes from the state's HospNum and
    // PatientName, and its lines load at once with no senior discount.
    if (kind_ == Kind::Employee) {
        const State& s = state(kind_);
        lblPatInfo(0)->setText(QStringLiteral(" ") + s.HospNum);
        lblPatInfo(1)->setText(QStringLiteral(" ") + s.PatientName);
        // No senior box here: the list gives no discount of its own (what the lines were given
        // when posted is out of their amounts already).
        kit::runGuarded([this] {
            loadLines(lblPatInfo(0)->text().trimmed(), 6);
            SCDiscounter(false);
        });
        return;
    }
    // A number passed in fixes the window to that patient: the box is disabled and the find runs
    // at once. An empty number leaves the box open for typing.
    const QString id = state(kind_).IDNum.trimmed();
    if (!id.isEmpty()) {
        ui->txtFind->setText(id);
        ui->txtFind->setEnabled(false);
        cmdFind_Click();
    }
    // The rate as a number with its sign's blank before it.
    const QString rate = QString::number(mdlMain::gintSeniorDiscount);
    // With a rate of 20 the caption reads "&Senior Citizen ( 20 %)"; with -5 it reads "&Senior
    // Citizen (-5 %)".
    ui->chkSenior->setText(QStringLiteral("&Senior Citizen (") +
                           (mdlMain::gintSeniorDiscount < 0 ? rate : QStringLiteral(" ") + rate) +
                           QStringLiteral(" %)"));
}

// Empties the model down to the heading row, with 14 columns for the in-patient layout and 13 for
// the other two, which share the headings; then resets the widths.
void frmListPosted::ClearGridList() {
    if (kind_ == Kind::InPatient)
        lines_->clear(platform::gridHeadings(
                          QStringLiteral("<Trans. Date |<Ref. # |<Issued by |<Drug Name "
                                         "|<Drug Code |<Transaction |<Quantity |<Encoder")),
                      14);
    else
        lines_->clear(platform::gridHeadings(
                          QStringLiteral("<Trans. Date |<Ref. # |<Encoder |<Drug Name |<Drug Code "
                                         "|<Transaction |<Quantity |>Amount")),
                      13);
    setColumnWidths();
}

void frmListPosted::setColumnWidths() {
    platform::ModelGrid& grid = *ui->flexMSHList;
    // The widths follow the grid's width as first drawn; the window then opens wide enough for
    // the lines' drug names and amounts.
    if (gridTwips_ == 0)
        gridTwips_ = grid.widthTwips();
    // With a first width of 11000 twips, w is 1000: the wide columns get 2900, the drug-name
    // column at least kit::kItemTextTwips, and the last entries of each list are 0, which hides
    // them.
    const int w = int(std::lround(gridTwips_ / 11.0));
    const int drugName = std::max(3 * w - 100, kit::kItemTextTwips);
    QList<int> widths;
    if (kind_ == Kind::InPatient)
        widths = {w + 200, w + 100, drugName,    3 * w - 100, w, w + 100, w,
                  w,       w,       3 * w - 100, 3 * w - 100, w, 0,       0};
    else
        widths = {w, w + 100,     drugName,    3 * w - 100, w, w + 100, w,
                  w, 3 * w - 100, 3 * w - 100, w,           0, 0};
    // Columns past the list are shown at the header's default size; colDiscount is set to zero
    // width even where the list would give it one.
    for (int col = 0; col < grid.Cols(); ++col) {
        // The discount given when posted is in the amounts and the totals: hidden, as the gross.
        if (col == colDiscount) {
            grid.setColWidth(col, 0);
        } else if (col < widths.size()) {
            grid.setColWidth(col, widths.at(col));
        } else {
            grid.setColumnHidden(col, false);
            grid.setColumnWidth(col, grid.horizontalHeader()->defaultSectionSize());
        }
    }
    kit::showColumnsThrough(grid, colAmount);
}

// Clears the typed number, all seven panel labels (including those applyKind hid) and the grid;
// the totals and State keep their values.
void frmListPosted::ClearAll() {
    ui->txtFind->clear();
    for (int i = 0; i <= 6; ++i)
        lblPatInfo(i)->clear();
    ClearGridList();
}

void frmListPosted::ComputeTotals() {
    State& s = state(kind_);
    s.TotalPosted = s.TotalReturned = s.TotalAdjusted = Money();
    const posted::PostedLinesModel& lines = *lines_;
    // isBound is checked on every pass, so an unbound model, which is the empty layout, gives
    // zeros.
    for (int line = 0; lines.isBound() && line < lines.lines(); ++line) {
        const Money amount = lines.amount(line);
        switch (lines.kind(line)) {
        case posted::PostedLinesModel::LineKind::Issued:
            s.TotalPosted += amount;
            break;
        case posted::PostedLinesModel::LineKind::Adjusted:
            s.TotalAdjusted += amount;
            break;
        case posted::PostedLinesModel::LineKind::Returned:
            s.TotalReturned += amount;
            break;
        }
    }
    // The out-patient lists show the posted figure net of the adjustments.
    if (kind_ != Kind::InPatient) {
        s.TotalPosted -= s.TotalAdjusted;
        s.TotalAdjusted = Money();
    }
    ui->lblTotalPosted->setText(s.TotalPosted.format(kAmountPattern));
    ui->lblTotalReturn->setText(s.TotalReturned.format(kAmountPattern));
    ui->lblAdjusted->setText(s.TotalAdjusted.format(kAmountPattern));
    // Total is posted less adjusted less returned. With 100 issued, 10 adjusted and 5 returned,
    // the in-patient labels read 100, 5, 10 and 85, and the out-patient labels 90, 5, 0 and the
    // same 85.
    ui->lblTotal->setText(
        (s.TotalPosted - s.TotalAdjusted - s.TotalReturned).format(kAmountPattern));
}

void frmListPosted::SCDiscounter(bool IsDiscount) {
    posted::PostedLinesModel& lines = *lines_;
    Money net, discountTotal;
    // An item is asked about once however many lines it has.
    QHash<QString, bool> discounted;
    const auto isDiscounted = [&discounted](const QString& item) {
        const auto known = discounted.constFind(item);
        if (known != discounted.constEnd())
            return *known;
        // The answer is stored before it is returned, so a repeated item code costs no second
        // query.
        return discounted[item] = mdlMain::IsSeniorDiscounted(item);
    };
    // The empty layout's blank line has no figures. The amounts change together once every
    // line's is known: an error part-way leaves the list as it was.
    QVector<Money> amounts;
    amounts.reserve(lines.isBound() ? lines.lines() : 0);
    for (int line = 0; lines.isBound() && line < lines.lines(); ++line) {
        const Money gross = lines.gross(line);
        // A line given a discount at dispensing was charged without it, whatever the box says,
        // and is never discounted again; the employee list discounts every other line, whatever
        // its item. "Total Discount:" is the discount the list gives: what was charged is in
        // "Total Posted:" already.
        const Money given = lines.given(line);
        Money discount;
        // A line with gross 200 and 15 given at dispensing nets 185 whether the box is ticked or
        // not; a line with nothing given and a discounted item nets 200 less its percent at the
        // senior rate.
        if (given.isZero() && IsDiscount &&
            (kind_ == Kind::Employee || isDiscounted(lines.text(line, colItemCode))))
            discount = gross.percent(mdlMain::gintSeniorDiscount);
        const Money lineNet = gross - given - discount;
        // Returned and adjusted lines count against both the net and the discount total, so either
        // can go below zero when they outweigh the issued lines.
        if (lines.kind(line) == posted::PostedLinesModel::LineKind::Issued) {
            net += lineNet;
            discountTotal += discount;
        } else {
            net -= lineNet;
            discountTotal -= discount;
        }
        amounts.append(lineNet);
    }
    // setAmounts receives one value per bound line, in line order.
    lines.setAmounts(amounts);
    ui->lblDiscount->setText(discountTotal.format(kAmountPattern));
    // lblTotal is overwritten here, replacing what ComputeTotals wrote; the posted, returned and
    // adjusted labels stay as they are.
    ui->lblTotal->setText(net.format(kAmountPattern));
}

// Copies the category's age, sex and flags into the kind's State; when the patient has no
// category, State keeps its earlier values.
void frmListPosted::GetParameters(const QString& strIdnum) {
    const std::optional<PatientsCategory> category = GetPatientsCategory(strIdnum);
    if (!category)
        return;
    State& s = state(kind_);
    s.Age = category->Age;
    s.Sex = category->Sex;
    s.SR = category->SR;
    s.PM = category->PM;
    s.CASH = category->CASH;
}

void frmListPosted::cmdFind_Click() {
    // Like every handler in this window, the find runs inside kit::runGuarded.
    kit::runGuarded([this] { FindPatient(); });
}

// A find that finds nobody leaves the patient listed, and the box shows that patient again: the
// reprints and prints take their patient from the box.
void frmListPosted::FindPatient() {
    patientBox_.lookUp();
}

bool frmListPosted::settled() {
    // The employee list has no find box to settle; the other lists let the lookup box settle
    // before they print.
    return kind_ == Kind::Employee || patientBox_.settle();
}

bool frmListPosted::lookedUpInstead() {
    // When the box holds a number other than the one listed, the user's action is replaced by a
    // find of that number, and true tells the caller to stop.
    if (kind_ == Kind::Employee || !patientBox_.typedOver())
        return false;
    patientBox_.lookUp();
    return true;
}

bool frmListPosted::clickedOverTypedNumber(QCheckBox& box) {
    // Qt has already toggled the box when clicked fires, so the box is toggled back before the
    // typed number is looked up; a box set from a find, and every box on the employee list, passes
    // straight through.
    if (settingFromFind_ || kind_ == Kind::Employee || !patientBox_.typedOver())
        return false;
    box.setChecked(!box.isChecked());
    return lookedUpInstead();
}

bool frmListPosted::findListed() {
    const bool inPatient = kind_ == Kind::InPatient;
    QString text = ui->txtFind->text();
    // An in-patient entry that is not numeric, or an out-patient entry the search does not match,
    // opens the pick list seeded with the text, and the pick replaces the box's text.
    if (inPatient ? !conv::isNumeric(text.trimmed())
                  : !mdlMain::OutPatientComponent->Search(text)) {
        text = inPatient ? mdlMain::AdmissionListComponent->ShowList(text, 2)
                         : mdlMain::OutPatientListComponent->ShowList(text);
        ui->txtFind->setText(text);
    }
    // An empty pick returns false with the listed patient and panel unchanged.
    if (text.trimmed().isEmpty())
        return false;
    const bool found = inPatient ? mdlMain::PatientComponent->LoadInfo(text.trimmed())
                                 : mdlMain::OutPatientComponent->Search(text.trimmed());
    if (!found) {
        platform::MsgBox(QStringLiteral("Patient number not found!"), platform::vbInformation);
        if (ui->txtFind->isEnabled() && isVisible())
            ui->txtFind->setFocus();
        return false;
    }
    // The box's enabled state is captured here and set back once the panel is refilled, so a
    // window fixed to one patient stays fixed.
    const bool boxEnabled = ui->txtFind->isEnabled();
    ClearAll();
    platform::ModelGrid& grid = *ui->flexMSHList;
    grid.setUpdatesEnabled(false);
    // A find that fails part-way leaves the list drawn as it stands.
    auto redraw = qScopeGuard([&grid] { grid.setUpdatesEnabled(true); });
    // Each panel text gets a leading blank, which every reader trims off.
    const QString blank = QStringLiteral(" ");
    QString flagTable;
    if (inPatient) {
        const suite::PatientComponent& p = *mdlMain::PatientComponent;
        patientId_ = p.AdmissionNumber.trimmed();
        hospitalNumber_ = p.HospitalNumber.trimmed();
        ui->txtFind->setText(blank + p.AdmissionNumber);
        lblPatInfo(0)->setText(blank + p.HospitalNumber);
        lblPatInfo(1)->setText(blank + p.PatientName);
        lblPatInfo(2)->setText(blank + p.Doctor);
        lblPatInfo(3)->setText(blank + p.StationID + QStringLiteral(" - ") + p.Station);
        lblPatInfo(4)->setText(blank + p.RoomNumber + QStringLiteral(" - ") + p.Room);
        lblPatInfo(5)->setText(blank + p.Age);
        lblPatInfo(6)->setText(blank + p.Sex.left(1));
        flagTable = QStringLiteral("Patient_Data..tbPatient");
    } else {
        const suite::OutPatientComponent& p = *mdlMain::OutPatientComponent;
        patientId_ = p.OPDNumber.trimmed();
        hospitalNumber_ = p.HospitalNumber.trimmed();
        ui->txtFind->setText(blank + p.OPDNumber);
        lblPatInfo(0)->setText(blank + p.HospitalNumber);
        lblPatInfo(1)->setText(blank + p.PatientName);
        lblPatInfo(2)->setText(blank + p.Doctor);
        lblPatInfo(3)->setText(blank + p.Age);
        lblPatInfo(4)->setText(blank + p.Sex.left(1));
        flagTable = QStringLiteral("Patient_Data..tbOutPatient");
    }
    ui->txtFind->setEnabled(boxEnabled);
    ui->cmdFind->setEnabled(false);

    // The lines and totals load before the flags, because SCDiscounter, run below, rewrites the
    // amounts that were just bound.
    loadLines(patientId_, 2);
    ui->chkSenior->setEnabled(true);

    db::Connection& c = postedDb();
    const db::Recordset senior = c.open(
        QStringLiteral("Select PharmaSeniorDiscounted from %1 Where IdNum = ?").arg(flagTable),
        {patientId_});
    // A patient with no row counts as unticked.
    const bool seniorTicked = senior.recordCount() > 0 &&
                              conv::toFlag(senior.field(QStringLiteral("PharmaSeniorDiscounted")));
    // The amounts come from the stock card undiscounted: recompute also when the box keeps its
    // state, so that the list, the discount and the total always agree with the box.
    const bool boxKeepsState = ui->chkSenior->isChecked() == seniorTicked;
    // If the box was unticked and the stored flag is ticked, setFlagBox runs chkSenior_Click,
    // which discounts. If both are unticked nothing is clicked, so SCDiscounter(false) runs here
    // instead.
    setFlagBox(*ui->chkSenior, seniorTicked);
    if (boxKeepsState)
        SCDiscounter(seniorTicked);
    // The senior frame and the ID boxes are filled on every find, whether they are shown or not.
    showSeniorControls(seniorTicked);
    showSeniorIds();

    if (inPatient) {
        // The Patients Med flag exists only for admissions; a missing row or a null value reads as
        // unticked.
        const db::Recordset med =
            c.open(QStringLiteral("Select coalesce(PatientsMed, 0) AS PatientsMed from "
                                  "Patient_Data..tbPatient2 Where IdNum = ?"),
                   {patientId_});
        setFlagBox(*ui->chkPatientsMed,
                   med.recordCount() > 0 && conv::toFlag(med.field(QStringLiteral("PatientsMed"))));
    }

    // The guard is dismissed because the normal path turns updates back on just below.
    redraw.dismiss();
    grid.setUpdatesEnabled(true);
    // Row 0 is the heading; the first line is selected when there are any lines.
    if (grid.Rows() > 1)
        grid.setCurrentCell(1, 0);
    // Focus moves to the grid only when the window was opened for a typed find, not when the
    // caller fixed it to one patient.
    if (state(kind_).IDNum.trimmed().isEmpty() && grid.isEnabled() && isVisible())
        grid.setFocus();
    return true;
}

// Binds the given account's lines, naming the columns the model reads amount, gross, kind and
// discount from, then recomputes the totals; the discount label is left to SCDiscounter.
void frmListPosted::loadLines(const QString& id, int option) {
    platform::ModelGrid& grid = *ui->flexMSHList;
    const db::Recordset lines = mdlMain::DrugComponent->Drug.ListPostedDrugs(id, option);
    if (lines.recordCount() == 0) {
        ClearGridList();
        // No lines, no totals: the figures of the patient shown before would mislead.
        State& s = state(kind_);
        s.TotalPosted = s.TotalReturned = s.TotalAdjusted = Money();
        for (QLabel* label : {ui->lblTotalPosted, ui->lblTotalReturn, ui->lblAdjusted, ui->lblTotal,
                              ui->lblDiscount})
            label->setText(Money().format(kAmountPattern));
        return;
    }
    lines_->bind(lines, colAmount, grossColumn(), colKind, colDiscount);
    setColumnWidths();
    // The posting time is wider than the empty layout's date column; every row's has the same
    // form, so the first row's text gives the width.
    const int dateWidth = grid.fontMetrics().horizontalAdvance(grid.TextMatrix(1, 0)) + 12;
    if (dateWidth > grid.columnWidth(0)) {
        grid.setColumnWidth(0, dateWidth);
        kit::showColumnsThrough(grid, colAmount);
    }
    ComputeTotals();
}

// Only a real change of state runs the box's handler. settingFromFind_ is raised while it runs, so
// the handler neither treats the change as a click over a typed number nor reports a missing row,
// and the flag drops back when the handler returns or throws.
void frmListPosted::setFlagBox(QCheckBox& box, bool ticked) {
    if (box.isChecked() == ticked)
        return;
    box.setChecked(ticked);
    const QScopedValueRollback fromFind(settingFromFind_, true);
    if (&box == ui->chkSenior)
        chkSenior_Click();
    else
        chkPatientsMed_Click();
}

void frmListPosted::showSeniorControls(bool ticked) {
    ui->fraSC->setVisible(ticked);
    // The senior list print button is for admissions only.
    ui->cmdPrintSeniorList->setVisible(ticked && kind_ == Kind::InPatient);
}

void frmListPosted::storeFlag(QCheckBox& box, const QString& sql, const QString& what) {
    // Writes the box's state as 1 or 0 for the listed patient with the given update; with no
    // patient listed, nothing is written.
    if (patientId_.isEmpty())
        return;
    const bool ticked = box.isChecked();
    int rows = 0;
    try {
        rows = postedDb().execute(sql, {ticked ? 1 : 0, patientId_});
    } catch (const platform::AppError&) {
        // The box is put back so that it keeps showing the stored flag, and the error passes on to
        // the caller's runGuarded.
        box.setChecked(!ticked);
        throw;
    }
    // A box set from the stored flag of a patient without a row has nothing to store.
    if (rows > 0 || settingFromFind_)
        return;
    // A user's click that matched no row is undone and reported, so the box never shows a flag
    // that was not stored.
    box.setChecked(!ticked);
    platform::MsgBox(what + QStringLiteral(" was not saved: ") + patientId_ +
                         QStringLiteral(" was not found."),
                     platform::vbInformation);
}

void frmListPosted::chkSenior_Click() {
    kit::runGuarded([this] {
        if (clickedOverTypedNumber(*ui->chkSenior))
            return;
        // Each statement names its table, so that the workstations' rights can be read from it.
        storeFlag(*ui->chkSenior,
                  kind_ == Kind::InPatient
                      ? QStringLiteral("Update Patient_Data..tbPatient "
                                       "Set PharmaSeniorDiscounted = ? Where IdNum = ?")
                      : QStringLiteral("Update Patient_Data..tbOutPatient "
                                       "Set PharmaSeniorDiscounted = ? Where IdNum = ?"),
                  QStringLiteral("The senior citizen discount"));
        // The amounts are recomputed after the store, so a box put back yields the matching
        // amounts again.
        const bool ticked = ui->chkSenior->isChecked();
        SCDiscounter(ticked);
        showSeniorControls(ticked);
    });
}

void frmListPosted::chkPatientsMed_Click() {
    kit::runGuarded([this] {
        if (clickedOverTypedNumber(*ui->chkPatientsMed))
            return;
        storeFlag(
            *ui->chkPatientsMed,
            QStringLiteral("Update Patient_Data..tbPatient2 Set PatientsMed = ? Where IdNum = ?"),
            QStringLiteral("The Patients Med tag"));
    });
}

// The patient's senior-citizen ID and booklet number as stored; empty texts without a row.
std::pair<QString, QString> frmListPosted::storedSeniorIds() const {
    const db::Recordset master =
        postedDb().open(QStringLiteral("Select coalesce(SeniorCitizenID, '') AS SeniorCitizenID, "
                                       "coalesce(SCBookletNumber, '') AS SCBookletNumber "
                                       "from Patient_Data..tbMaster Where HospNum = ?"),
                        {hospitalNumber_});
    // coalesce turns a null stored value into an empty text, the same as having no row.
    if (master.recordCount() == 0)
        return {};
    return {master.field(QStringLiteral("SeniorCitizenID")).toString().trimmed(),
            master.field(QStringLiteral("SCBookletNumber")).toString().trimmed()};
}

// The boxes show what is stored, so that Update writes back what the user sees.
void frmListPosted::showSeniorIds() {
    const auto [id, booklet] = storedSeniorIds();
    ui->txtSCID->setText(id);
    ui->txtBookletNumber->setText(booklet);
}

void frmListPosted::cmdUpdateSC_Click() {
    kit::runGuarded([this] {
        // The numbers typed are for the patient listed.
        if (lookedUpInstead() || hospitalNumber_.isEmpty())
            return;
        // The typed values are trimmed, so a box of blanks counts as emptied and triggers the
        // erase question below.
        const QString id = ui->txtSCID->text().trimmed();
        const QString booklet = ui->txtBookletNumber->text().trimmed();
        // An emptied box would erase what is stored: only when the user says so.
        const auto [storedId, storedBooklet] = storedSeniorIds();
        QStringList erased;
        if (id.isEmpty() && !storedId.isEmpty())
            erased << QStringLiteral("S.C. ID# ") + storedId;
        if (booklet.isEmpty() && !storedBooklet.isEmpty())
            erased << QStringLiteral("Booklet # ") + storedBooklet;
        if (!erased.isEmpty() &&
            platform::MsgBox(QStringLiteral("Erase the stored ") +
                                 erased.join(QStringLiteral(" and ")) + QStringLiteral("?"),
                             platform::vbYesNo | platform::vbQuestion |
                                 platform::vbDefaultButton2) != platform::vbYes)
            return;
        // Both values are written together; an emptied box writes an empty text, but only after
        // the user agreed to the erase.
        const int rows =
            postedDb().execute(QStringLiteral("Update Patient_Data..tbMaster Set SeniorCitizenID = "
                                              "?, SCBookletNumber = ? Where  HospNum = ?"),
                               {id, booklet, hospitalNumber_});
        // No matching row leaves the stored IDs as they were and is reported instead of a success.
        if (rows == 0)
            platform::MsgBox(QStringLiteral("SC not updated: hospital number ") + hospitalNumber_ +
                                 QStringLiteral(" was not found."),
                             platform::vbInformation);
        else
            platform::MsgBox(QStringLiteral("SC Updated. Click ok to continue."));
    });
}

void frmListPosted::cdmPrintPosted_Click() {
    kit::runGuarded([this] {
        if (!settled())
            return;
        // The figures as the labels show them, thousands commas and all.
        door::ReportInputs in;
        in.TotalPosted = Money::shown(ui->lblTotalPosted->text());
        in.TotalReturned = Money::shown(ui->lblTotalReturn->text());
        in.TotalDiscount = Money::shown(ui->lblDiscount->text());
        in.Total = Money::shown(ui->lblTotal->text());
        // Only the in-patient list passes its adjusted total, because the other lists show it
        // folded into the posted figure.
        if (kind_ == Kind::InPatient)
            in.TotalAdjusted = Money::shown(ui->lblAdjusted->text());
        // The employee list names no visit.
        if (kind_ != Kind::Employee)
            in.AdmNum = ui->txtFind->text().trimmed();
        door::ShowReport(kind_ == Kind::InPatient ? 9 : 10, in, this);
    });
}

void frmListPosted::cmdDrugProfile_Click() {
    kit::runGuarded([this] {
        if (!settled())
            return;
        // Refreshes the kind's State from the patient's category before the profile report opens;
        // the panel indexes are those of the in-patient layout.
        GetParameters(ui->txtFind->text().trimmed());
        door::ReportInputs in;
        in.PatientName = lblPatInfo(1)->text().trimmed();
        in.Doctor = lblPatInfo(2)->text().trimmed();
        in.AdmNum = ui->txtFind->text().trimmed();
        in.Room = lblPatInfo(4)->text().trimmed();
        in.HospNum = lblPatInfo(0)->text().trimmed();
        in.Station = lblPatInfo(3)->text().trimmed();
        door::ShowReport(16, in, this);
    });
}

void frmListPosted::cmdPrint_Click() {
    // The button stays disabled while the reprint and its messages run, and is enabled again
    // afterwards.
    ui->cmdPrint->setEnabled(false);
    kit::runGuarded([this] { reprint(); });
    ui->cmdPrint->setEnabled(true);
}

void frmListPosted::reprint() {
    // The line picked is the listed patient's.
    if (lookedUpInstead())
        return;
    const platform::ModelGrid& grid = *ui->flexMSHList;
    const int row = grid.Row();
    // Row 0 is the heading row, and a current row out of range picks nothing.
    if (row < 1 || row >= grid.Rows())
        return;
    const QString kind = grid.TextMatrix(row, colKind).trimmed();
    const QString slip = grid.TextMatrix(row, colRefNum).trimmed();
    // The employee list reprints through the out-patient routines, with the line's own visit.
    const posted::ListSide side =
        kind_ == Kind::InPatient ? posted::ListSide::InPatient : posted::ListSide::OutPatient;
    const QString patientId = kind_ == Kind::Employee ? grid.TextMatrix(row, colVisitEM).trimmed()
                                                      : ui->txtFind->text().trimmed();
    posted::ReprintOutcome outcome;
    if (kind == QLatin1String("Issued")) {
        posted::SlipPanel panel;
        // The employee list sends an empty panel.
        if (kind_ == Kind::InPatient)
            panel = {lblPatInfo(2)->text(), lblPatInfo(3)->text(), lblPatInfo(5)->text(),
                     lblPatInfo(6)->text()};
        else if (kind_ == Kind::OutPatient)
            panel = {QString(), QString(), lblPatInfo(3)->text(), lblPatInfo(4)->text()};
        outcome = posted::GetChargeRecords(side, patientId, slip, panel);
    } else if (kind == QLatin1String("Returned")) {
        outcome = posted::GetCreditMemo(side, patientId, slip, 1);
    } else if (kind == QLatin1String("Adjusted")) {
        outcome = posted::GetCreditMemo(side, patientId, slip, 2);
    } else {
        // A line of any other kind prints nothing and reports nothing.
        return;
    }
    posted::TellReprintOutcome(outcome, slip);
}

void frmListPosted::showTooltip() {
    const platform::ModelGrid& grid = *ui->flexMSHList;
    // Shows the hovered row's gross as the grid's tooltip; a pointer outside every row leaves the
    // last tooltip in place.
    const int row = grid.MouseRow();
    if (row < 0)
        return;
    ui->flexMSHList->setToolTip(grid.TextMatrix(row, colGross));
}

void frmListPosted::cmdClose_Click() {
    accept();
}

void frmListPosted::keyPressEvent(QKeyEvent* event) {
    // Escape closes through accept, like the Close button, not through QDialog's reject.
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void door::ShowListPosted(const QString& idNum, QWidget* parent) {
    // IDNum is set before the window exists, so Form_Load, run at first show, fixes the window to
    // that patient; an empty number leaves the find box open.
    frmListPosted::state().IDNum = idNum;
    frmListPosted window(parent);
    platform::showModal(window);
}

void door::ShowListPostedOP(const QString& idNum, QWidget* parent) {
    // The out-patient window reads the OutPatient state, so the number goes there before the
    // window is built.
    frmListPosted::state(frmListPosted::Kind::OutPatient).IDNum = idNum;
    frmListPostedOP window(parent);
    platform::showModal(window);
}
