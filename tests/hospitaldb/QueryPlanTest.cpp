// SQLite-specific: the lookups the program repeats all day must not read a table that grows with
// the hospital's history from end to end. Each case runs the real lookup, records the statements
// it ran and reads SQLite's EXPLAIN QUERY PLAN of each; a SCAN of a growing table fails.

#include "core/SharedDb.h"
#include "outsidemeds/clsOutsideMeds.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "suite/Component.h"
#include "suite/PatientComponent.h"
#include "suite/PatientIssues.h"
#include "suite/StockCardRow.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QRegularExpression>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Tables that gain rows with every admission, visit, posting or sale.
const QStringList kGrowingTables = {"tbInvStockCard",
                                    "tbPatient",
                                    "tbPatient2",
                                    "tbOutPatient",
                                    "tbMaster",
                                    "tbnursecommunicationfile",
                                    "tbDischargeNotice",
                                    "tbNurseUnitDose",
                                    "tbClearance",
                                    "tbCashCommunication",
                                    "tbPharmaCashStockCard",
                                    "tbInvPrescription",
                                    "tbInvPrescriptionOrders",
                                    "tbPharmaChargePrint",
                                    "tbPharmaCMPrint",
                                    "tbPharmaChargePreview",
                                    "tbPARSDocument",
                                    "tbinvOutSideMedsStockCard"};

// One statement as the connection ran it: the SQL text and the values bound to it. The values are
// kept so the plan is later asked for with the same parameters the lookup used.
struct Statement {
    QString sql;
    QVariantList params;
};

// The statements run on the connection while `work` runs, with their values.
QList<Statement> statementsRun(db::Connection& connection, const std::function<void()>& work) {
    // The trace lambda captures this local list by reference, so the trace must be cleared (432)
    // before the list goes out of scope.
    QList<Statement> statements;
    connection.setTrace([&](const QString& sql, const QVariantList& params) {
        statements.append({sql, params});
    });
    work();
    // Clearing the trace here means the EXPLAIN QUERY PLAN statements that fullScans runs later
    // are not recorded as the lookup's own statements.
    connection.setTrace({});
    return statements;
}

// The names a statement gives the growing tables it reads: the table's own and its alias.
QStringList growingNamesIn(const QString& sql, const QStringList& tables = kGrowingTables) {
    // The optional alias group in the pattern below also catches the word that follows an
    // unaliased table. For example, "Billing.tbCashCommunication WHERE" would take "WHERE" as its
    // alias. These keywords are dropped so they never count as names.
    static const QStringList keywords = {"WHERE", "JOIN",   "LEFT",   "INNER",    "CROSS", "ON",
                                         "GROUP", "ORDER",  "LIMIT",  "UNION",    "SET",   "VALUES",
                                         "USING", "HAVING", "EXCEPT", "INTERSECT"};
    QStringList names;
    for (const QString& table : tables) {
        // Only schema-qualified uses match, as "Billing.tbCashCommunication a". That example
        // yields tbCashCommunication, Billing.tbCashCommunication and a.
        const QRegularExpression use(
            QStringLiteral("\\b(\\w+)\\.%1\\b(?:\\s+(?:AS\\s+)?(\\w+))?").arg(table),
            QRegularExpression::CaseInsensitiveOption);
        for (auto it = use.globalMatch(sql); it.hasNext();) {
            const auto match = it.next();
            // Both the bare and the qualified name are added because the plan's detail line may
            // name the table either way.
            names << table << match.captured(1) + QLatin1Char('.') + table;
            const QString alias = match.captured(2);
            if (!alias.isEmpty() && !keywords.contains(alias, Qt::CaseInsensitive))
                names << alias;
        }
    }
    return names;
}

