#include "posted/frmListPosted.h"

#include "core/Conversions.h"
#include "core/Door.h"
#include "core/ItemHelpers.h"
#include "core/PatientsCategory.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/widgets/FlexGrid.h"
#include "ui_frmListPosted.h"

#include <QKeyEvent>
#include <cmath>

namespace {

const bool stateResetRegistered = mdlMain::registerStateReset(&frmListPosted::resetState);

const QString kAmountPattern = QStringLiteral("###,###,##0.00");

// A grid or label amount: thousands separators dropped, empty or unreadable text 0.
double amountOf(QString text) {
    text.remove(QLatin1Char(','));
    text = text.trimmed();
    return conv::isNumeric(text) ? conv::numericValue(text) : 0;
}

db::Connection& connection() {
    return mdlMain::SessionComponent->SQLConnection();
}

} // namespace

frmListPosted::State& frmListPosted::state() {
    static State s;
    return s;
}

void frmListPosted::resetState() {
    state() = State();
}

frmListPosted::frmListPosted(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmListPosted>()) {
    (void)stateResetRegistered;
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
    // The slips' reprints are not built yet.
    ui->cmdPrint->setEnabled(false);
    platform::FlexGrid& grid = *ui->flexMSHList;
    grid.setMouseTracking(true);

    connect(ui->cmdFind, &QPushButton::clicked, this, &frmListPosted::cmdFind_Click);
    connect(ui->txtFind, &QLineEdit::returnPressed, this, &frmListPosted::cmdFind_Click);
    connect(ui->txtFind, &QLineEdit::textChanged, this, [this] { ui->cmdFind->setEnabled(true); });
    // Only the user's click runs the box's behaviour here; a find sets the boxes itself.
    connect(ui->chkSenior, &QCheckBox::clicked, this, &frmListPosted::chkSenior_Click);
    connect(ui->chkPatientsMed, &QCheckBox::clicked, this, &frmListPosted::chkPatientsMed_Click);
    connect(ui->cmdUpdateSC, &QPushButton::clicked, this, &frmListPosted::cmdUpdateSC_Click);
    connect(ui->cdmPrintPosted, &QPushButton::clicked, this, &frmListPosted::cdmPrintPosted_Click);
    connect(ui->cmdPrintSeniorList, &QPushButton::clicked, this,
            &frmListPosted::cdmPrintPosted_Click);
    connect(ui->cmdDrugProfile, &QPushButton::clicked, this, &frmListPosted::cmdDrugProfile_Click);
    connect(ui->cmdClose, &QPushButton::clicked, this, &frmListPosted::cmdClose_Click);
    connect(&grid, &platform::FlexGrid::EnterCell, this,
            [&grid] { mdlMain::SetGridCellHighlight(grid, true); });
    connect(&grid, &platform::FlexGrid::GotFocus, this,
            [&grid] { mdlMain::SetGridCellHighlight(grid, true); });
    connect(&grid, &platform::FlexGrid::MouseMove, this, &frmListPosted::showTooltip);
    connect(&grid, &QTableWidget::currentCellChanged, this,
            [&grid](int, int, int previousRow, int previousCol) {
                if (previousRow < 0 || previousCol < 0 || previousRow >= grid.Rows())
                    return;
                QTableWidgetItem* item = grid.item(previousRow, previousCol);
                if (item)
                    item->setData(Qt::BackgroundRole, QVariant());
            });
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

frmListPosted::~frmListPosted() = default;

platform::FlexGrid& frmListPosted::flexMSHList() const {
    return *ui->flexMSHList;
}

QLabel* frmListPosted::lblPatInfo(int index) const {
    return findChild<QLabel*>(QStringLiteral("lblPatInfo_%1").arg(index));
}

QCheckBox& frmListPosted::chkSenior() const {
    return *ui->chkSenior;
}

QCheckBox& frmListPosted::chkPatientsMed() const {
    return *ui->chkPatientsMed;
}

QString frmListPosted::totalText(const QString& labelName) const {
    const auto* label = findChild<QLabel*>(labelName);
    return label ? label->text() : QString();
}

void frmListPosted::Form_Load() {
    ClearGridList();
    const QString id = state().IDNum.trimmed();
    if (!id.isEmpty()) {
        ui->txtFind->setText(id);
        ui->txtFind->setEnabled(false);
        cmdFind_Click();
    }
    // The rate as a number with its sign's blank before it.
    const QString rate = QString::number(mdlMain::gintSeniorDiscount);
    ui->chkSenior->setText(QStringLiteral("&Senior Citizen (") +
                           (mdlMain::gintSeniorDiscount < 0 ? rate : QStringLiteral(" ") + rate) +
                           QStringLiteral(" %)"));
}

void frmListPosted::ClearGridList() {
    platform::FlexGrid& grid = *ui->flexMSHList;
    grid.Clear();
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    grid.setCols(14);
    grid.setRows(2);
    grid.setFormatString(QStringLiteral("<Trans. Date |<Ref. # |<Issued by |<Drug Name |<Drug Code "
                                        "|<Transaction |<Quantity |<Encoder"));
    const int w = int(std::lround(grid.widthTwips() / 11.0));
    const int widths[14] = {w + 200, w + 100, 3 * w - 100, 3 * w - 100, w, w + 100, w,
                            w,       w,       3 * w - 100, 3 * w - 100, w, 0,       0};
    for (int col = 0; col < 14; ++col)
        grid.setColWidth(col, widths[col]);
}

void frmListPosted::ClearAll() {
    ui->txtFind->clear();
    for (int i = 0; i <= 6; ++i)
        lblPatInfo(i)->clear();
    ClearGridList();
}

void frmListPosted::ComputeTotals() {
    State& s = state();
    s.TotalPosted = s.TotalReturned = s.TotalAdjusted = 0;
    const platform::FlexGrid& grid = *ui->flexMSHList;
    for (int row = 1; row < grid.Rows(); ++row) {
        const QString kind = grid.TextMatrix(row, colKind).trimmed().toUpper();
        const double amount = amountOf(grid.TextMatrix(row, colAmount));
        if (kind == QLatin1String("ISSUED"))
            s.TotalPosted += amount;
        else if (kind == QLatin1String("ADJUSTED"))
            s.TotalAdjusted += amount;
        else
            s.TotalReturned += amount;
    }
    ui->lblTotalPosted->setText(conv::format(s.TotalPosted, kAmountPattern));
    ui->lblTotalReturn->setText(conv::format(s.TotalReturned, kAmountPattern));
    ui->lblAdjusted->setText(conv::format(s.TotalAdjusted, kAmountPattern));
    ui->lblTotal->setText(
        conv::format(s.TotalPosted - s.TotalAdjusted - s.TotalReturned, kAmountPattern));
}

void frmListPosted::SCDiscounter(bool IsDiscount) {
    platform::FlexGrid& grid = *ui->flexMSHList;
    grid.setUpdatesEnabled(false);
    double net = 0, discountTotal = 0;
    for (int row = 1; row < grid.Rows(); ++row) {
        const double gross = amountOf(grid.TextMatrix(row, colGross));
        const double discount =
            IsDiscount && mdlMain::IsSeniorDiscounted(grid.TextMatrix(row, colItemCode))
                ? mdlMain::gintSeniorDiscount / 100.0 * gross
                : 0;
        const double lineNet = gross - discount;
        if (grid.TextMatrix(row, colKind).trimmed().toUpper() == QLatin1String("ISSUED")) {
            net += lineNet;
            discountTotal += discount;
        } else {
            net -= lineNet;
            discountTotal -= discount;
        }
        // The empty layout's blank row stays blank.
        if (!grid.TextMatrix(row, colKind).isEmpty())
            grid.setTextMatrix(row, colAmount, conv::format(lineNet, kAmountPattern));
    }
    grid.setUpdatesEnabled(true);
    ui->lblDiscount->setText(conv::format(discountTotal, kAmountPattern));
    ui->lblTotal->setText(conv::format(net, kAmountPattern));
}

void frmListPosted::GetParameters(const QString& strIdnum) {
    const std::optional<PatientsCategory> category = GetPatientsCategory(strIdnum);
    if (!category)
        return;
    State& s = state();
    s.Age = category->Age;
    s.Sex = category->Sex;
    s.SR = category->SR;
    s.PM = category->PM;
    s.CASH = category->CASH;
}

void frmListPosted::cmdFind_Click() {
    kit::runGuarded([this] { FindPatient(); });
}

void frmListPosted::FindPatient() {
    QString text = ui->txtFind->text();
    if (!conv::isNumeric(text.trimmed())) {
        text = mdlMain::AdmissionListComponent->ShowList(text, 2);
        ui->txtFind->setText(text);
    }
    if (text.trimmed().isEmpty())
        return;
    suite::PatientComponent& p = *mdlMain::PatientComponent;
    if (!p.LoadInfo(text.trimmed())) {
        platform::MsgBox(QStringLiteral("Patient number not found!"), platform::vbInformation);
        if (ui->txtFind->isEnabled() && isVisible())
            ui->txtFind->setFocus();
        return;
    }
    const bool boxEnabled = ui->txtFind->isEnabled();
    ClearAll();
    platform::FlexGrid& grid = *ui->flexMSHList;
    grid.setUpdatesEnabled(false);
    const QString blank = QStringLiteral(" ");
    ui->txtFind->setText(blank + p.AdmissionNumber);
    ui->txtFind->setEnabled(boxEnabled);
    lblPatInfo(0)->setText(blank + p.HospitalNumber);
    lblPatInfo(1)->setText(blank + p.PatientName);
    lblPatInfo(2)->setText(blank + p.Doctor);
    lblPatInfo(3)->setText(blank + p.StationID + QStringLiteral(" - ") + p.Station);
    lblPatInfo(4)->setText(blank + p.RoomNumber + QStringLiteral(" - ") + p.Room);
    lblPatInfo(5)->setText(blank + p.Age);
    lblPatInfo(6)->setText(blank + p.Sex.left(1));
    ui->cmdFind->setEnabled(false);
    admission_ = p.AdmissionNumber.trimmed();
    hospitalNumber_ = p.HospitalNumber.trimmed();

    const db::Recordset lines = mdlMain::DrugComponent->Drug.ListPostedDrugs(admission_, 2);
    if (lines.recordCount() == 0) {
        ClearGridList();
        // No lines, no totals: the figures of the patient shown before would mislead.
        state().TotalPosted = state().TotalReturned = state().TotalAdjusted = 0;
        for (QLabel* label : {ui->lblTotalPosted, ui->lblTotalReturn, ui->lblAdjusted, ui->lblTotal,
                              ui->lblDiscount})
            label->setText(conv::format(0, kAmountPattern));
    } else {
        grid.setDataSource(lines);
        for (int row = 1; row < grid.Rows(); ++row)
            for (int col : {int(colAmount), int(colGross)})
                grid.setTextMatrix(
                    row, col, conv::format(amountOf(grid.TextMatrix(row, col)), kAmountPattern));
        ComputeTotals();
    }
    ui->chkSenior->setEnabled(true);

    db::Connection& c = connection();
    const db::Recordset senior =
        c.open(QStringLiteral(
                   "Select PharmaSeniorDiscounted from Patient_Data..tbPatient Where IdNum = ?"),
               {admission_});
    const bool seniorTicked = senior.recordCount() > 0 &&
                              conv::toFlag(senior.field(QStringLiteral("PharmaSeniorDiscounted")));
    setFlagBox(*ui->chkSenior, seniorTicked);
    // The amounts come from the stock card undiscounted: recompute even when the box kept its
    // state, so that the list, the discount and the total always agree with the box.
    SCDiscounter(seniorTicked);
    showSeniorControls(seniorTicked);

    const db::Recordset med =
        c.open(QStringLiteral("Select coalesce(PatientsMed, 0) AS PatientsMed from "
                              "Patient_Data..tbPatient2 Where IdNum = ?"),
               {admission_});
    setFlagBox(*ui->chkPatientsMed,
               med.recordCount() > 0 && conv::toFlag(med.field(QStringLiteral("PatientsMed"))));

    grid.setUpdatesEnabled(true);
    if (grid.Rows() > 1)
        grid.setCurrentCell(1, 0);
    if (state().IDNum.trimmed().isEmpty() && grid.isEnabled() && isVisible())
        grid.setFocus();
    mdlMain::SetGridCellHighlight(grid, true);
}

void frmListPosted::setFlagBox(QCheckBox& box, bool ticked) {
    if (box.isChecked() == ticked)
        return;
    box.setChecked(ticked);
    if (&box == ui->chkSenior)
        chkSenior_Click();
    else
        chkPatientsMed_Click();
}

void frmListPosted::showSeniorControls(bool ticked) {
    ui->fraSC->setVisible(ticked);
    ui->cmdPrintSeniorList->setVisible(ticked);
}

void frmListPosted::chkSenior_Click() {
    kit::runGuarded([this] {
        const bool ticked = ui->chkSenior->isChecked();
        SCDiscounter(ticked);
        if (!admission_.isEmpty())
            connection().execute(QStringLiteral("Update Patient_Data..tbPatient Set "
                                                "PharmaSeniorDiscounted = ? Where IdNum = ?"),
                                 {ticked ? 1 : 0, admission_});
        showSeniorControls(ticked);
    });
}

void frmListPosted::chkPatientsMed_Click() {
    kit::runGuarded([this] {
        if (admission_.isEmpty())
            return;
        connection().execute(
            QStringLiteral("Update Patient_Data..tbPatient2 Set PatientsMed = ? Where IdNum = ?"),
            {ui->chkPatientsMed->isChecked() ? 1 : 0, admission_});
    });
}

void frmListPosted::cmdUpdateSC_Click() {
    kit::runGuarded([this] {
        if (hospitalNumber_.isEmpty())
            return;
        connection().execute(QStringLiteral("Update Patient_Data..tbMaster Set SeniorCitizenID = "
                                            "?, SCBookletNumber = ? Where  HospNum = ?"),
                             {ui->txtSCID->text().trimmed(), ui->txtBookletNumber->text().trimmed(),
                              hospitalNumber_});
        platform::MsgBox(QStringLiteral("SC Updated. Click ok to continue."));
    });
}

void frmListPosted::cdmPrintPosted_Click() {
    kit::runGuarded([this] {
        door::ReportInputs in;
        in.TotalPosted = amountOf(ui->lblTotalPosted->text());
        in.TotalReturned = amountOf(ui->lblTotalReturn->text());
        in.TotalDiscount = amountOf(ui->lblDiscount->text());
        in.TotalAdjusted = amountOf(ui->lblAdjusted->text());
        in.AdmNum = ui->txtFind->text().trimmed();
        door::ShowReport(9, in, this);
    });
}

void frmListPosted::cmdDrugProfile_Click() {
    kit::runGuarded([this] {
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

void frmListPosted::showTooltip() {
    const platform::FlexGrid& grid = *ui->flexMSHList;
    const int row = grid.MouseRow();
    if (row < 0)
        return;
    ui->flexMSHList->setToolTip(grid.TextMatrix(row, colGross));
}

void frmListPosted::cmdClose_Click() {
    accept();
}

void frmListPosted::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        cmdClose_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void door::ShowListPosted(const QString& idNum, QWidget* parent) {
    frmListPosted::state().IDNum = idNum;
    frmListPosted window(parent);
    platform::showModal(window);
}
