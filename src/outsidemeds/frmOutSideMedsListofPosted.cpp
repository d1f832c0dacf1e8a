/*
 * Shows the outside medicines recorded for the admission held in the static state's IDNum, beside
 * a patient panel filled from the patient component. On first show, Form_Load puts IDNum in the
 * search box, fills the panel and loads the grid from clsOutsideMeds::ListOfPosted. Cancel and
 * reprint both act on the current row's "OM" number; a cancel that goes through reloads the list.
 * The state outlives each showing and is cleared by the reset registered with mdlMain.
 */
#include "outsidemeds/frmOutSideMedsListofPosted.h"

#include "core/mdlMain.h"
#include "outsidemeds/OutsideMedsLabels.h"
#include "outsidemeds/clsOutsideMeds.h"
#include "platform/MsgBox.h"
#include "platform/db/Dates.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmOutSideMedsListofPosted.h"

#include <QHeaderView>

namespace {

// Registered during static initialisation; the constructor's void use keeps this variable
// referenced.
const bool frmOutSideMedsListofPostedResetRegistered =
    mdlMain::registerStateReset(&frmOutSideMedsListofPosted::resetState);

} // namespace

frmOutSideMedsListofPosted::State& frmOutSideMedsListofPosted::state() {
    static State s;
    return s;
}

void frmOutSideMedsListofPosted::resetState() {
    state() = State();
}

frmOutSideMedsListofPosted::frmOutSideMedsListofPosted(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmOutSideMedsListofPosted>()) {
    (void)frmOutSideMedsListofPostedResetRegistered;
    ui->setupUi(this);
    kit::fixEntryWindow(*this);
    // Label 6 is the sex here, not a total.
    header_ = kit::PatientHeader(
        *ui->fraPatInfo,
        QStringLiteral("QLabel#lblPatInfo_6 { font-weight: normal; color: black; }"));
    ui->fgList->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->fgList->horizontalHeader()->setStretchLastSection(true);

    connect(ui->cmdFind, &QPushButton::clicked, this, &frmOutSideMedsListofPosted::cmdFind_Click);
    connect(ui->cmdCancel, &QPushButton::clicked, this,
            &frmOutSideMedsListofPosted::cmdCancel_Click);
    connect(ui->cmdReprint, &QPushButton::clicked, this,
            &frmOutSideMedsListofPosted::cmdReprint_Click);
    connect(ui->cmdOK, &QPushButton::clicked, this, &frmOutSideMedsListofPosted::cmdOK_Click);
    // Form_Load runs once, on the first show, with the window centred on its owner.
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnOwner, [this] { Form_Load(); });
}

frmOutSideMedsListofPosted::~frmOutSideMedsListofPosted() = default;

platform::FlexGrid& frmOutSideMedsListofPosted::fgList() const {
    return *ui->fgList;
}

QLabel* frmOutSideMedsListofPosted::lblPatInfo(int index) const {
    return header_.label(index);
}

void frmOutSideMedsListofPosted::Form_Load() {
    // The box must hold IDNum before cmdFind_Click, which reads it. The list is loaded from IDNum
    // and not from the box, so a search that finds nothing still lists the admission given.
    ui->txtFind->setText(IDNum());
    cmdFind_Click();
    kit::runGuarded([this] { LoadPostedList(); });
    ui->fgList->setFocus();
}

// The patient panel of the admission in the box; one not found leaves the panel as it was.
void frmOutSideMedsListofPosted::cmdFind_Click() {
    kit::runGuarded([this] {
        suite::PatientComponent& p = *mdlMain::PatientComponent;
        if (!p.LoadInfo(ui->txtFind->text().trimmed()))
            return;
        const QString blank = QStringLiteral(" ");
        // Every panel value gets one leading blank, and the box is rewritten with the admission
        // number the component found rather than the text typed.
        ui->txtFind->setText(blank + p.AdmissionNumber);
        ui->lblPatInfo_0->setText(blank + p.HospitalNumber);
        ui->lblPatInfo_3->setText(blank + p.StationID + QStringLiteral(" - ") + p.Station);
        ui->lblPatInfo_1->setText(blank + p.PatientName);
        ui->lblPatInfo_2->setText(blank + p.Doctor);
        ui->lblPatInfo_4->setText(blank + p.RoomNumber + QStringLiteral(" - ") + p.Room);
        ui->lblPatInfo_5->setText(blank + p.Age);
        ui->lblPatInfo_6->setText(blank + p.Sex.left(1));
    });
}

