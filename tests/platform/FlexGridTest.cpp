// The text grid filled from a recordset and changed in bulk: the cells, their alignment and the
// headings the view shows must be what filling cell by cell gives.

#include "platform/widgets/FlexGrid.h"
#include "platform/db/Recordset.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
using platform::FlexGrid;

db::Recordset lines(int count) {
    QVector<QVector<QVariant>> rows;
    const QVariant values[] = {
        QVariant(2.0),  QVariant(20.5), QVariant(-0.0),      QVariant(1e15),
        QVariant(-3.0), QVariant(),     QVariant(0.1 + 0.2), QVariant(QStringLiteral("ABC"))};
    for (int n = 0; n < count; ++n)
        rows.append({values[n % 8], QStringLiteral("L%1").arg(n)});
    return db::Recordset({QStringLiteral("Value"), QStringLiteral("Name")}, rows);
}

TEST(FlexGridTest, DataSourceShowsEveryValueAlignedAsItsHeading) {
    FlexGrid grid;
    grid.setFixedCols(1);
    grid.setFormatString(QStringLiteral("|>Value|<Name"));
    grid.setDataSource(lines(8));
    ASSERT_EQ(grid.Rows(), 9);
    const QString shown[] = {QStringLiteral("2"),     QStringLiteral("20.5"), QStringLiteral("0"),
                             QStringLiteral("1e+15"), QStringLiteral("-3"),   QString(),
                             QStringLiteral("0.3"),   QStringLiteral("ABC")};
    for (int row = 1; row <= 8; ++row) {
        EXPECT_EQ(grid.TextMatrix(row, 1), shown[row - 1]) << row;
        EXPECT_EQ(Qt::Alignment(grid.item(row, 1)->textAlignment()) & Qt::AlignHorizontal_Mask,
                  Qt::AlignRight)
            << row;
        EXPECT_EQ(grid.TextMatrix(row, 2), QStringLiteral("L%1").arg(row - 1));
    }
    // The field names replace the headings, which the view's header shows.
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), QStringLiteral("Value"));

    // A shorter refill leaves nothing of the longer one.
    grid.setDataSource(lines(2));
    ASSERT_EQ(grid.Rows(), 3);
    EXPECT_EQ(grid.TextMatrix(2, 1), QStringLiteral("20.5"));
}

TEST(FlexGridTest, BulkChangeTellsTheViewOnceAndKeepsHeadingsInStep) {
    FlexGrid grid;
    grid.setFixedCols(1);
    grid.setRows(4);
    grid.setCols(3);
    QSignalSpy changes(grid.model(), &QAbstractItemModel::dataChanged);
    {
        const FlexGrid::BulkChange bulk(grid);
        for (int row = 0; row < 4; ++row)
            grid.setTextMatrix(row, 0, QStringLiteral("R%1").arg(row));
        grid.setTextMatrix(0, 2, QStringLiteral("Heading"));
        EXPECT_EQ(changes.count(), 0);
    }
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(grid.verticalHeaderItem(3)->text(), QStringLiteral("R3"));
    EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), QStringLiteral("Heading"));

    // Emptying is one change too, and the headings empty with the cells.
    changes.clear();
    grid.Clear();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(grid.verticalHeaderItem(3)->text().isEmpty());
    EXPECT_TRUE(grid.horizontalHeaderItem(2)->text().isEmpty());
}

} // namespace

namespace {

// Columns sized to their contents after the grid had drawn one of them out to its right edge:
// every column keeps its contents' width, none is left without one.
TEST(FlexGridTest, ColumnsSizedToContentsAfterTheEdgeWasDrawnAllShow) {
    FlexGrid grid;
    grid.resize(900, 200);
    grid.show();
    QStringList names;
    QVector<QVariant> row;
    for (int field = 1; field <= 13; ++field) {
        names << QStringLiteral("Field%1").arg(field);
        row << QStringLiteral("value %1").arg(field);
    }
    for (int pass = 0; pass < 2; ++pass) {
        grid.setDataSource(db::Recordset(names, {row, row}));
        grid.resizeColumnsToContents();
        for (int col = 1; col < grid.Cols(); ++col) {
            EXPECT_FALSE(grid.isColumnHidden(col)) << col;
            EXPECT_GE(grid.columnWidth(col), grid.horizontalHeader()->sectionSizeHint(col))
                << "pass " << pass << ", column " << col;
        }
    }
}

} // namespace
