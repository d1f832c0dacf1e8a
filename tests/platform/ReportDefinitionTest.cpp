/*
 * Tests that opening a report definition checks it and fails with an AppError whose description
 * says where the fault lies. `failureOf` opens a path and returns that description. The other
 * tests check three things: a changed definition or picture is read again on the next open;
 * parameter fields keep report order and are matched through trimmed, upper-cased names; and table
 * locations are re-pointed only when they name a database. Definitions are written by the
 * fixture's `writeDefinition` or taken from `reporttest::dataFile`.
 */
#include "ReportTest.h"

#include "platform/report/ReportError.h"

namespace {
using platform::AppError;
using platform::report::Report;
using reporttest::ReportFixture;

class ReportDefinitionTest : public ReportFixture {};

// Returns the description of the AppError the Report constructor throws for the path, after
// checking its number is `kReportError` and its source is "Report.Open". If the open succeeds it
// returns "<no error>", which no expected fragment contains, so the caller's check fails.
QString failureOf(const QString& path) {
    try {
        Report r(path);
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), platform::report::kReportError);
        EXPECT_EQ(e.source(), "Report.Open");
        return e.description();
    }
    return QStringLiteral("<no error>");
}

TEST_F(ReportDefinitionTest, FaultyDefinitionsRaiseErrorsThatSayWhere) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each expected text is a fragment matched with `contains`, so only the place and the fault
    // are pinned. The first case shows that unparsable JSON is reported with the file name and
    // line number. The "Ref"/" REF " case shows that duplicate parameter names are compared
    // trimmed and upper-cased.
    const Case cases[] = {
        {R"({"title": })", "Bad.rpt: line 1: not a valid report definition"},
        {R"(["not", "an", "object"])", "an object {…} is expected"},
        {R"({"titel": "x"})", "the definition: unknown key \"titel\""},
        {R"({"sections": {"detail": {"items": [{"type": "text", "x": 0, "y": 0, "width": 10, "heigth": 5}]}}})",
         "sections.detail.items[0]: unknown key \"heigth\""},
        {R"({"sections": {"detail": {"items": [{"type": "field", "width": 10, "height": 5, "field": "Amount"}]}}})",
         "unknown field \"Amount\": the report has no query"},
        {R"({"queries": [{"name": "Lines", "sql": "SELECT 1 AS A"}],
             "sections": {"pageHeader": {"items": [{"type": "field", "width": 9, "height": 9, "field": "Head.Name"}]}}})",
         "sections.pageHeader.items[0]: unknown field \"Head.Name\": the report has no query "
         "\"Head\""},
        {R"({"sections": {"reportHeader": {"items": [{"type": "text", "width": 9, "height": 9, "text": "{?MISSING}"}]}}})",
         "unknown parameter field \"MISSING\""},
        {R"({"sections": {"reportHeader": {"items": [{"type": "text", "width": 9, "height": 9, "text": "Slip {?REF"}]}}})",
         "a \"{\" without its \"}\""},
        {R"({"tables": [{"name": "T", "location": "Inventory.dbo.tbX; DROP TABLE tbY"}]})",
         "tables[0]: the table location \"Inventory.dbo.tbX; DROP TABLE tbY\" is not valid"},
        {R"({"tables": [{"name": "T", "location": "Inventory.dbo.tbX"}],
             "queries": [{"name": "Q", "sql": "SELECT * FROM {Other}"}]})",
         "queries[0]: the query names the table \"Other\", which the report does not have"},
        {R"({"queries": [{"name": "Q", "sql": "SELECT * FROM x WHERE a = {?P}"}]})",
         "the query names the parameter field \"P\", which the report does not have"},
        {R"({"sections": {"detail": {"items": [{"type": "barcode", "width": 9, "height": 9, "symbology": "ean13", "data": "1"}]}}})",
         "the symbology is \"code128\", \"code39\" or \"qr\""},
        {R"({"parameters": [{"name": "Ref"}, {"name": " REF "}]})",
         "a second parameter field named \"REF\""},
        {R"({"page": {"size": "Napkin"}})", "page: unknown paper size \"Napkin\""},
        {R"({"sections": {"detail": {"items": [{"type": "image", "width": 9, "height": 9, "file": "nowhere.png"}]}}})",
         "the picture \"nowhere.png\" cannot be read"},
    };
    for (const Case& c : cases) {
        // Every case writes the same Bad.rpt, overwriting the one before, so the file name in each
        // description is always "Bad.rpt".
        const QString description = failureOf(writeDefinition(QStringLiteral("Bad.rpt"), c.json));
        EXPECT_TRUE(description.contains(QString::fromUtf8(c.expected)))
            << c.json << "\n  gave: " << description.toStdString();
    }
}

