/*
 * Shows a modal picker over the regulated items of the stock location held in the shared State. On
 * first show, Form_Load copies the saved search text into the box and runs the search. Search and
 * Enter run it again and fill the grid straight from the recordset. Select or a double-click puts
 * the row's code and its name with description into chosen_ and accepts; with no usable row
 * nothing is chosen. State lives in a function-local static that mdlMain can clear through the
 * registered resetState.
 */
#include "reports/frmItemSearch.h"

#include "core/Conversions.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/db/Connection.h"
#include "platform/db/Like.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

namespace {

// Registers resetState during static initialisation so that mdlMain can return the inputs to their
// empty values; the bool only forces the call.
const bool frmItemSearchResetRegistered = mdlMain::registerStateReset(&frmItemSearch::resetState);

// A twip value. Pixel sizes below convert it with kit::tw, while setColWidth is given the same
// value unconverted.
constexpr int kNameWidth = 3345; // twips, the name and the description columns

} // namespace

frmItemSearch::State& frmItemSearch::state() {
    static State s;
    return s;
}

void frmItemSearch::resetState() {
    state() = State();
}

frmItemSearch::frmItemSearch(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmItemSearch"));
    setWindowTitle(QStringLiteral("Item Search"));
    txtItemCode = new QLineEdit(this);
    txtItemCode->setObjectName(QStringLiteral("txtItemCode"));
    cmdSearch = new QPushButton(QStringLiteral("Search"), this);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setAutoDefault(false);
    fgItems = new platform::FlexGrid(this);
    fgItems->setObjectName(QStringLiteral("fgItems"));
    fgItems->setFixedCols(0);
    fgItems->setSelectionMode(QAbstractItemView::SingleSelection);
    fgItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdSELECT = new QPushButton(QStringLiteral("Select"), this);
    cmdSELECT->setObjectName(QStringLiteral("cmdSELECT"));
    cmdSELECT->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(txtItemCode, 0, 0);
    layout->addWidget(cmdSearch, 0, 1);
    layout->addWidget(fgItems, 1, 0, 1, 2);
    layout->addWidget(cmdSELECT, 2, 1);
    // The code, the name and the description side by side, also beside the scroll bar of a long
    // list: the description (the strength) is what tells two items of one name apart.
    const int columns = fgItems->horizontalHeader()->defaultSectionSize() + 2 * kit::tw(kNameWidth);
    const int scrollBar =
        fgItems->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, fgItems);
    // The grid is at least 8400 twips wide, or wider when the code column, both name columns, the
    // scroll bar and both frame edges need more room.
    fgItems->setMinimumSize(
        std::max(kit::tw(8400), columns + scrollBar + 2 * fgItems->frameWidth()), kit::tw(4200));
    // Called after the grid's minimum is set, so the dialog is fixed at a size that fits it.
    setFixedSize(sizeHint());

    connect(cmdSearch, &QPushButton::clicked, this, kit::guarded([this] { cmdSearch_Click(); }));
    connect(txtItemCode, &QLineEdit::returnPressed, this,
            kit::guarded([this] { cmdSearch_Click(); }));
    connect(cmdSELECT, &QPushButton::clicked, this, [this] { cmdSELECT_Click(); });
    connect(fgItems, &QTableWidget::cellDoubleClicked, this, [this] { cmdSELECT_Click(); });

    // The first search runs inside kit::runGuarded, as the button and Enter handlers run inside
    // kit::guarded.
    kit::loadOnFirstShow(*this, kit::Placement::CentreOnOwner,
                         [this] { kit::runGuarded([this] { Form_Load(); }); });
}

void frmItemSearch::Form_Load() {
    txtItemCode->setText(state().strITEMCODE);
    cmdSearch_Click();
}

// The regulated items of the location: every one, those whose name holds the text, or the one
// whose code is the number typed. The values are bound after the query the database gave.
void frmItemSearch::cmdSearch_Click() {
    const QString text = txtItemCode->text().trimmed();
    QString sql = mdlMain::GetPDEAItemFilter(state().LocID);
    QVariantList params;
    // Three cases: an empty box lists every item; non-numeric text matches names containing it; a
    // number matches only that item id, so "12" finds item 12 and not names containing "12".
    if (text.isEmpty()) {
        sql += QStringLiteral(" order by b.itemname ");
    } else if (!conv::isNumeric(text)) {
        // The clause names '!' as its escape character, so the pattern from db::likeContaining is
        // read with that escape.
        sql += QStringLiteral(" and upper(b.itemname) like upper(?) escape '!' "
                              "order by b.itemname ");
        params << db::likeContaining(text);
    } else {
        sql += QStringLiteral("  and b.itemid = ? order by b.itemname ");
        params << text;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        db::Recordset items = mdlMain::sessionConnection().open(sql, params);
        // Even with no rows, the grid keeps a header row, one blank row and at least three
        // columns. The widths below can then be set, and cmdSELECT_Click finds an empty code.
        if (items.recordCount() == 0) {
            fgItems->Clear();
            fgItems->setRows(2);
            fgItems->setCols(std::max(fgItems->Cols(), 3));
        } else {
            fgItems->setDataSource(items);
            // Row 0 is the header, so row 1 is the first item.
            fgItems->setCurrentCell(1, 0);
        }
        fgItems->setColWidth(1, kNameWidth);
        fgItems->setColWidth(2, kNameWidth);
    } catch (...) {
        // The cursor is restored before the error is rethrown, so a failed query does not leave
        // the wait cursor on.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void frmItemSearch::cmdSELECT_Click() {
    const int row = fgItems->Row();
    // Rejects the header row and the blank row left by an empty search.
    if (row < 1 || fgItems->TextMatrix(row, 0).isEmpty())
        return;
    chosen_ = Choice{fgItems->TextMatrix(row, 1) + QLatin1Char(' ') + fgItems->TextMatrix(row, 2),
                     fgItems->TextMatrix(row, 0)};
    accept();
}
