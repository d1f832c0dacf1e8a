/*
 * Tests that `fill` runs a report's queries against the fixture's connection. SetUp writes four
 * slip lines, and only the first two are expected back for user U01 and reference 0001234. The
 * tests check that parameter values reach the query as bound values, that fill failures raise
 * AppErrors with source "Report.Fill" and leave the report unfilled, and that prompting asks only
 * for fields without a value. A cancelled prompt makes `fill` return false.
 */
#include "ReportTest.h"

#include <QInputDialog>

namespace {
using namespace platform::report;
using platform::AppError;
using reporttest::ReportFixture;

class ReportFillTest : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        createSlipLines();
        addSlipLine("U01", "0001234", 1, "AMOXICILLIN 500 MG CAP", 21, 147);
        addSlipLine("U01", "0001234", 2, "PARACETAMOL 500 MG TAB", 10, 25);
        addSlipLine("U01", "0009999", 1, "SOMEONE ELSE'S LINE", 1, 99);
        addSlipLine("U02", "0001234", 1, "ANOTHER USER'S LINE", 1, 99);
    }
    // Collects the text of every item named "Description", page by page, in layout order.
    static QStringList descriptions(const PageModel& model) {
        QStringList out;
        for (const Page& page : model.pages)
            for (const PageItem& item : page.items)
                if (item.name == "Description")
                    out << item.text;
        return out;
    }
};

TEST_F(ReportFillTest, ParametersReachTheQueryOnlyAsBoundValues) {
    auto r = openSlip(slipValues());
    ASSERT_TRUE(r->fill(connection()));
    EXPECT_EQ(descriptions(r->layout()),
              QStringList({"AMOXICILLIN 500 MG CAP", "PARACETAMOL 500 MG TAB"}));

    // Spliced into the SQL, these values would match more rows or drop the table. Bound as values,
    // they match no line, so there are no details, yet each still prints as given, and the row
    // count of 4 afterwards shows the table intact.
    for (const char* hostile : {"x' or 1=1 --", "0001234' OR '1'='1",
                                "0001234\"; DROP TABLE Inventory.tbSlipLines; --"}) {
        auto h = openSlip(slipValues(hostile));
        ASSERT_TRUE(h->fill(connection()));
        const PageModel model = h->layout();
        EXPECT_TRUE(descriptions(model).isEmpty()) << hostile;
        EXPECT_TRUE(reporttest::pageTexts(model).first().contains(hostile)); // printed as given
    }
    EXPECT_EQ(
        connection().open("SELECT COUNT(*) AS N FROM Inventory.tbSlipLines").value(0, 0).toInt(),
        4);
}

TEST_F(ReportFillTest, FillFailuresRaiseErrors) {
    // Not re-pointed: the table's database does not exist.
    Report unpointed(reporttest::dataFile("SampleSlip.rpt"));
    try {
        unpointed.fill(connection());
        ADD_FAILURE() << "filled from a database that does not exist";
    } catch (const AppError& e) {
        EXPECT_EQ(e.source(), "Report.Fill");
        EXPECT_TRUE(e.description().contains("OtherDb")) << e.description().toStdString();
    }

    // The definition opens without error; only filling shows that the query "Lines" returns no
    // column Amt.
    Report wrongField(writeDefinition("WrongField.rpt", R"({
        "tables": [{"name": "Lines", "location": "Inventory.dbo.tbSlipLines"}],
        "queries": [{"name": "Lines", "sql": "SELECT Description FROM {Lines}"}],
        "sections": {"detail": {"items": [{"type": "field", "width": 90, "height": 9, "field": "Amt"}]}}})"));
    try {
        wrongField.fill(connection());
        ADD_FAILURE() << "filled a field the query does not return";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(),
                  "WrongField.rpt: sections.detail.items[0]: unknown field \"Amt\": the query "
                  "\"Lines\" does not return it.");
    }
    EXPECT_FALSE(wrongField.isFilled());
}

// With prompting on, fields nobody gave a value are asked for; off, nothing is asked.
TEST_F(ReportFillTest, PromptingAsksOnlyForFieldsWithoutAValue) {
    // Only INPUTUSERID has a value. With prompting off, `fill` goes ahead with the other fields
    // empty and finds no lines, and any window that opens fails the test.
    auto r = openSlip({{"INPUTUSERID", "U01"}});
    r->setPromptForParameters(false);
    platform::setUnexpectedModalHandler([](QDialog& d) -> int {
        ADD_FAILURE() << "unexpected window " << d.metaObject()->className();
        return QDialog::Rejected;
    });
    ASSERT_TRUE(r->fill(connection()));
    EXPECT_TRUE(descriptions(r->layout()).isEmpty());

    QStringList asked;
    // Each input dialog is answered and its label recorded; REFNUM gets 0001234, so the two U01
    // lines come back. The expected labels are the field names as written in the report, in report
    // order, and INPUTUSERID is absent because it already has a value.
    platform::interceptModal("QInputDialog", [&](QDialog& d) {
        auto& input = static_cast<QInputDialog&>(d);
        asked << input.labelText();
        input.setTextValue(input.labelText() == "REFNUM" ? "0001234" : "x");
        return int(QDialog::Accepted);
    });
    r->setPromptForParameters(true);
    ASSERT_TRUE(r->fill(connection()));
    EXPECT_EQ(asked, QStringList({"HospitalName", "HOSPITALADDRESS", "name", "ADMNUM", "ROOM",
                                  "ENCODER", "REFNUM"}));
    EXPECT_EQ(descriptions(r->layout()).size(), 2);

    auto cancelled = openSlip({});
    cancelled->setPromptForParameters(true);
    // Rejecting the prompt makes `fill` return false rather than throw, and the report stays
    // unfilled.
    platform::interceptModal("QInputDialog", [](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(cancelled->fill(connection()));
    EXPECT_FALSE(cancelled->isFilled());
}
} // namespace