// The plan's lines that read a growing table whole.
QStringList fullScans(db::Connection& connection, const QString& sql,
                      const QVariantList& params = {}, const QStringList& tables = kGrowingTables) {
    const QStringList growing = growingNamesIn(sql, tables);
    // Bound with the recorded values, EXPLAIN QUERY PLAN returns rows whose fourth column (index
    // 3) is the readable detail, such as "SCAN a" or "SEARCH a USING INDEX ...".
    const db::Recordset plan = connection.open(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    QStringList scans;
    for (const auto& row : plan.rows()) {
        const QString detail = row.value(3).toString();
        // Only SCAN lines read a table whole; SEARCH lines go through an index and pass.
        if (!detail.startsWith(QLatin1String("SCAN ")))
            continue;
        // The word right after "SCAN " is the name compared, so any trailing clause on the line
        // does not change which table is meant.
        const QString name = detail.mid(5).section(QLatin1Char(' '), 0, 0);
        if (growing.contains(name, Qt::CaseInsensitive))
            scans << detail;
    }
    return scans;
}

class QueryPlanTest : public support::PharmacyTest {
protected:
    // The skip comes before the base SetUp, so on any engine other than SQLite none of that setup
    // runs. The folder member is already constructed by then.
    void SetUp() override {
        if (folder.engine() != db::Engine::SQLite)
            GTEST_SKIP() << "reads the embedded engine's query plans";
        PharmacyTest::SetUp();
    }
    support::TestDataFolder folder;

    // Returns the first column of the first row, or an empty string when the query finds nothing.
    // The empty string is what the caller's assertion checks for.
    QString first(const QString& sql) {
        const db::Recordset rs = folder.query(sql);
        return rs.recordCount() ? rs.value(0, 0).toString() : QString();
    }
};

TEST_F(QueryPlanTest, RepeatedLookupsReadNoGrowingTableWhole) {
    db::Connection& c = folder.connection();
    // Real values are drawn from the test data so each lookup finds rows: a still-admitted patient
    // with a discharge notice, any admitted patient, a paid OR number and the first three letters
    // of a paying patient's name.
    const QString noticed = first(QStringLiteral(
        "SELECT n.IDNum FROM Station.tbDischargeNotice n JOIN Patient_Data.tbPatient p "
        "ON p.IDNum = n.IDNum WHERE p.DischargeDate IS NULL"));
    const QString admitted = first(
        QStringLiteral("SELECT IDNum FROM Patient_Data.tbPatient WHERE DischargeDate IS NULL"));
    const QString paid = first(QStringLiteral(
        "SELECT ORNumber FROM Billing.tbCashCommunication WHERE ORNumber IS NOT NULL"));
    const QString name = first(QStringLiteral(
        "SELECT substr(PatientName, 1, 3) FROM Billing.tbCashCommunication WHERE ORNumber IS NOT "
        "NULL"));
    // If the data lacks any of these, the lookups below would be run on values that match nothing,
    // so the test stops here.
    ASSERT_FALSE(noticed.isEmpty() || admitted.isEmpty() || paid.isEmpty() || name.isEmpty());
    // A pharmacy stock-card line with no credit memo. Its IdNum, RefNum and ItemID feed the issue
    // and walk-in cases.
    const db::Recordset charged = folder.query(QStringLiteral(
        "SELECT IdNum, RefNum, ItemID FROM Inventory.tbInvStockCard WHERE SummaryCode = 'PH' "
        "AND CreditMemoNum IS NULL LIMIT 1"));
    ASSERT_EQ(charged.recordCount(), 1);
    const QString chargedPatient = charged.text(QStringLiteral("IdNum"));

    auto patients =
        suite::createComponentAs<suite::PatientComponent>(QStringLiteral("PatientComponent"));
    // The test stops if the component cannot be created or connected.
    ASSERT_TRUE(patients && patients->InitConnect(c.connectionString()));

    struct Case {
        const char* what;
        std::function<void()> run;
    };
    // Builds a deferred call. The procedure name and arguments are captured by value, so the call
    // runs only later, inside statementsRun, while tracing is on.
    const auto call = [&c](const char* procedure, const QVariantList& args) {
        return [&c, procedure, args] { c.call(QString::fromLatin1(procedure), args); };
    };
    const Case cases[] = {
        {"discharge-notice tick", call("Inventory.Pharma_LoadDischargeNoticeCount", {"PH"})},
        {"discharge-notice warning",
         call("Inventory.Pharma_LoadDischargeNoticeWarning", {noticed})},
        {"assessment patient search, in-patients by name",
         call("Inventory.Pharma_CashAssessmentInfo", {"3", "1", "DE"})},
        {"assessment patient, in-patient by number",
         call("Inventory.Pharma_CashAssessmentInfo", {"3", "2", admitted})},
        {"cash lookup by OR number", call("Inventory.Pharma_PaidAssessmentItems", {paid})},
        {"cash lookup by name", call("Inventory.Pharma_SearchCashTransbyName", {name, "PH"})},
        {"paid list, today", call("Inventory.Pharma_PaidAssessmentList", {"1"})},
        {"paid list, earlier days", call("Inventory.Pharma_PaidAssessmentList", {"2"})},
        {"unit-dose list, every station", [&] { patients->ListUnitDosePatients(QString(), 2, 2); }},
        {"unit-dose list, one station",
         [&] { patients->ListUnitDosePatients(QStringLiteral("MW"), 1, 1); }},
        {"a patient's charge slips and issues", [&] { suite::openIssues(c, chargedPatient); }},
        {"one issue of a slip",
         [&] {
             suite::openIssues(c, chargedPatient, charged.text(QStringLiteral("RefNum")),
                               charged.text(QStringLiteral("ItemID")));
         }},
        {"a walk-in's charge line, its visit made",
         [&] {
             // A row of 31 values. Only the ones set below are filled; the rest stay null
             // QVariants.
             QVariantList line(31);
             line[0] = QStringLiteral("9059010");
             line[1] = QStringLiteral("NEWOPD");
             line[2] = charged.text(QStringLiteral("ItemID"));
             line[4] = QStringLiteral("WALKIN-1");
             line[5] = 1.0;
             line[21] = QStringLiteral("O");
             // The row is appended inside a transaction scoped to this lambda, which never commits
             // it here.
             db::Transaction posting(c);
             suite::appendStockCardRow(c, line);
         }},
    };
    for (const Case& lookup : cases) {
        const QList<Statement> statements = statementsRun(c, lookup.run);
        // A case that ran no statement would pass the scan check with nothing checked, so an empty
        // trace is itself a failure.
        EXPECT_FALSE(statements.isEmpty()) << lookup.what;
        for (const Statement& s : statements)
            EXPECT_EQ(fullScans(c, s.sql, s.params), QStringList())
                << lookup.what << ":\n  " << s.sql.toStdString();
    }
}

// The outside medicines of an admission, their save and the cancellation of a number read the
// outside medicines' stock card by its indexes.
TEST_F(QueryPlanTest, OutsideMedicinesReadByIndex) {
    // Fatal failures inside a helper do not end the calling test, hence the explicit check on the
    // next line.
    support::signIn();
    ASSERT_FALSE(HasFatalFailure());
    // The trace goes on the session connection, the one these calls are checked against.
    db::Connection& c = mdlMain::sessionConnection();
    // A two-by-five grid with only cell (1,1) filled, given as the grid to save.
    QTableWidget grid(2, 5);
    grid.setItem(1, 1, new QTableWidgetItem(QStringLiteral("10001")));
    const QString admission = first(
        QStringLiteral("SELECT IDNum FROM Patient_Data.tbPatient WHERE DischargeDate IS NULL"));
    const std::function<void()> runs[] = {
        [&] { clsOutsideMeds().Save(grid, QStringLiteral("1"), admission, QStringLiteral("R")); },
        [&] { clsOutsideMeds().ListOfPosted(admission); },
        [&] { clsOutsideMeds().CancelTransaction(admission, QStringLiteral("OM1")); },
    };
    for (const auto& run : runs) {
        const QList<Statement> statements = statementsRun(c, run);
        EXPECT_FALSE(statements.isEmpty());
        for (const Statement& st : statements)
            EXPECT_EQ(fullScans(c, st.sql, st.params), QStringList()) << st.sql.toStdString();
    }
}

// The reports' data sources read the stock cards by their indexes: a day, a range, an item, a
// dispenser; never the whole history.
TEST_F(QueryPlanTest, ReportDataSourcesReadTheStockCardsByIndex) {
    db::Connection& c = folder.connection();
    const db::Recordset line = folder.query(QStringLiteral(
        "SELECT x.ItemID, x.UserID, substr(x.TransDate, 1, 10) AS Day FROM "
        "Inventory.tbInvStockCard x WHERE x.SummaryCode = 'PH' ORDER BY x.TransDate DESC LIMIT 1"));
    ASSERT_EQ(line.recordCount(), 1);
    // The latest pharmacy line's day, reformatted as MM/dd/yyyy for the report procedures. The
    // month before it gives a one-month range; addMonths clamps a day such as the 31st to the
    // shorter month's last day.
    const QDate day = QDate::fromString(line.text(QStringLiteral("Day")), Qt::ISODate);
    const QString date = day.toString(QStringLiteral("MM/dd/yyyy"));
    const QString monthBefore = day.addMonths(-1).toString(QStringLiteral("MM/dd/yyyy"));
    const QString item = line.text(QStringLiteral("ItemID"));
    const QString user = line.text(QStringLiteral("UserID"));
    const QVariantList range = {monthBefore, date};
    // In each list the first entry is the procedure and the rest are its arguments, all passed as
    // strings.
    const QStringList procedures[] = {
        {"Inventory.Pharma_RptIncomeReport", date},
        {"Inventory.Pharma_RptIncomeReportOPD", date},
        {"Inventory.Pharma_RptIncomeReportOPDZUL", date},
        {"Inventory.Pharma_RptIncomeReportOPDSis", date},
        {"Inventory.Pharma_RptCashDailyIncome", date},
        {"Inventory.Pharma_RptPostedByDispenser", user, date},
        {"Inventory.Pharma_RptDistribution", monthBefore, date, item, "20"},
        {"Inventory.Pharma_RptPDEA", monthBefore, date, item, "20"},
        {"Inventory.Pharma_RptPDEABalance", monthBefore, date, item, "20"},
        {"Inventory.Pharma_RptDistributionUser", monthBefore, date, user},
        {"Inventory.Pharma_RptDistributionAll", monthBefore, date, "20"},
        {"Inventory.Pharma_RptSeniorDispensed", monthBefore, date, ""},
        {"Inventory.PharmaIncomeSummary_Load", monthBefore, date},
        {"Inventory.PharmaIncomeSummary_Load_Two", monthBefore, date},
    };
    for (const QStringList& call : procedures) {
        QVariantList args;
        for (const QString& arg : call.mid(1))
            args << arg;
        const QList<Statement> statements = statementsRun(c, [&] { c.call(call.first(), args); });
        EXPECT_FALSE(statements.isEmpty()) << call.first().toStdString();
        // Only the two stock-card tables count here, so a report may still scan the other growing
        // tables.
        for (const Statement& s : statements)
            EXPECT_EQ(fullScans(c, s.sql, s.params, {"tbInvStockCard", "tbPharmaCashStockCard"}),
                      QStringList())
                << call.first().toStdString() << ":\n  " << s.sql.toStdString();
    }
}

// The check itself: a lookup on an unindexed column of a growing table is caught, under its alias
// or its own name, and a small table's scan is not.
TEST_F(QueryPlanTest, CheckFindsTheScanOfAGrowingTableOnly) {
    db::Connection& c = folder.connection();
    // With an alias, SQLite names the alias in the plan, and the alias is among the collected
    // names.
    EXPECT_EQ(fullScans(c, "SELECT 1 FROM Billing.tbCashCommunication a WHERE a.PaidDate = '1'"),
              QStringList{"SCAN a"});
    // Without an alias the plan shows the qualified name, which was collected too.
    EXPECT_EQ(fullScans(c, "SELECT 1 FROM Billing.tbCashCommunication WHERE PaidDate = '1'"),
              QStringList{"SCAN Billing.tbCashCommunication"});
    // tbCoStation is not in the growing list, so its scan is not reported.
    EXPECT_EQ(fullScans(c, "SELECT 1 FROM Build_File.tbCoStation s WHERE s.Station = 'x'"),
              QStringList());
    // The Refnum comparison produces no SCAN line, so an index lookup on a growing table passes.
    EXPECT_EQ(fullScans(c, "SELECT 1 FROM Billing.tbCashCommunication a WHERE a.Refnum = 'x'"),
              QStringList());
}

} // namespace
