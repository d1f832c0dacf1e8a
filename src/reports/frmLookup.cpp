/*
 * Runs a modal code lookup over one of the fixed tables in kLookups, chosen by LookupType counting
 * from 1. Pick stores the type and the search text in the shared State and builds the window,
 * whose constructor already runs the query. When that query returns exactly one row, Pick returns
 * its code without showing the window. Otherwise the user searches, and Select, Enter in the grid
 * or a double-click puts the second column's text into mdlMain::gvarLookupResult, which Pick
 * returns; Cancel leaves it empty. The default button follows the focus between the search box and
 * the grid.
 */
#include "reports/frmLookup.h"

#include "core/Conversions.h"
#include "core/DialogArt.h"
#include "core/SharedDb.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/Modal.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Registers resetState during static initialisation so that mdlMain can clear the stored type and
// search text; the bool only forces the call.
const bool frmLookupResetRegistered = mdlMain::registerStateReset(&frmLookup::resetState);

// One lookup: the statement is the base, then one filter, then the tail. Values are bound: the
// numeric filter takes the code, the other filter the name's beginning.
struct Lookup {
    const char* caption;
    // For the purpose and Generic lookups the base already holds a WHERE, which is why their
    // filters begin with AND.
    const char* base;
    const char* byCode; // nullptr: always the name filter
    bool codeIsText;    // the code column holds text (compared as text, not as a number)
    const char* byName;
    const char* tail;
    // The column whose value replaces the search string when exactly one row is found.
    const char* codeColumn;
};

// LookupType is the index into this table plus one, so type 2 is Terms of Payment, which clsTerms
// asks for. Inserting an entry before another renumbers every entry after it.
const Lookup kLookups[] = {
    {"Supplier",
     "SELECT DISTINCT SupplierName AS \"Supplier\", SupplierID AS \"Code\" "
     "FROM Inventory.tbInvSupplier",
     " WHERE SupplierID = ?", true, " WHERE upper(SupplierName) LIKE ? ESCAPE '!'",
     " AND (NOT Status = 'I' OR Status IS NULL) ORDER BY \"Supplier\", \"Code\"", "Code"},
    {"Terms of Payment",
     "SELECT DISTINCT Terms AS \"Terms of Payment\", TermsID AS \"Code\" FROM Inventory.tbInvTerms",
     " WHERE TermsID = ?", false, " WHERE upper(Terms) LIKE ? ESCAPE '!'",
     " AND (NOT Status = 'I' OR Status IS NULL) ORDER BY \"Terms of Payment\", \"Code\"", "Code"},
    {"Unit of Measure",
     "SELECT UnitOfMeasure AS \"Unit of Measure\", UnitOfMeasureID AS \"Code\" "
     "FROM Inventory.tbinvUnitOfMeasure",
     " WHERE UnitOfMeasureID = ?", false, " WHERE upper(UnitOfMeasure) LIKE ? ESCAPE '!'",
     " AND (NOT Status = 'I' OR Status IS NULL) ORDER BY UnitOfMeasure, UnitOfMeasureID", "Code"},
    {"Group Type",
     "SELECT GroupDescription AS \"Group Description\", GroupCode AS \"Code\" "
     "FROM Inventory.tbinvGroupType",
     " WHERE GroupCode = ?", false, " WHERE upper(GroupDescription) LIKE ? ESCAPE '!'",
     " AND (NOT Status = 'I' OR Status IS NULL) ORDER BY GroupDescription, GroupCode", "Code"},
    {"Card Type",
     "SELECT CardTypeName AS \"Card Type\", CardTypeID AS \"CardTypeID\" "
     "FROM Inventory.tbPharmaCardType",
     " WHERE CardTypeID = ?", false, " WHERE upper(CardTypeName) LIKE ? ESCAPE '!'",
     " AND (NOT Status = 'I' OR Status IS NULL) ORDER BY CardTypeName, CardTypeID", "CardTypeID"},
    {"Justification / Reason",
     "SELECT DISTINCT coalesce(Purpose, '') AS \"Code\", Purpose AS \"PurposeID\" "
     "FROM Inventory.tbInvRivHeader WHERE coalesce(Purpose, '') <> ''",
     nullptr, false, " AND upper(Purpose) LIKE ? ESCAPE '!'", " ORDER BY \"Code\"", "Code"},
    {"Lot Number",
     "SELECT DISTINCT B.ItemName AS \"ItemName\", A.LotNumber AS \"Code\" "
     "FROM Inventory.tbinvrrdetails A LEFT OUTER JOIN Inventory.tbInvMaster B "
     "ON A.ItemID = B.ItemID",
     nullptr, false, " WHERE upper(A.LotNumber) LIKE ? ESCAPE '!'",
     " ORDER BY \"Code\", \"ItemName\"", "Code"},
    {"Adjustment Justification / Reason",
     "SELECT DISTINCT coalesce(Purpose, '') AS \"Code\", Purpose AS \"PurposeID\" "
     "FROM Inventory.tbInvAdjustment WHERE coalesce(Purpose, '') <> ''",
     nullptr, false, " AND upper(Purpose) LIKE ? ESCAPE '!'", " ORDER BY \"Code\"", "Code"},
    {"Generic",
     "SELECT GenericName AS \"GenericName\", GenericID AS \"Code\", Status AS \"Status\" "
     "FROM Inventory.tbForGeneric WHERE Status = '0'",
     " AND GenericID = ?", false, " AND upper(GenericName) LIKE ? ESCAPE '!'",
     " ORDER BY GenericName, GenericID", "Code"},
};

