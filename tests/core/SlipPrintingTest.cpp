/*
 * Checks PrintSlipReport and related routines through the SlipPrintingTest fixture. The fixture's
 * writeReport saves each report definition as JSON in a scratch reports folder, and a PDF printer
 * lets the tests read back whatever was printed. The tests cover how caller values fill report
 * parameters, how RepointReportTables rewrites each table's database and log-on, and how a failure
 * is shown in a message box while printing carries on. They also cover how the raising variant
 * throws instead, and how the two trailing flags bring up a field prompt and the print dialog.
 */
#include "SlipPrintingTest.h"

#include "platform/AppError.h"
#include "platform/report/Report.h"

#include <QInputDialog>
#include <QPrintDialog>

namespace {

using platform::report::LogOnInfo;
using platform::report::Report;
using SlipPrinting::PrintSlipReport;
using slipprinting::SlipPrintingTest;

// Prints each parameter field between brackets, so that the printed text shows what it got.
const QByteArray kParameterReport = R"({
    "page": {"width": 500, "height": 200, "margins": 20},
    "font": {"size": 8},
    "parameters": [
        {"name": " name "}, {"name": "Admnum"}, {"name": "ROOM", "value": "PRESET"},
        {"name": "HOSP NUM"}, {"name": "Doctor"}
    ],
    "sections": {"reportHeader": {"items": [
        {"type": "text", "width": 460, "height": 12,
         "text": "NAME=[{?NAME}] ADMNUM=[{?ADMNUM}] ROOM=[{?ROOM}] HOSPNUM=[{?HOSP NUM}] DOCTOR=[{?DOCTOR}]"}
    ]}}})";

// The report declares ' name ', 'Admnum' and 'HOSP NUM'. The expected text shows ' name ' filled
// by the caller's NAME and 'Admnum' by ADMNUM, so report names are trimmed and upper-cased before
// matching. The caller's lower-case 'doctor' fills nothing. The first NAME pair wins over the
// later duplicate, and ROOM, given no pair, keeps its preset value.
TEST_F(SlipPrintingTest, FieldsMatchByTrimmedUpperCaseNameAndOthersAreLeftAlone) {
    writeReport("Params.rpt", kParameterReport);

    // The file is named with a leading backslash and looked up in the folder writeReport set. The
    // two false flags ask for a direct print, with no prompt and no print dialog.
    PrintSlipReport("\\Params.rpt",
                    {{"NAME", "DELA CRUZ, JUAN"},
                     {"ADMNUM", "2500012"},
                     {"HOSPNUM", "H-0042"}, // no field is "HOSPNUM": blanks inside count
                     {"doctor", "RAMOS"},   // the caller's names are compared exactly
                     {"NAME", "SECOND PAIR"}},
                    false, false);

    // The empty brackets show that HOSPNUM and DOCTOR were printed blank rather than failing the
    // print.
    EXPECT_EQ(slips->newPrintText(),
              "NAME=[DELA CRUZ, JUAN] ADMNUM=[2500012] ROOM=[PRESET] HOSPNUM=[] DOCTOR=[]");
}

// RepointReportTables replaces only the database part of each location and keeps whatever follows
// it: an owner and table, an empty owner, or a table alone. It also gives every table a log-on
// made of the session's server and user with the new database.
TEST_F(SlipPrintingTest, TablesMoveToTheDatabaseKeepingOwnerAndTableWithTheSessionsLogOn) {
    Report report(writeReport("Tables.rpt", R"({
        "tables": [
            {"name": "Lines", "location": "OtherDb.dbo.tbPharmaChargePrint"},
            {"name": "Checks", "location": "Billing..tbClearance"},
            {"name": "Items", "location": "Inventory.tbInvMaster"}
        ]})"));

    // Traced: OtherDb.dbo.tbPharmaChargePrint becomes Inventory.dbo.tbPharmaChargePrint,
    // Billing..tbClearance becomes Inventory..tbClearance, and Inventory.tbInvMaster stays as it
    // was.
    SlipPrinting::RepointReportTables(report, "Inventory");
    const LogOnInfo logOn{mdlMain::SessionComponent->ServerName, "Inventory",
                          mdlMain::SessionComponent->UserID};
    // Makes sure the expected log-on comes from a real session, so the equality checks below
    // cannot pass on blank values.
    EXPECT_FALSE(logOn.server.isEmpty());
    EXPECT_EQ(logOn.user, support::TestDataFolder::kDemoEmployee);
    const QStringList expected{"Inventory.dbo.tbPharmaChargePrint", "Inventory..tbClearance",
                               "Inventory.tbInvMaster"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(report.tables()[i].location(), expected.at(i));
        EXPECT_EQ(report.tables()[i].logOnInfo(), logOn);
    }

    // The viewer moves the verification report to Billing the same way.
    SlipPrinting::RepointReportTables(report, "Billing");
    // A second repoint works on locations already rewritten, so the database part is replaced
    // again rather than added in front.
    EXPECT_EQ(report.tables()[0].location(), "Billing.dbo.tbPharmaChargePrint");
    EXPECT_EQ(report.tables()[0].logOnInfo().database, "Billing");
}

