// The ward-request window as the pharmacist sees it, with a demo patient's requests, rendered
// offscreen to a PNG to look at (PHARMACY_SCREENSHOTS keeps the pictures).

#include "frmCommEntryTest.h"

#include "platform/db/Recordset.h"
#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QImage>

using namespace commentrytest;

namespace {

// The demo's admitted patient with the most pending requests from one station, whose bill is
// open and who may be charged.
TEST_F(CommEntryTest, DemoPatientsRequests) {
    const db::Recordset pick = folder.query(
        "SELECT r.IdNum, r.StationID, count(*) AS n FROM Station.tbnursecommunicationfile r "
        "JOIN Patient_Data.tbPatient p ON p.IDNum = r.IdNum "
        "WHERE r.RecordStatus = 'P' AND r.PatientType = 'I' AND r.IdNum NOT LIKE '2599%' "
        "AND p.BillingDate IS NULL AND p.CashBasis = 0 "
        "GROUP BY r.IdNum, r.StationID ORDER BY n DESC, r.IdNum LIMIT 1");
    ASSERT_EQ(pick.recordCount(), 1);
    const QString id = pick.text("IdNum");
    const QString station = pick.text("StationID");
    folder.exec("DELETE FROM Patient_Data.tbPatient2 WHERE IdNum = ?", {id});

    frmCommEntry& w = open(id, station);
    ASSERT_GE(grid().Rows() - 1, 2);
    // Some work on the lines: an issued quantity, and a delayed line.
    commit(1, "2");
    entry().SetCurrentCell(grid().Rows() - 1, Col::colIssued);
    messages.expect("Are you sure to delay the request?", platform::vbYes);
    w.cmdDelayReq_Click();
    entry().SetCurrentCell(1, Col::colIssued);

    const QString path =
        QDir(support::lookingFolderOr(scratch.path())).filePath("frmCommEntry.png");
    ASSERT_TRUE(support::savePng(w, path));
    EXPECT_EQ(support::cutCaptions(w), QStringList());
    const QImage picture(path);
    EXPECT_EQ(picture.size(), w.size());
    EXPECT_EQ(label(7).trimmed(), id);
}

TEST_F(CommEntryTest, SeniorAndGenericLines) {
    frmCommEntry& w = open(kSenior, "MW");
    commit(1, "40");
    entry().SetCurrentCell(1, Col::colDiscount);
    QTest::keyClick(&grid(), Qt::Key_Space);
    entry().SetCurrentCell(2, Col::colIssued);
    support::type("2");
    const QString path =
        QDir(support::lookingFolderOr(scratch.path())).filePath("frmCommEntrySenior.png");
    ASSERT_TRUE(support::savePng(w, path));
    EXPECT_EQ(cell(1, Col::colAmount), "80");

    window.reset();
    frmCommEntry& g = open(kPatient, "ICU");
    entry().SetCurrentCell(3, Col::colIssued);
    ASSERT_TRUE(support::savePng(
        g, QDir(support::lookingFolderOr(scratch.path())).filePath("frmCommEntryICU.png")));
    EXPECT_EQ(cell(3, Col::colLine), "3+");
}

} // namespace
