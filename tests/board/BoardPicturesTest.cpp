// The board as the pharmacist sees it, list by list: every heading and every value of a shown
// column fits its column. The pictures go where PHARMACY_SCREENSHOTS says, to look at them.

#include "CashAssessmentTest.h"

#include "support/CutText.h"

#include <QHeaderView>

namespace boardtest {
namespace {

class BoardPicturesTest : public CashAssessmentTest {
protected:
    // The room one column needs for its heading and for the values of its shown lines.
    static int widthNeeded(QTableView& grid, int column) {
        const int heading = grid.horizontalHeader()->sectionSizeHint(column);
        const int values = static_cast<QAbstractItemView&>(grid).sizeHintForColumn(column);
        return std::max(heading, values);
    }

    // Shows the list of a node on a board of the size of a small screen, keeps its picture and
    // checks that no shown column cuts its heading or a value.
    void expectListFits(const QString& key, const QString& picture) {
        clickNode(key);
        ASSERT_TRUE(grid()->isEnabled()) << "empty list under " << key.toStdString();
        EXPECT_TRUE(support::keepPicture(*board, picture));
        EXPECT_EQ(support::cutCaptions(*board), QStringList()) << picture.toStdString();
        for (int c = 0; c < grid()->model()->columnCount(); ++c) {
            if (grid()->isColumnHidden(c) || grid()->columnWidth(c) == 0)
                continue;
            EXPECT_GE(grid()->columnWidth(c), widthNeeded(*grid(), c))
                << picture.toStdString() << ": column " << c << " \""
                << grid()->model()->headerData(c, Qt::Horizontal).toString().toStdString() << "\"";
        }
    }
};

TEST_F(BoardPicturesTest, EveryListShowsItsHeadingsAndValuesUncut) {
    addAssessment("PH777001", "CASH", "SANTOS-VILLANUEVA, MARIA CRISTINA", Stage::Paid, 0,
                  {{"1001", "AMOXICILLIN 500MG CAPSULE", 21, 189.0}}, "OPD");
    addAssessment("PH777002", "CASH", "DELA CRUZ, JUAN PABLO", Stage::Unpaid, 0,
                  {{"1001", "PARACETAMOL 500MG TABLET", 10, 25.5}});
    addAssessment("PH777003", "CASH", "REYES, ANA", Stage::Revoked, 0,
                  {{"1001", "CETIRIZINE 10MG TABLET", 5, 60.0}});
    start();
    board->setWindowState(Qt::WindowNoState);
    board->resize(1366, 738);
    board->show();

    expectListFits("_1.1", "BoardInPatients");
    // Where the texts fit, the list keeps its own widths (the patient's name: 3000 twips).
    EXPECT_EQ(grid()->columnWidth(2), 200);
    // A prescription mark lengthens the quantity cell, and its column with it.
    board->setListRow(1);
    QTest::keyClick(grid(), Qt::Key_Delete);
    ASSERT_TRUE(board->listText(1, 3).startsWith("(RX)-"));
    EXPECT_GE(grid()->columnWidth(3), widthNeeded(*grid(), 3));
    EXPECT_TRUE(support::keepPicture(*board, "BoardInPatientsMarked"));
    expectListFits("_2.1", "BoardOutPatients");
    expectListFits("_4.1.1", "BoardPaidAssessments");
    expectListFits("_4.2.1", "BoardUnpaidAssessmentsCurrent");
    expectListFits("_4.3.1", "BoardRevokedAssessments");
}

} // namespace
} // namespace boardtest
