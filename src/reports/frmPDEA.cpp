/*
 * Collects the inputs of report 25 in a hand-built dialog and shows the report once they are
 * accepted. Choosing a location sets locationTag_ and clears any drug; a drug is then taken by its
 * numeric id through FindPdeaItem or through frmItemSearch, both ending in takeDrug, which sets
 * the text and drugTag_ together. cmdOK_Click checks the drug and the dates, stores the inputs in
 * handedOver_ and accepts; door::ShowPDEA reads them once the window is gone.
 */
#include "reports/frmPDEA.h"

#include "core/Conversions.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/widgets/DateBox.h"
#include "reports/InputWindows.h"
#include "reports/frmItemSearch.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Used both for the pickers' display and for the dates handed to the report, so the dates go out
// in the form they were shown.
const QString kDateFormat = QStringLiteral("MM/dd/yyyy");
constexpr int kIdLength = 100; // the location id stands in the last 100 characters

QDateEdit* datePicker(QWidget* parent, const QString& name) {
    auto* picker = new platform::DateBox(parent);
    picker->setObjectName(name);
    picker->setDisplayFormat(kDateFormat);
    return picker;
}

QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

frmPDEA::frmPDEA(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPDEA"));
    setWindowTitle(QStringLiteral("PDEA REPORT"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    cboLocation = new QComboBox(this);
    cboLocation->setObjectName(QStringLiteral("cboLocation"));
    txtDRUG = new QLineEdit(this);
    txtDRUG->setObjectName(QStringLiteral("txtDRUG"));
    cmdSearch = new QPushButton(QStringLiteral("..."), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    cmdSearch->setFixedWidth(kit::tw(450));
    dtStartDate = datePicker(this, QStringLiteral("dtStartDate"));
    DTEndDate = datePicker(this, QStringLiteral("DTEndDate"));
    cmdOK = new QPushButton(QStringLiteral("Generate Report"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(caption(QStringLiteral("Location:"), cboLocation, this), 0, 0);
    layout->addWidget(cboLocation, 0, 1, 1, 2);
    layout->addWidget(caption(QStringLiteral("Drug Name/Code:"), txtDRUG, this), 1, 0);
    layout->addWidget(txtDRUG, 1, 1);
    layout->addWidget(cmdSearch, 1, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtStartDate, 1);
    dates->addWidget(new QLabel(QStringLiteral("to"), this));
    dates->addWidget(DTEndDate, 1);
    layout->addLayout(dates, 2, 1, 1, 2);
    layout->addWidget(cmdOK, 3, 1, 1, 2, Qt::AlignRight);
    cboLocation->setMinimumWidth(kit::tw(4200));
    // Fixed to the size the layout asks for, taken after the location box's minimum width is set
    // so that width counts.
    setFixedSize(sizeHint());

    cboLocation->installEventFilter(this);
    // The id follows the box however the choice was made, not only when the focus leaves it: a
    // report never goes out for a location other than the one the box shows.
    connect(cboLocation, &QComboBox::currentIndexChanged, this, [this] { cboLocation_Validate(); });
    // A drug chosen and then edited is no longer that drug: its id goes with the edit.
    connect(txtDRUG, &QLineEdit::textEdited, this, [this] { drugTag_.clear(); });
    connect(txtDRUG, &QLineEdit::returnPressed, this, kit::guarded([this] { cmdSearch_Click(); }));
    connect(cmdSearch, &QPushButton::clicked, this, kit::guarded([this] { cmdSearch_Click(); }));
    connect(cmdOK, &QPushButton::clicked, this, kit::guarded([this] { cmdOK_Click(); }));

    kit::loadOnFirstShow(*this, kit::Placement::CentreOnOwner,
                         [this] { kit::runGuarded([this] { Form_Load(); }); });
}

bool frmPDEA::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboLocation && event->type() == QEvent::FocusOut)
        cboLocation_Validate();
    return QDialog::eventFilter(watched, event);
}

void frmPDEA::Form_Load() {
    inputwindows::startOnToday({dtStartDate, DTEndDate});
    LoadPdeaLocations();
}

void frmPDEA::LoadPdeaLocations() {
    db::Recordset locations =
        mdlMain::sessionConnection().call(QStringLiteral("inventory..sp_Pharma_PdeaLocations"));
    // While the box is rebuilt, no index change reaches cboLocation_Validate; that is why the id
    // is cleared by hand below.
    const QSignalBlocker quiet(cboLocation);
    cboLocation->clear();
    // The box shows the name; the text with the id at its end stays behind it.
    for (locations.moveFirst(); !locations.eof(); locations.moveNext()) {
        const QString text = locations.text(QStringLiteral("Location"));
        // A 130-character text shows its first 30 characters, trimmed; a text of 100 characters or
        // fewer shows whole.
        const QString name = text.size() > kIdLength ? text.left(text.size() - kIdLength) : text;
        cboLocation->addItem(name.trimmed(), text);
    }
    cboLocation->setCurrentIndex(-1);
    locationTag_.clear();
}

void frmPDEA::cboLocation_Validate() {
    const QString text = cboLocation->currentData().toString();
    // No item, or a blank text, gives no id; otherwise the id is the last 100 characters trimmed,
    // so a text ending in 98 spaces and 12 gives 12.
    const QString location = text.trimmed().isEmpty() ? QString() : text.right(kIdLength).trimmed();
    // The same id again, as on a focus-out with no change, keeps the drug already chosen.
    if (location == locationTag_)
        return;
    locationTag_ = location;
    // A drug was chosen among the regulated items of the location before: it goes with it.
    txtDRUG->clear();
    drugTag_.clear();
}

// setText does not emit textEdited, so the id set here is not cleared by the edit handler.
void frmPDEA::takeDrug(const QString& text, const QString& id) {
    txtDRUG->setText(text);
    drugTag_ = id;
}

// The chosen location's filter is narrowed to the one id, which is bound as a parameter; the first
// row by item name is taken.
bool frmPDEA::FindPdeaItem(const QString& itemId) {
    // The id is bound after the query the database gave.
    db::Recordset item = mdlMain::sessionConnection().open(
        mdlMain::GetPDEAItemFilter(locationTag_) + QStringLiteral(" and b.itemid = ? ") +
            QStringLiteral(" order by b.itemname "),
        {itemId});
    if (item.recordCount() == 0)
        return false;
    item.moveFirst();
    takeDrug(item.text(QStringLiteral("ItemName")) + QLatin1Char(' ') +
                 item.text(QStringLiteral("ItemDesc")),
             item.text(QStringLiteral("ItemID")));
    return true;
}

// The location and the typed text reach the search through its shared state, so they are set
// before the window is built; a cancelled search leaves the box and its id as they were.
void frmPDEA::openItemSearch(const QString& text) {
    frmItemSearch::state().LocID = locationTag_;
    frmItemSearch::state().strITEMCODE = text;
    frmItemSearch search(this);
    platform::showModal(search);
    if (const auto& choice = search.chosen())
        takeDrug(choice->text, choice->id);
}

void frmPDEA::cmdSearch_Click() {
    if (locationTag_.isEmpty()) {
        platform::MsgBox(QStringLiteral("Select Location!"), platform::vbInformation);
        cboLocation->setFocus();
        return;
    }
    const QString text = txtDRUG->text().trimmed();
    // A numeric text is tried as an id first; a miss, a name or an empty box opens the item search
    // with that text, e.g. an unknown 123 opens it on 123.
    if (!text.isEmpty() && conv::isNumeric(text)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        bool found = false;
        try {
            found = FindPdeaItem(text);
        } catch (...) {
            // The wait cursor is restored before the error goes on, so it is not left showing.
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        if (found)
            return;
    }
    openItemSearch(text);
}

void frmPDEA::cmdOK_Click() {
    // Only a drug chosen by the lookup or the search goes out, with the name it was chosen under.
    if (txtDRUG->text().trimmed().isEmpty() || drugTag_.isEmpty()) {
        platform::MsgBox(QStringLiteral("No item selected!"), platform::vbExclamation);
        return;
    }
    // An end before the start is refused; a single day, with start equal to end, is allowed.
    if (dtStartDate->date() > DTEndDate->date()) {
        platform::MsgBox(QStringLiteral("Invalid date!"), platform::vbExclamation);
        return;
    }
    door::ReportInputs inputs;
    inputs.StartDate = dtStartDate->date().toString(kDateFormat);
    inputs.EndDate = DTEndDate->date().toString(kDateFormat);
    inputs.ItemID = drugTag_;
    inputs.LocationID = locationTag_;
    inputs.ItemName = txtDRUG->text();
    handedOver_ = inputs;
    accept();
}

void door::ShowPDEA(QWidget* parent) {
    std::optional<ReportInputs> inputs;
    {
        // The window lives in its own scope, so it is destroyed before the report is shown; a
        // window closed without Generate leaves inputs empty and shows nothing.
        frmPDEA window(parent);
        platform::showModal(window);
        inputs = window.handedOver();
    }
    if (inputs)
        ShowReport(25, *inputs, parent);
}