const Lookup* lookupOf(qint16 type) {
    // Types outside 1 to the table's size, 0 and negatives included, give nullptr, which
    // LoadLookupList reports as an error.
    return type >= 1 && type <= qint16(std::size(kLookups)) ? &kLookups[type - 1] : nullptr;
}

// A name's beginning as a LIKE pattern in which '%' and '_' stand for themselves.
QString prefixPattern(const QString& text) {
    QString pattern = text;
    // '!' is doubled first, so the escapes added next are not doubled again. For example "10%_A"
    // becomes "10!%!_A%".
    pattern.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return pattern + QLatin1Char('%');
}

// A numeric code compared with a whole-number column. Only a plain whole number can equal one:
// a fraction or a text with thousands separators finds no row.
QVariant wholeCode(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // "12" binds 12, while "12.5" binds a null value that equals no row.
    if (!ok || value != double(qint64(value)))
        return QVariant();
    return qint64(value);
}

} // namespace

frmLookup::State& frmLookup::state() {
    // One instance for the whole program: the type and text stay from one lookup to the next until
    // resetState clears them.
    static State s;
    return s;
}

void frmLookup::resetState() {
    state() = State();
}

QString frmLookup::captionFor(qint16 type) {
    const Lookup* lookup = lookupOf(type);
    return lookup ? QString::fromLatin1(lookup->caption) : QString();
}

QString frmLookup::Pick(qint16 type, const QString& text, QWidget* parent) {
    // Both are stored before the window is built, because the constructor's Form_Load reads them.
    setSearchString(text);
    setLookupType(type);
    frmLookup window(parent);
    if (window.blnExactMatch)
        mdlMain::gvarLookupResult = SearchString();
    else
        platform::showModal(window);
    return mdlMain::gvarLookupResult.toString();
}