void frmOutSideMedsListofPosted::LoadPostedList() {
    platform::FlexGrid& grid = *ui->fgList;
    // A fresh clsOutsideMeds for each load, since it keeps nothing between calls; rows from 1 on
    // hold the data.
    grid.setDataSource(clsOutsideMeds().ListOfPosted(IDNum()));
    // Posting times as the program shows them.
    for (int row = 1; row < grid.Rows(); ++row) {
        // A row with no date is left as it is; any other date is parsed and written back in
        // mdyTime form.
        const QString when = grid.TextMatrix(row, colTransDate);
        if (!when.isEmpty())
            grid.setTextMatrix(row, colTransDate, db::mdyTime(db::parseDateTime(when)));
    }
    grid.resizeColumnsToContents();
    // With no data row there is no cell to select.
    if (grid.Rows() > 1)
        grid.setCurrentCell(1, colTransDate);
}

// Withdraws every line of the current row's "OM" number for this admission, unless the ward has
// administered one of them.
void frmOutSideMedsListofPosted::cmdCancel_Click() {
    kit::runGuarded([this] {
        platform::FlexGrid& grid = *ui->fgList;
        const int row = grid.Row();
        // Rows before 1, or a row without a date, have nothing to cancel.
        if (row < 1 || grid.TextMatrix(row, colTransDate).isEmpty())
            return;
        if (platform::MsgBox(QStringLiteral("Are you sure you want to cancel Transaction?"),
                             platform::vbOKCancel | platform::vbQuestion) != platform::vbOK)
            return;
        // The number is trimmed before the cancel, while reprint compares it untrimmed against the
        // grid.
        const QString refnum = grid.TextMatrix(row, colRefnum).trimmed();
        // Only a cancel that went through reloads the list; when an item was administered, the
        // list stays as it was.
        if (clsOutsideMeds().CancelTransaction(IDNum(), refnum) ==
            clsOutsideMeds::Cancel::Administered) {
            platform::MsgBox(QStringLiteral("Item already administered. Can't cancel transaction."),
                             platform::vbInformation);
            return;
        }
        LoadPostedList();
    });
}

void frmOutSideMedsListofPosted::cmdReprint_Click() {
    kit::runGuarded([this] {
        platform::FlexGrid& grid = *ui->fgList;
        const int row = grid.Row();
        if (row < 1 || grid.TextMatrix(row, colTransDate).isEmpty())
            return;
        const QString refnum = grid.TextMatrix(row, colRefnum);
        const int answer = platform::MsgBox(
            QStringLiteral("Reprint all barcodes in this Transaction? Refnum: ") + refnum,
            platform::vbYesNoCancel | platform::vbQuestion);
        // Yes reprints every row of the number, No reprints only the rows with this row's item
        // code, and Cancel prints nothing.
        if (answer == platform::vbYes)
            ReprintBarcodes(true, refnum, QString());
        else if (answer == platform::vbNo)
            ReprintBarcodes(false, refnum, grid.TextMatrix(row, colItemID));
    });
}

void frmOutSideMedsListofPosted::ReprintBarcodes(bool allRows, const QString& strRefNum,
                                                 const QString& strItemID) {
    const platform::FlexGrid& grid = *ui->fgList;
    QList<OutsideMedsLabels::Line> lines;
    // Rows with an empty description or another number are skipped; for example, with allRows
    // false, "OM5" and item 1002, only the rows of OM5 with code 1002 are printed.
    for (int row = 1; row < grid.Rows(); ++row) {
        if (grid.TextMatrix(row, colDescription).isEmpty() ||
            grid.TextMatrix(row, colRefnum) != strRefNum ||
            (!allRows && grid.TextMatrix(row, colItemID) != strItemID))
            continue;
        lines.append({grid.TextMatrix(row, colItemID), grid.TextMatrix(row, colDescription),
                      grid.TextMatrix(row, colQuantity), grid.TextMatrix(row, colDosage)});
    }
    // The label's patient fields come from the panel (name from label 1, sex from label 6, room
    // from label 4) and keep their leading blank.
    OutsideMedsLabels::Print(
        lines, {ui->lblPatInfo_1->text(), ui->lblPatInfo_6->text(), ui->lblPatInfo_4->text()});
}

void frmOutSideMedsListofPosted::cmdOK_Click() {
    accept();
}