TEST_F(ReportDefinitionTest, MissingFileNamesTheFile) {
    const QString description = failureOf(path(QStringLiteral("NoSuchSlip.rpt")));
    EXPECT_TRUE(description.startsWith("The report file ")) << description.toStdString();
    EXPECT_TRUE(description.contains("NoSuchSlip.rpt\" does not exist"))
        << description.toStdString();
}

// A definition is read again once its file or one of its pictures has changed.
TEST_F(ReportDefinitionTest, ChangedDefinitionOrPictureIsReadAgain) {
    // The side changes with each call (1, then 2), so the second picture differs from the first in
    // size as well as in colour.
    const auto writePicture = [&](QColor colour, int side) {
        QImage picture(side, side, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(path(QStringLiteral("logo.png"))));
    };
    const auto definition = [&](const char* title) {
        return writeDefinition(
            QStringLiteral("Logo.rpt"),
            QByteArray(R"({"title": ")") + title +
                R"(", "sections": {"reportHeader": {"height": 20, "items": [{"type": "image",
                "width": 9, "height": 9, "file": "logo.png"}]}}})");
    };
    // Gives the title and the first pixel's colour of the first image item on page 0. If there is
    // no such item the colour is an invalid QColor, so a missing picture fails the comparison
    // instead of crashing the test.
    const auto shown = [](const Report& r) {
        for (const auto& item : r.layout().pages.value(0).items)
            if (item.kind == platform::report::ItemKind::Image)
                return std::pair(r.title(), item.picture.pixelColor(0, 0));
        return std::pair(r.title(), QColor());
    };
    writePicture(Qt::red, 1);
    const QString file = definition("First");
    // Two opens with nothing changed must give the same result; the picture is then changed alone,
    // then the definition alone, and each change must show at the next open.
    EXPECT_EQ(shown(Report(file)), std::pair(QStringLiteral("First"), QColor(Qt::red)));
    EXPECT_EQ(shown(Report(file)), std::pair(QStringLiteral("First"), QColor(Qt::red)));
    writePicture(Qt::blue, 2);
    EXPECT_EQ(shown(Report(file)), std::pair(QStringLiteral("First"), QColor(Qt::blue)));
    definition("Second");
    EXPECT_EQ(shown(Report(file)), std::pair(QStringLiteral("Second"), QColor(Qt::blue)));
}

