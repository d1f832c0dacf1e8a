// Reports whose rows come from a data-source procedure: the procedure is a table entry of the
// report, moved with the other tables, and its arguments are the parameter fields' values.

#include "ReportTest.h"

#include "platform/db/Registry.h"

namespace {
using namespace platform::report;
using platform::AppError;
using reporttest::ReportFixture;

class ReportProcedureTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // Hands back what it was given, one row per argument.
        db::Registry::addProcedure(QStringLiteral("Inventory.Test_RptEcho"),
                                   [this](db::Connection&, const QVariantList& args) {
                                       received = args;
                                       QVector<QVector<QVariant>> rows;
                                       for (const QVariant& a : args)
                                           rows.append({a.toString()});
                                       return db::Recordset({QStringLiteral("Value")}, rows);
                                   });
    }

    QVariantList received;
};

const QByteArray kEcho = R"({
    "parameters": [{"name": " @StrIdNum "}, {"name": "@TOP1"}],
    "tables": [{"name": "Echo", "location": "OldServer.dbo.Test_RptEcho"}],
    "queries": [{"name": "Echo", "procedure": "echo", "arguments": ["?@STRIDNUM", 7, "plain", null, "?@top1"]}],
    "sections": {"detail": {"height": 10, "items": [{"type": "field", "width": 200, "height": 10, "field": "Value"}]}}})";

TEST_F(ReportProcedureTest, TheProcedureIsCalledWhereItsTableNowPointsWithItsArgumentsBound) {
    Report report(writeDefinition("Echo.rpt", kEcho));
    const QString hostile = QStringLiteral("2500012' ; DROP TABLE x --");
    report.parameterFields()[0].setCurrentValue(hostile);
    report.parameterFields()[1].setCurrentValue(0);
    report.tables()[0].setLocation(repointedLocation(report.tables()[0].location(), "Inventory"));
    ASSERT_TRUE(report.fill(connection()));
    EXPECT_EQ(received, QVariantList({hostile, 7, "plain", QVariant(), 0}));
    EXPECT_EQ(reporttest::pageTexts(report.layout()).value(0),
              QStringList({hostile, "7", "plain", "0"}).join('|')); // NULL prints nothing

    // Not moved, the procedure is looked for where the file names it.
    Report unmoved(writeDefinition("Echo.rpt", kEcho));
    try {
        unmoved.fill(connection());
        ADD_FAILURE() << "called a procedure of another server";
    } catch (const AppError& e) {
        EXPECT_EQ(e.source(), "Report.Fill");
        EXPECT_TRUE(e.description().contains("OldServer.dbo.Test_RptEcho"))
            << e.description().toStdString();
    }
}

TEST_F(ReportProcedureTest, FaultyCallsAreRefusedWhenTheFileIsOpened) {
    const struct {
        const char* query;
        const char* message;
    } cases[] = {
        {R"({"name": "Q", "procedure": "Nowhere"})",
         "queries[0]: the procedure \"Nowhere\" is not one of the report's tables."},
        {R"({"name": "Q", "procedure": "Echo", "arguments": ["?@MISSING"]})",
         "queries[0].arguments: the procedure is given the parameter field \"@MISSING\", which "
         "the report does not have."},
        {R"({"name": "Q", "procedure": "Echo", "sql": "SELECT 1"})",
         "queries[0]: a query has either \"sql\" or \"procedure\"."},
        {R"({"name": "Q", "sql": "SELECT 1", "arguments": []})",
         "queries[0]: only a procedure takes \"arguments\"."},
        {R"({"name": "Q", "procedure": "Echo", "arguments": [[1]]})",
         "queries[0].arguments: an argument is \"?FIELD\", a text, a number, true, false or "
         "null."},
    };
    for (const auto& c : cases) {
        const QByteArray json = QByteArray(R"({"parameters": [{"name": "@X"}],
            "tables": [{"name": "Echo", "location": "Inventory.dbo.Test_RptEcho"}],
            "queries": [)") + c.query +
                                "]}";
        try {
            Report r(writeDefinition("Bad.rpt", json));
            ADD_FAILURE() << "accepted " << c.query;
        } catch (const AppError& e) {
            EXPECT_EQ(e.description(), QStringLiteral("Bad.rpt: ") + c.message);
            EXPECT_EQ(e.source(), "Report.Open");
        }
    }
}

} // namespace
