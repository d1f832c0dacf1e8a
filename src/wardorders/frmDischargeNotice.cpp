/*
 * Lists the pharmacy department's discharge notices, marks each row "open" or "clear" by whether
 * its notice has a clear date, and lets the pharmacist pick one admission. Form_Load runs on the
 * first show: it quiets the board's notices, fills the single-selection list from a stored
 * procedure and selects the first row. Select accepts only when the admission has no pending
 * requests. Close, Esc and the close box clear the choice. done resumes the board's notices once,
 * and ShowDischargeNotice runs the dialog modally, then reads Valid and IDNum from it after it
 * closes.
 */
#include "wardorders/frmDischargeNotice.h"
#include "ui_frmDischargeNotice.h"

#include "core/BoardNotices.h"
#include "core/Door.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/Clock.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "wardorders/DischargeShared.h"

#include <QHeaderView>
#include <QIcon>
#include <QTreeWidget>

using platform::MsgBox;

namespace {

struct ListColumn {
    const char* header;
    // The narrowest the column may be, in twips; Form_Load converts it with kit::tw and lets the
    // contents widen it.
    int twips;
};
// The list's columns; the three without a width of their own take the list's usual 1440 twips.
const ListColumn kColumns[] = {{"Patient", 3000},
                               {"Room", 1440},
                               {"Adm. #", 1440},
                               {"Discharge Nurse", 1440},
                               {"Notice Time", 2100}};

} // namespace

frmDischargeNotice::frmDischargeNotice(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::frmDischargeNotice>()) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The size the designer form gives, frozen, which matches the fixed-size hint above.
    setFixedSize(size());
    ui->lvwRequest->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->lvwRequest->setIconSize(QSize(16, 16));

    connect(ui->cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(ui->cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(ui->cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(ui->lvwRequest, &QTreeWidget::itemDoubleClicked, this, [this] { cmdSelect_Click(); });

    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { Form_Load(); });
}

frmDischargeNotice::~frmDischargeNotice() = default;

QTreeWidget& frmDischargeNotice::lvwRequest() const {
    return *ui->lvwRequest;
}

void frmDischargeNotice::Form_Load() {
    // Paired with ResumeDischargeNotices in done, so the notices stay quiet for the whole time the
    // list is open.
    mdlMain::StopDischargeNotices();
    IDNum_.clear();
    // Both results start cleared, so a load that fails leaves no choice behind.
    Valid_ = false;

    QTreeWidget& list = *ui->lvwRequest;
    list.clear();
    QStringList headers;
    for (const ListColumn& column : kColumns)
        headers << QString::fromLatin1(column.header);
    list.setColumnCount(int(headers.size()));
    list.setHeaderLabels(headers);
    kit::runGuarded([&] {
        // The wait cursor lasts through the call and the whole fill, until the lambda returns.
        discharge::Hourglass hourglass;
        db::Recordset rs = mdlMain::SessionComponent->SQLConnection().call(
            QStringLiteral("INVENTORY..Pharma_LoadDischargeNotice"), {discharge::kDepartment});
        for (; !rs.eof(); rs.moveNext()) {
            auto* item = new QTreeWidgetItem(&list);
            item->setText(colPatient, rs.text(QStringLiteral("PatientName")));
            item->setText(colRoom, rs.text(QStringLiteral("RoomID")));
            item->setText(colAdmission, rs.text(QStringLiteral("IDNum")));
            item->setText(colNurse, rs.text(QStringLiteral("DischargeNurse")));
            item->setText(colNoticeTime,
                          discharge::generalDate(rs.field(QStringLiteral("NoticeDate"))));
            // The status is kept on the patient column as item data, and it also picks the row's
            // picture.
            const QString key = rs.field(QStringLiteral("ClearDate")).isNull()
                                    ? QStringLiteral("open")
                                    : QStringLiteral("clear");
            item->setData(colPatient, Qt::UserRole, key);
            // The same picture on a selected row: the list's highlight must not tint it.
            QIcon icon;
            icon.addPixmap(discharge::statusPicture(key), QIcon::Normal);
            icon.addPixmap(discharge::statusPicture(key), QIcon::Selected);
            item->setIcon(colPatient, icon);
        }
    });
    // Each column as wide as the window gives it, wider where a heading or value needs more.
    for (int column = 0; column < list.columnCount(); ++column) {
        list.resizeColumnToContents(column);
        // kColumns[column] is valid only because the column count was set from kColumns above. A
        // column stays at its kColumns floor (for Patient, kit::tw(3000)) unless its heading or
        // values need more.
        list.setColumnWidth(column,
                            std::max(list.columnWidth(column), kit::tw(kColumns[column].twips)));
    }
    // The first notice is selected, so Select works without a click.
    if (list.topLevelItemCount() > 0) {
        list.setCurrentItem(list.topLevelItem(0));
        list.topLevelItem(0)->setSelected(true);
    }
    // The legend shows the same two pictures the rows use.
    ui->imgClear->setPixmap(discharge::statusPicture(QStringLiteral("clear")));
    ui->imgOpen->setPixmap(discharge::statusPicture(QStringLiteral("open")));
}

bool frmDischargeNotice::CheckPending(const QString& id) const {
    const db::Recordset rs = mdlMain::SessionComponent->SQLConnection().call(
        QStringLiteral("Inventory..Pharma_CheckWithPending"),
        {id.trimmed(), discharge::kDepartment});
    // An empty result counts as nothing pending, and so does a Total of zero.
    return rs.recordCount() > 0 && rs.field(QStringLiteral("Total")).toDouble() > 0;
}

void frmDischargeNotice::cmdSelect_Click() {
    const QList<QTreeWidgetItem*> selected = ui->lvwRequest->selectedItems();
    // With no row selected, the earlier IDNum_ and Valid_ stay as they were.
    if (selected.isEmpty())
        return;
    IDNum_ = selected.first()->text(colAdmission);
    // IDNum_ is set before the check, but Valid_ turns true only after a check that finds nothing
    // pending. A pending admission or a failing check leaves the window open with Valid_ false.
    Valid_ = false;
    kit::runGuarded([this] {
        if (CheckPending(IDNum_)) {
            discharge::ShowWithPending();
            return;
        }
        Valid_ = true;
        accept();
    });
}

void frmDischargeNotice::cmdPrint_Click() {
    door::ReportInputs inputs;
    // The report gets today's date at midnight, taken from the platform clock.
    inputs.ReportDate = platform::clock::now().date().startOfDay();
    door::ShowReport(17, inputs, this);
}

void frmDischargeNotice::cmdClose_Click() {
    IDNum_.clear();
    Valid_ = false;
    // This calls the base class directly, because reject() itself calls this method.
    QDialog::reject();
}

void frmDischargeNotice::reject() {
    cmdClose_Click();
}

void frmDischargeNotice::done(int result) {
    // The board's notice check runs again once the list is gone.
    if (!closed_) {
        // closed_ makes the notices resume only once, even if done runs more than once.
        closed_ = true;
        mdlMain::ResumeDischargeNotices(false);
    }
    QDialog::done(result);
}

door::DischargeChoice door::ShowDischargeNotice(QWidget* parent) {
    frmDischargeNotice window(parent);
    platform::showModal(window);
    // window still exists here after the modal run, so its results can be read before it is
    // destroyed.
    return {window.Valid(), window.IDNum()};
}