// The slip printing sets each field whose trimmed, upper-cased name it knows, and nothing else.
TEST_F(ReportDefinitionTest, ParameterFieldsComeInReportOrderAndMatchByTrimmedUpperName) {
    // The field names carry spaces and mixed case, yet the markers {?NAME}, {?room} and {? RefNum
    // } all resolve, as the final layout shows. Markers therefore match regardless of case and
    // surrounding spaces.
    Report r(writeDefinition(QStringLiteral("Params.rpt"), R"({
        "parameters": [{"name": " name "}, {"name": "Room", "value": "Ward 3"}, {"name": "REFNUM"}, {"name": "Encoder"}],
        "sections": {"reportHeader": {"items": [
            {"type": "text", "width": 300, "height": 12, "text": "{?NAME}/{?room}/{? RefNum }/{?ENCODER}."}]}}})"));
    QStringList names;
    for (const auto& f : r.parameterFields())
        names << f.name();
    EXPECT_EQ(names, QStringList({" name ", "Room", "REFNUM", "Encoder"}));

    // The key "name" is lower-case, so the trimmed, upper-cased lookup never picks it; " name "
    // gets its value from "NAME".
    const QHash<QString, QString> supplied = {
        {"NAME", "DELA CRUZ, JUAN"}, {"REFNUM", "77"}, {"name", "lower-case key"}};
    // Taken by reference: the values set here must show in the later call to `parameterFields()`
    // and in the layout.
    for (auto& f : r.parameterFields()) {
        const QString key = f.name().trimmed().toUpper();
        if (supplied.contains(key))
            f.setCurrentValue(supplied.value(key));
    }
    const auto fields = r.parameterFields();
    EXPECT_EQ(fields[0].currentValue().toString(), "DELA CRUZ, JUAN");
    EXPECT_EQ(fields[1].currentValue().toString(), "Ward 3"); // not supplied: keeps its value
    EXPECT_TRUE(fields[1].hasCurrentValue());
    EXPECT_EQ(fields[3].currentValue().toString(), ""); // not supplied, no value: empty
    EXPECT_FALSE(fields[3].hasCurrentValue());

    const auto model = r.layout();
    // ENCODER has no value and prints as empty, which leaves "/." at the end of the line.
    EXPECT_EQ(reporttest::pageTexts(model), QStringList({"DELA CRUZ, JUAN/Ward 3/77/."}));
}

TEST_F(ReportDefinitionTest, TablesAreRepointedToAnotherDatabase) {
    using platform::report::repointedLocation;
    // Only the first dotted part, the database, is replaced; the rest stays as written, including
    // an empty schema ("..") and a two-part name.
    const std::pair<const char*, const char*> moved[] = {
        {"OtherDb.dbo.tbX", "Inventory.dbo.tbX"},
        {"OtherDb..tbX", "Inventory..tbX"},
        {"Billing.tbAssessmentNum", "Inventory.tbAssessmentNum"},
    };
    for (const auto& [from, to] : moved)
        EXPECT_EQ(repointedLocation(from, "Inventory"), to) << from;

    // A bare table name has no database part to replace: refused, so nothing reads the wrong table.
    try {
        repointedLocation("tbX", "Inventory");
        ADD_FAILURE() << "a location without a dot was re-pointed";
    } catch (const AppError& e) {
        EXPECT_EQ(e.description(),
                  "The table location \"tbX\" names no database, so it cannot be moved "
                  "to the database Inventory.");
    }
    // A database name that is not a plain name is refused as well.
    EXPECT_THROW(repointedLocation("OtherDb.dbo.tbX", "Inventory; DROP TABLE x"), AppError);

    // SampleSlip.rpt has exactly one table, PrintLines, located in OtherDb.
    Report r(reporttest::dataFile("SampleSlip.rpt"));
    ASSERT_EQ(r.tables().size(), 1u);
    auto& table = r.tables()[0];
    EXPECT_EQ(table.name(), "PrintLines");
    EXPECT_EQ(table.location(), "OtherDb.dbo.tbSlipLines");
    table.setLocation(repointedLocation(table.location(), "Inventory"));
    EXPECT_EQ(table.location(), "Inventory.dbo.tbSlipLines");
    // `setLocation` validates its argument, and a refused location leaves the previous one in
    // place, as the next check confirms.
    EXPECT_THROW(table.setLocation("Inventory.dbo.tbSlipLines WHERE 1=1"), AppError);
    EXPECT_EQ(table.location(), "Inventory.dbo.tbSlipLines");
    // The log-on info is given as server, database and user, in that order; the database is the
    // second value.
    table.setLogOnInfo({"PHARMASERVER", "Inventory", "pharmacist"});
    EXPECT_EQ(table.logOnInfo().database, "Inventory");
}
} // namespace