frmLookup::frmLookup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLookup"));
    // CustomizeWindowHint limits the frame to the hints listed: a title, a system menu and a close
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setSizeGripEnabled(true);
    resize(kit::tw(7200), kit::tw(5400));

    Label1 = new QLabel(QStringLiteral("Search"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont italic = Label1->font();
    italic.setItalic(true);
    Label1->setFont(italic);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    QFont bold = txtSearch->font();
    bold.setBold(true);
    txtSearch->setFont(bold);
    kit::upperCaseAsTyped(*txtSearch);
    cmdSearch = new QPushButton(this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setToolTip(QStringLiteral("Search"));
    cmdSearch->setIcon(QIcon(dialogart::buttonPicture(
        QSize(22, 22), QString(), dialogart::Glyph::Search, QColor(0x2e, 0x84, 0xb8), false)));
    cmdSearch->setIconSize(QSize(22, 22));
    cmdSearch->setFixedSize(kit::tw(540), kit::tw(390));
    grdLookup = new QTableWidget(this);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    grdLookup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLookup->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLookup->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLookup->verticalHeader()->setDefaultSectionSize(kit::tw(285));
    grdLookup->horizontalHeader()->setStretchLastSection(true);
    cmdOptions_1 = new QPushButton(QStringLiteral("&Select"), this);
    cmdOptions_1->setObjectName(QStringLiteral("cmdOptions_1"));
    cmdOptions_0 = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdOptions_0->setObjectName(QStringLiteral("cmdOptions_0"));
    // The default button follows the focus (below), never the button that has it.
    for (QPushButton* b : {cmdSearch, cmdOptions_0, cmdOptions_1})
        b->setAutoDefault(false);
    // Select starts as the default button; eventFilter hands the default to Search while the box
    // has focus.
    cmdOptions_1->setDefault(true);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(Label1);
    searchRow->addWidget(txtSearch, 1);
    searchRow->addWidget(cmdSearch);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOptions_1);
    buttons->addWidget(cmdOptions_0);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(grdLookup, 1);
    layout->addLayout(buttons);

    txtSearch->installEventFilter(this);
    grdLookup->installEventFilter(this);
    connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdOptions_1, &QPushButton::clicked, this, [this] { cmdOptions_Click(1); });
    connect(cmdOptions_0, &QPushButton::clicked, this, [this] { cmdOptions_Click(0); });
    connect(grdLookup, &QTableWidget::doubleClicked, this, [this] { cmdOptions_Click(1); });

    // The query runs before the window is shown, so Pick can test blnExactMatch straight after
    // construction.
    Form_Load();
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnScreen, [this] { txtSearch->setFocus(); });
}

frmLookup::~frmLookup() = default;

void frmLookup::Form_Load() {
    // gvarLookupResult is global, so it is cleared here; the result of an earlier lookup cannot
    // come back from this one.
    blnExactMatch = false;
    mdlMain::gvarLookupResult = QString();
    setWindowTitle(captionFor(state().LookupType));
    txtSearch->setText(SearchString());
    LoadLookupList(SearchString());
}

bool frmLookup::LoadLookupList(const QString& text) {
    bool found = false;
    try {
        const Lookup* lookup = lookupOf(state().LookupType);
        result_ = db::Recordset();
        if (!lookup)
            throw platform::AppError(platform::AppError::kDatabaseError,
                                     QStringLiteral("No lookup is defined for this type."),
                                     QStringLiteral("frmLookup.LoadLookupList"));
        // The key is trimmed and uppercased, and the name filters compare it with upper() of the
        // column, so the match ignores case.
        const QString key = text.trimmed().toUpper();
        QString sql = QString::fromLatin1(lookup->base);
        QVariantList params;
        // Numeric text uses the code filter when the lookup has one: "15" on Terms finds TermsID
        // 15, not names starting with "15". Lookups without one treat a number as a name's
        // beginning.
        if (lookup->byCode && conv::isNumeric(text)) {
            sql += QString::fromLatin1(lookup->byCode);
            // Supplier codes are bound as text; every other code goes through wholeCode.
            params << (lookup->codeIsText ? QVariant(key) : wholeCode(key));
        } else {
            sql += QString::fromLatin1(lookup->byName);
            params << prefixPattern(key);
        }
        sql += QString::fromLatin1(lookup->tail);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            result_ = mdlMain::sessionConnection().open(sql, params);
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        found = result_.recordCount() > 0;
        grdLookup->setEnabled(found);
        cmdOptions_1->setEnabled(found);
        // One row: the flag is set and the search string becomes that row's code. Only Pick reads
        // the flag, so a single match in a later search in the open window does not close it.
        if (result_.recordCount() == 1) {
            blnExactMatch = true;
            setSearchString(
                result_.value(0, result_.fieldIndex(QLatin1String(lookup->codeColumn))).toString());
        }
        bindGrid();
    } catch (const platform::AppError& e) {
        // On a failure, result_ has already been emptied and bindGrid is not reached. The grid
        // keeps its old rows but is disabled with Select unless rows were found, and the message
        // is shown instead of thrown.
        if (!found) {
            grdLookup->setEnabled(false);
            cmdOptions_1->setEnabled(false);
        }
        platform::MsgBox(e.description());
    }
    return found;
}

