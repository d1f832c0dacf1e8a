// The employee picker's search: the employees with a charge account whose number or name holds
// the text, found through the employees' index however large the master file grows.

#include "platform/db/Connection.h"
#include "support/PharmacyTest.h"
#include "support/TestDataFolder.h"

#include <algorithm>

namespace {

// Starts from an empty schema, so the five people below are the whole master file.
class EmployeeSearchTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        // EmployeeID and MasterAccountCode are QVariants so that a null can be written for either.
        struct Person {
            const char* hospNum;
            const char* last;
            const char* first;
            QVariant employee;
            QVariant account;
        };
        const Person people[] = {
            {"9000001", "SANTOS", "JUAN", 101, "S1"},
            {"9000002", "DE_LA CRUZ", "MARIA", 102, "S2"},
            {"9000003", "DELA CRUZ", "PEDRO", 103, "S3"},
            {"9000004", "SANTOS", "ANA", QVariant(), QVariant()}, // not an employee
            {"9000005", "REYES", "JOSE", 105, QVariant()},        // an employee without an account
        };
        for (const Person& p : people)
            folder.addRow("Patient_Data.tbMaster", {{"HospNum", p.hospNum},
                                                    {"LastName", p.last},
                                                    {"FirstName", p.first},
                                                    {"EmployeeID", p.employee},
                                                    {"MasterAccountCode", p.account}});
    }

    // Calls the search procedure with the text and returns the HospNums sorted, so the order of
    // the procedure's rows does not matter.
    QStringList found(const QString& text) {
        const db::Recordset rs =
            folder.connection().call(QStringLiteral("Inventory.Pharma_CompanySearchEmp"), {text});
        QStringList numbers;
        for (int row = 0; row < rs.recordCount(); ++row)
            numbers << rs.value(row, rs.fieldIndex(QStringLiteral("HospNum"))).toString();
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    }

    support::TestDataFolder folder{support::TestDataFolder::Content::Schema};
};

TEST_F(EmployeeSearchTest, FindsTheTextAnywhereAndTakesNoPattern) {
    // "_" finds only DE_LA CRUZ, and "%" and "S%S" find nothing. So the text is matched as literal
    // characters, never as a LIKE pattern. Both the non-employee SANTOS and REYES, who has no
    // account, are left out even for the empty text.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"", {"9000001", "9000002", "9000003"}},
        {"santos", {"9000001"}},
        {"ntos", {"9000001"}},
        {"SANTOS, JU", {"9000001"}},
        {"cruz", {"9000002", "9000003"}},
        {"9000003", {"9000003"}},
        {"_", {"9000002"}},
        {"DE_LA", {"9000002"}},
        {"%", {}},
        {"S%S", {}},
        {"ZZZ", {}},
    };
    for (const auto& [text, numbers] : cases)
        EXPECT_EQ(found(text), numbers) << text.toStdString();
}

// The master file is read through the employees' index, never from end to end.
TEST_F(EmployeeSearchTest, ReadsTheMasterFileThroughTheEmployeesIndex) {
    // The skip comes before any statement is traced, since the plan below is read from the
    // embedded engine's EXPLAIN QUERY PLAN output.
    if (folder.engine() != db::Engine::SQLite)
        GTEST_SKIP() << "reads the embedded engine's query plans";
    db::Connection& c = folder.connection();
    for (const QString& text : {QString(), QStringLiteral("SANTOS")}) {
        QList<std::pair<QString, QVariantList>> statements;
        // The trace catches every statement the search runs, with its parameters, while found()
        // runs.
        c.setTrace([&](const QString& sql, const QVariantList& params) {
            statements.append({sql, params});
        });
        found(text);
        c.setTrace({});
        // Exactly one statement, so the plan below is the search's own.
        ASSERT_EQ(statements.size(), 1);
        // The plan is taken for the same SQL and parameters the search ran.
        const db::Recordset plan = c.open(
            QStringLiteral("EXPLAIN QUERY PLAN ") + statements[0].first, statements[0].second);
        QStringList steps;
        for (int row = 0; row < plan.recordCount(); ++row)
            steps << plan.value(row, plan.fieldIndex(QStringLiteral("detail"))).toString();
        const QString all = steps.join(QLatin1Char('\n'));
        EXPECT_TRUE(all.contains(QStringLiteral("ixMasterEmployee"))) << all.toStdString();
        // SQLite's plan starts a step that walks a table from end to end with "SCAN" and an
        // indexed lookup with "SEARCH". Any SCAN step fails here.
        for (const QString& step : std::as_const(steps))
            EXPECT_FALSE(step.startsWith(QStringLiteral("SCAN "))) << all.toStdString();
    }
}

} // namespace
