/*
 * Looks items up in the inventory master and the hospital table through the session connection,
 * and offers grid helpers for the current-cell highlight, column sums and duplicate checks. A
 * lookup that finds no row gives a default: the scanned text itself, false, true for the
 * duplicate-barcode procedure, or 0 for a rate.
 */
#include "core/ItemHelpers.h"

#include "core/Conversions.h"
#include "core/GridCells.h"
#include "core/SharedDb.h"

#include "platform/db/Connection.h"

#include <QTableWidget>

namespace mdlMain {

QString GetItemIDByBarcode(const QString& scanned) {
    if (scanned.isEmpty())
        return {};
    const db::Recordset rs = sessionConnection().open(
        QStringLiteral("Select ItemID from inventory..tbInvMaster Where Barcode = ?"), {scanned});
    return rs.recordCount() == 0 ? scanned : rs.text(QStringLiteral("ItemID"));
}

bool HasBarcode(const QString& itemCode) {
    const db::Recordset rs = sessionConnection().open(
        QStringLiteral("Select BarCode from inventory..tbInvMaster Where ItemID = ?"), {itemCode});
    return rs.recordCount() > 0 && !rs.text(QStringLiteral("Barcode")).isEmpty();
}

bool IsDuplicateBarcode(const QString& itemCode, const QString& itemText) {
    const db::Recordset rs =
        sessionConnection().call(QStringLiteral("inventory..sp_Pharma_DuplicateBarcode"),
                                 {itemCode.trimmed(), itemText.trimmed()});
    // A procedure that returns no row is taken as true, so the label is printed once per unit.
    if (rs.recordCount() == 0)
        return true;
    // A Duplicate value that is neither a number, the word True or False, nor numeric text raises
    // "Type mismatch" from toFlag.
    return conv::toFlag(rs.field(QStringLiteral("Duplicate")));
}

bool IsSeniorDiscounted(const QString& itemCode) {
    const db::Recordset rs = sessionConnection().open(
        QStringLiteral("Select IsSeniorDiscounted From Inventory..tbInvMaster where ItemId = ?"),
        {itemCode});
    return rs.recordCount() > 0 && conv::toFlag(rs.field(QStringLiteral("isSeniorDiscounted")));
}

double GetSeniorDiscount(qint32 kind) {
    return passOnFailure(QStringLiteral("mdlMain.GetSeniorDiscount"), [&] {
        QString column;
        switch (kind) {
        case 1:
            column = QStringLiteral("SeniorDiscount");
            break;
        case 2:
            column = QStringLiteral("CashEmployeeDiscount");
            break;
        case 3:
            column = QStringLiteral("CashEmployeeDiscount2");
            break;
        default:
            // Any kind outside 1 to 3 throws error 5 before a query is run.
            throw platform::AppError(5, QStringLiteral("Invalid procedure call or argument"));
        }
        const db::Recordset rs = sessionConnection().open(
            QStringLiteral("Select coalesce(%1,0) AS Discount from PATIENT_DATA..tbHospitalInfo")
                .arg(column));
        return rs.recordCount() == 0 ? 0.0 : rs.field(QStringLiteral("Discount")).toDouble();
    });
}

void SetGridCellHighlight(QTableWidget& grid, bool highlighted) {
    if (grid.rowCount() < 1)
        return;
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    if (row < 0 || column < 0)
        return;
    QTableWidgetItem* item = grid.item(row, column);
    // A cell without an item gets an empty one, so an empty cell can still be marked.
    if (!item) {
        item = new QTableWidgetItem();
        grid.setItem(row, column, item);
    }
    const QPalette& palette = grid.palette();
    item->setBackground(palette.color(highlighted ? QPalette::ToolTipBase : QPalette::Base));
    // The foreground is set back to the palette's text colour on both marking and unmarking, so
    // the text stays readable against either background.
    item->setForeground(palette.color(QPalette::Text));
}

platform::Money SumGridColumn(const QTableWidget& grid, qint16 column, int firstRow) {
    platform::Money sum;
    // Cells that Money::parse cannot read are skipped: cells "12.50", "", "abc" and "3" sum to
    // 15.50.
    for (int row = firstRow; row < grid.rowCount(); ++row)
        if (const auto amount = platform::Money::parse(grid::cellText(grid, row, column)))
            sum += *amount;
    return sum;
}

bool IsDuplicateGridEntry(const QTableWidget& grid, qint16 column, const QString& text,
                          qint16 firstRow) {
    const QString wanted = text.trimmed();
    for (int row = firstRow; row < grid.rowCount(); ++row) {
        // The row being edited is skipped so it does not match itself. With no current row (-1),
        // every row is compared.
        if (row == grid.currentRow())
            continue;
        if (grid::cellText(grid, row, column).trimmed() == wanted)
            return true;
    }
    return false;
}

} // namespace mdlMain
