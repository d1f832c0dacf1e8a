// Reprinting an unpaid assessment's slip from the board: the print lines are written again under
// the stored user key and the slip is printed for the cashier.

#include "CashAssessmentTest.h"

#include <functional>

namespace boardtest {
namespace {

class CashAssessmentReprintTest : public CashAssessmentTest {
protected:
    // Starts the board on today's unpaid assessments with `ref` selected.
    void selectUnpaid(const QString& ref) {
        startPrinting();
        clickNode("_4.2.1");
        // rowOfReference returns 0 for a reference that is not listed, because its search starts
        // at row 1. So this assertion fails before row 0 could be selected.
        const int row = rowOfReference(ref);
        ASSERT_GT(row, 0) << ref.toStdString();
        board->setListRow(row);
    }

    // Reprinting goes through the board's command, as the menu does. A disabled QAction ignores
    // trigger(), so a disabled command would print nothing.
    void reprint() { board->command("mnuReprintAssess")->trigger(); }

    // Each missing piece is reported together with the whole slip text, so one run shows every
    // piece that is absent.
    static void expectAll(const QString& text, const QStringList& pieces) {
        for (const QString& piece : pieces)
            EXPECT_TRUE(text.contains(piece)) << piece.toStdString() << "\n" << text.toStdString();
    }
};

TEST_F(CashAssessmentReprintTest, ReprintWritesTheLinesAgainAndPrintsTheSlipForTheCashier) {
    // addAssessment numbers the items 10001 and 10002 in order. The slip total is 50 + 1850 =
    // 1,900.00, and the stored unit price of the first line is 50 / 20 = 2.5.
    addAssessment(
        "PH90020", "CASH", "REYES, JUAN D.", Stage::Unpaid, 0,
        {{"1004", "PARACETAMOL 500 mg tablet", 20, 50}, {"1004", "CEFTRIAXONE 1 g vial", 2, 1850}});
    // Lines of an earlier print of the same slip go first.
    folder->addRow("Inventory.tbPharmaChargePrint", {{"UserID", "1004"},
                                                     {"RefNum", "PH90020"},
                                                     {"IdNum", "CASH"},
                                                     {"Description", "STALE LINE"},
                                                     {"Quantity", 1},
                                                     {"Amount", 1}});
    // The stale row was added before the reprint. Its absence from printLines and from the slip
    // below shows that the earlier lines for this reference are replaced, not added to.
    selectUnpaid("PH90020");
    // trigger() would do nothing on a disabled command, so reprint() would print nothing.
    ASSERT_TRUE(board->command("mnuReprintAssess")->isEnabled());
    EXPECT_TRUE(support::keepPicture(*board, "BoardUnpaidAssessments"));

    reprint();

    // The lines as the assessment window printed them: code, description, generic.
    EXPECT_EQ(printLines("PH90020"),
              (QStringList{"1004|PH90020|10001 - PARACETAMOL 500 mg tablet PARACETAMOL|20|50",
                           "1004|PH90020|10002 - CEFTRIAXONE 1 g vial MORPHINE SULFATE|2|1850"}));
    // One reprint makes exactly one slip, so lastText reads that slip.
    ASSERT_EQ(slips->prints().size(), 1);
    support::keepForLooking(slips->last(), "AssessSlipReprint", "slips");
    const QString text = slips->lastText();
    // An empty name is contained in any text, so the name check in expectAll would prove nothing
    // without this assertion.
    ASSERT_FALSE(mdlMain::gstrEmployeeName.isEmpty());
    expectAll(text,
              {mdlMain::gstrHospitalName, "ASSESSMENT SLIP", "No. PH90020", "Name: REYES, JUAN D.",
               "Adm. No.: CASH", "20 10001 - PARACETAMOL 500 mg tablet PARACETAMOL 50.00",
               "2 10002 - CEFTRIAXONE 1 g vial MORPHINE SULFATE 1,850.00",
               "TOTAL AMOUNT DUE 1,900.00", mdlMain::gstrEmployeeName, "Assessed by"});
    EXPECT_FALSE(text.contains("STALE"));
    // The list stays as it was.
    EXPECT_EQ(board->listText(board->listRow(), 0), "PH90020");
}

// The two lines belong to users 1001 and 1002. Both are rewritten under their own user, but the
// slip carries only the lines of 1001.
TEST_F(CashAssessmentReprintTest, EachLineKeepsItsUserAndTheSlipIsTheFirstUsersAsTheCellHoldsIt) {
    addAssessment("PH90021", "CASH", "SANTOS, LIZA", Stage::Unpaid, 0,
                  {{"1001", "LINE OF THE FIRST", 1, 10}, {"1002", "LINE OF THE SECOND", 3, 30}});
    // The trailing blank is set in the list cell after selection. It is the cell text, not the
    // stored Refnum, that reaches the print lines.
    selectUnpaid("PH90021");
    // A reference with a blank after it reaches the lines and the slip as the cell holds it.
    board->setListText(board->listRow(), 0, "PH90021 ");

    reprint();

    // printLines matches on trim(RefNum), so it finds rows stored as "PH90021 ". RefNum is shown
    // untrimmed, which proves the blank was kept.
    EXPECT_EQ(printLines("PH90021"),
              (QStringList{"1001|PH90021 |10001 - LINE OF THE FIRST PARACETAMOL|1|10",
                           "1002|PH90021 |10002 - LINE OF THE SECOND MORPHINE SULFATE|3|30"}));
    ASSERT_EQ(slips->prints().size(), 1);
    const QString text = slips->lastText();
    expectAll(text, {"No. PH90021", "Name: SANTOS, LIZA",
                     "1 10001 - LINE OF THE FIRST PARACETAMOL 10.00"});
    // The second user's line was written as a print line but is not on the slip.
    EXPECT_FALSE(text.contains("LINE OF THE SECOND"));
}

TEST_F(CashAssessmentReprintTest, WithoutAssessmentLinesItSaysSoAndPrintsNothing) {
    addAssessment("PH90022", "CASH", "CRUZ, ANA", Stage::Unpaid, 0, {{"1001", "ITEM", 1, 10}});
    selectUnpaid("PH90022");
    // Revoked at another workstation since the list was loaded; then a reference nobody has.
    folder->exec("UPDATE Billing.tbCashCommunication SET RecordStatus = 'R' WHERE "
                 "Refnum = 'PH90022'");
    // PH90022 still shows in the list but is revoked; PH99999 was never added. Both must give the
    // same message.
    for (const QString& ref : {QString("PH90022"), QString("PH99999")}) {
        SCOPED_TRACE(ref.toStdString());
        // The cell text is set directly, because PH99999 has no row to select.
        board->setListText(board->listRow(), 0, ref);
        messages.expect("Nothing to reprint: there are no assessment lines with this reference "
                        "number.");
        reprint();
        messages.verify();
        EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
        EXPECT_EQ(messages.shown().last().title, "Message");
        EXPECT_TRUE(slips->prints().isEmpty());
        // No print lines are written when there is nothing to reprint.
        EXPECT_TRUE(printLines(ref).isEmpty());
    }
}

TEST_F(CashAssessmentReprintTest, FailuresAreShownAndTheBoardGoesOn) {
    addAssessment("PH90023", "CASH", "LIM, ROSA", Stage::Unpaid, 0, {{"1001", "ITEM", 1, 10}});
    selectUnpaid("PH90023");

    // The empty folder has no AssessSlip.rpt. The bad folder's definition carries the key
    // "heigth", which is reported as unknown. The plain file stands where a folder is needed, so
    // the printer's output path under it cannot be made.
    const QString emptyReports = scratch.filePath("empty");
    QDir().mkpath(emptyReports);
    const QString badReports = scratch.filePath("bad");
    QDir().mkpath(badReports);
    QFile bad(QDir(badReports).filePath("AssessSlip.rpt"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"title": "ASSESSMENT SLIP", "heigth": 3})");
    bad.close();
    QFile notAFolder(scratch.filePath("plainfile"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();

    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* shown; // part of the description shown
        bool linesWritten; // the print lines were written before the failure
    };
    const Case cases[] = {
        {"missing report", [&] { SlipPrinting::setReportsFolder(emptyReports); },
         "AssessSlip.rpt\" does not exist", true},
        {"bad definition", [&] { SlipPrinting::setReportsFolder(badReports); },
         "unknown key \"heigth\"", true},
        {"printer failure",
         [&] {
             platform::printing::setCurrentPrinter(
                 {QStringLiteral("Broken"), notAFolder.fileName() + "/pdf"});
         },
         "cannot be made", true},
        {"print lines refused",
         [&] {
             folder->refuse("trRefuse", "Inventory.tbPharmaChargePrint", "INSERT",
                            "print lines locked");
         },
         "print lines locked", false},
    };
    // The first three cases fail after the print lines are written. The refused INSERT fails
    // before any line is written.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the print lines first lets each case's count reflect that case alone.
        folder->exec("DELETE FROM Inventory.tbPharmaChargePrint");
        c.breakIt();
        messages.expect(c.shown);
        reprint();
        messages.verify();
        // Failures are shown with icon 0, unlike the information icon used when there is nothing
        // to reprint.
        EXPECT_EQ(messages.shown().last().icon, 0);
        EXPECT_TRUE(slips->prints().isEmpty());
        // PH90023 has one assessment line, so a written reprint leaves exactly one print line.
        EXPECT_EQ(printLines("PH90023").size(), c.linesWritten ? 1 : 0);
        // The reports folder, the printer and the trigger are all restored, so each case breaks
        // only the piece it names.
        SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
        slips->makeCurrent();
        folder->allow("trRefuse", "Inventory.tbPharmaChargePrint");
    }

    // With everything restored, the same board still reprints after four failures.
    reprint();
    EXPECT_EQ(slips->prints().size(), 1);
}

} // namespace
} // namespace boardtest