// The grid shows the rows under the statement's column names, the first column 5000 twips wide.
void frmLookup::bindGrid() {
    // clear() drops the items and the header labels; counts and labels are then taken from the
    // recordset.
    grdLookup->clear();
    grdLookup->setColumnCount(result_.fieldCount());
    grdLookup->setRowCount(result_.recordCount());
    grdLookup->setHorizontalHeaderLabels(result_.fieldNames());
    for (int r = 0; r < result_.recordCount(); ++r)
        for (int c = 0; c < result_.fieldCount(); ++c)
            grdLookup->setItem(r, c, new QTableWidgetItem(result_.value(r, c).toString()));
    if (result_.fieldCount() > 0)
        grdLookup->setColumnWidth(0, kit::tw(5000));
    if (result_.recordCount() > 0)
        grdLookup->setCurrentCell(0, 0);
}

void frmLookup::cmdSearch_Click() {
    // With rows, focus moves to the grid and Select becomes the default, so Enter picks the
    // current row; with none it returns to the box.
    if (LoadLookupList(txtSearch->text()))
        grdLookup->setFocus();
    else
        txtSearch->setFocus();
}

void frmLookup::cmdOptions_Click(int Index) {
    if (Index == 0) {
        reject();
        return;
    }
    const int row = grdLookup->currentRow();
    // Nothing happens when no row is current, when there are fewer than two columns, or when
    // Select is disabled because the last search found nothing or failed.
    if (row < 0 || grdLookup->columnCount() < 2 || !cmdOptions_1->isEnabled())
        return;
    grdLookup->setCurrentCell(row, 1);
    // The second column is returned: the code for most lookups, the Purpose column for the purpose
    // lookups and the lot number for Lot Number.
    mdlMain::gvarLookupResult = grdLookup->item(row, 1)->text();
    accept();
}

void frmLookup::grdLookup_KeyUp(int key) {
    // Backspace trims the text and removes its last character: "ABC " becomes "AB", and " AB"
    // becomes " ". Focus stays in the grid.
    if (key == Qt::Key_Backspace) {
        const QString trimmed = txtSearch->text().trimmed();
        if (!trimmed.isEmpty())
            txtSearch->setText(txtSearch->text().left(trimmed.size() - 1));
        return;
    }
    // A letter moves focus to the box and replaces the search with that letter; Qt's codes for A
    // to Z equal the uppercase letters' code points.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        txtSearch->setFocus();
        txtSearch->setText(QString(QChar(key)));
        txtSearch->setCursorPosition(1);
    }
}

void frmLookup::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Each time the window becomes active again, for example after a message box, focus returns to
    // the search box.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        txtSearch->setFocus();
}

bool frmLookup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSearch) {
        if (event->type() == QEvent::FocusIn) {
            cmdSearch->setDefault(true);
        } else if (event->type() == QEvent::FocusOut) {
            cmdSearch->setDefault(false);
        } else if (event->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(event)->key() == Qt::Key_Down) {
            if (grdLookup->isEnabled())
                grdLookup->setFocus();
            // Down is consumed even when the grid is disabled, so the box never moves its cursor
            // on it.
            return true;
        }
    } else if (watched == grdLookup) {
        if (event->type() == QEvent::FocusIn) {
            cmdOptions_1->setDefault(true);
        } else if (event->type() == QEvent::FocusOut) {
            cmdOptions_1->setDefault(false);
        } else if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Acts on each key once, ignoring repeats and keys held with Ctrl or Alt.
            if (!key->isAutoRepeat() &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
                grdLookup_KeyUp(key->key());
        }
    }
    // Every event except Down in the box still reaches the widget after the handling above.
    return QDialog::eventFilter(watched, event);
}