TEST_F(SlipPrintingTest, ASlipWrittenForAnotherDatabaseReadsTheInventoryLines) {
    folder->addRow("Inventory.tbPharmaChargePrint", {{"UserID", "1001"},
                                                     {"RefNum", "00100700"},
                                                     {"Description", "LINE FOUND"},
                                                     {"Quantity", 2},
                                                     {"Amount", 50}});
    writeReport("Moved.rpt", R"({
        "parameters": [{"name": "INPUTUSERID"}, {"name": "REFNUM"}],
        "tables": [{"name": "Lines", "location": "OldServerDb.dbo.tbPharmaChargePrint"}],
        "queries": [{"name": "Lines", "sql": "SELECT Description, Amount FROM {Lines} WHERE UserID = {?INPUTUSERID} AND RefNum = {?REFNUM}"}],
        "sections": {"detail": {"items": [
            {"type": "field", "width": 200, "height": 12, "field": "Description"},
            {"type": "field", "x": 210, "width": 80, "height": 12, "field": "Amount", "format": "0.00"}]}}})");

    PrintSlipReport("\\Moved.rpt", {{"INPUTUSERID", "1001"}, {"REFNUM", "00100700"}}, false, false);

    EXPECT_EQ(slips->newPrintText(), "LINE FOUND 50.00");
}

// Each bad report must show one box containing the given text and print nothing. The final print
// of Fine.rpt shows that the program can still print afterwards.
TEST_F(SlipPrintingTest, AFailureIsShownAndNothingPrintsAndTheProgramGoesOn) {
    writeReport("Broken.rpt", R"({"title": "X", "heigth": 3})");
    writeReport("Bare.rpt",
                R"({"tables": [{"name": "Lines", "location": "tbPharmaChargePrint"}]})");
    writeReport("BadSql.rpt", R"({
        "tables": [{"name": "Lines", "location": "Inventory.dbo.tbNoSuchTable"}],
        "queries": [{"name": "Lines", "sql": "SELECT Description FROM {Lines}"}],
        "sections": {"detail": {"items": [{"type": "field", "width": 100, "height": 12, "field": "Description"}]}}})");
    writeReport("Fine.rpt", R"({"sections": {"reportHeader": {"items": [
        {"type": "text", "width": 200, "height": 12, "text": "PRINTED AFTERWARDS"}]}}})");

    // loggedOff takes the session component away for that case, so an otherwise good report fails
    // on its connection.
    struct Case {
        const char* file;
        QString shown; // part of the description in the message box
        bool loggedOff;
    };
    const Case cases[] = {
        {"\\NoSuchSlip.rpt", "NoSuchSlip.rpt\" does not exist", false},
        {"\\Broken.rpt", "unknown key \"heigth\"", false},
        {"\\Bare.rpt", "names no database", false},
        {"\\BadSql.rpt", support::noSuchTableText(), false},
        {"\\Fine.rpt", "The connection cannot be used", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The session is moved out rather than destroyed and moved back after the checks, so the
        // later cases and the final print still have it.
        std::unique_ptr<suite::SessionComponent> session;
        if (c.loggedOff)
            session = std::move(mdlMain::SessionComponent);
        messages.expect(c.shown);
        PrintSlipReport(c.file, {}, false, false);
        messages.verify();
        ASSERT_FALSE(messages.shown().isEmpty());
        EXPECT_EQ(messages.shown().last().icon, 0);
        // prints() holds everything printed so far, so it must stay empty through every case.
        EXPECT_TRUE(slips->prints().isEmpty());
        if (session)
            mdlMain::SessionComponent = std::move(session);
    }

    PrintSlipReport("\\Fine.rpt", {}, false, false);
    EXPECT_EQ(slips->newPrintText(), "PRINTED AFTERWARDS");
}

// The raising variant throws the AppError to its caller and shows no message box.
TEST_F(SlipPrintingTest, RaisingVariantPassesTheErrorToItsCaller) {
    try {
        SlipPrinting::PrintSlipReportRaising("\\NoSuchSlip.rpt", {}, false, false);
        FAIL() << "no error";
    } catch (const platform::AppError& e) {
        EXPECT_TRUE(e.description().contains("does not exist"));
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(slips->prints().isEmpty());
}

// With both flags true, each parameter the caller left unset is asked for in an input dialog
// labelled with its name. The print dialog then decides whether anything prints.
TEST_F(SlipPrintingTest, PromptedPrintAsksForUnsetFieldsAndShowsThePrintDialog) {
    writeReport("Note.rpt", R"({
        "parameters": [{"name": "NAME"}, {"name": "REMARKS"}],
        "sections": {"reportHeader": {"items": [
            {"type": "text", "width": 300, "height": 12, "text": "{?NAME} / {?REMARKS}"}]}}})");

    // A direct print asks nothing and shows no dialog (an unexpected window fails the test).
    PrintSlipReport("\\Note.rpt", {{"NAME", "REYES, ANA"}}, false, false);
    EXPECT_EQ(slips->newPrintText(), "REYES, ANA /");

    // The transcription note: the unset field is asked for, then the print dialog comes.
    modals.on<QInputDialog>([](QInputDialog& d) {
        EXPECT_EQ(d.labelText(), "REMARKS");
        d.setTextValue("AFTER MEALS");
        return int(QDialog::Accepted);
    });
    modals.on("QPrintDialog", [](QDialog&) { return int(QDialog::Rejected); });
    PrintSlipReport("\\Note.rpt", {{"NAME", "REYES, ANA"}}, true, true);
    // The print dialog was shown once even though it was rejected.
    EXPECT_EQ(modals.shown("QPrintDialog"), 1);
    EXPECT_TRUE(slips->newPrints().isEmpty()); // cancelled in the dialog: nothing printed

    modals.on("QPrintDialog", [](QDialog&) { return int(QDialog::Accepted); });
    PrintSlipReport("\\Note.rpt", {{"NAME", "REYES, ANA"}}, true, true);
    EXPECT_EQ(slips->newPrintText(), "REYES, ANA / AFTER MEALS");
    EXPECT_TRUE(messages.shown().isEmpty());
}

} // namespace
