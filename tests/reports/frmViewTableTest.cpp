// The viewer's report table: for every report number its file, caption, the values and types
// its parameter fields receive, the hospital fields and the database its tables move to.

#include "ViewerTest.h"
#include "support/Pesos.h"

#include "core/Door.h"
#include "platform/MsgBox.h"

#include <QLocale>

namespace {

using reportstest::kAddress;
using reportstest::kHospital;
using reportstest::ViewerTest;

// The fixture adds two helpers to ViewerTest: one writes a report definition into the reports
// folder, and one returns a fixed set of inputs whose values reappear in the expectations of
// kTable.
class frmViewTableTest : public ViewerTest {
protected:
    // A definition carrying the given fields, written as a report's designer might (lower case,
    // blanks around), the two hospital fields, a field no report row names, and one table in
    // another database.
    void writeDefinition(const QString& file, const QStringList& names) {
        // The loop alternates how each name is written. Even positions keep the table's spelling,
        // and odd positions are lower-cased and padded with blanks. For example, DrugProfile's
        // "@IDNUM", "IDNUM" are written as "@IDNUM", " idnum ", so a viewer that matches names
        // case-sensitively or untrimmed fails here.
        QStringList parameters;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString written =
                i % 2 ? QStringLiteral(" %1 ").arg(names.at(i).toLower()) : names.at(i);
            parameters << QStringLiteral("{\"name\": \"%1\"}").arg(written);
        }
        // "UNRELATED" is never expected by any row, so the test requires it to stay unset. The two
        // hospital fields are always present even for rows with hospital false, where they must
        // then also stay unset.
        parameters << R"({"name": " hospitalName "})"
                   << R"({"name": "HOSPITALADDRESS"})"
                   << R"({"name": "UNRELATED"})";
        // The single table starts in the database "Elsewhere", so a passing test shows the viewer
        // moved it to the row's database rather than kept the design's.
        writeReport(file, QStringLiteral(R"({"parameters": [%1],
            "tables": [{"name": "Rows", "location": "Elsewhere.dbo.tbAnything"}],
            "sections": {"reportHeader": {"items": [{"type": "text", "width": 300, "height": 12, "text": "{#Title}"}]}}})")
                              .arg(parameters.join(QStringLiteral(", ")))
                              .toUtf8());
    }

    // Every text here reappears literally in kTable. For example, AdmNum "2599001" becomes
    // "@STRIDNUM", and the dates become "03/01/2026" and "03/12/2026".
    static door::ReportInputs inputs() {
        door::ReportInputs in;
        in.ReportDate = QDateTime(QDate(2026, 3, 12), QTime(17, 45, 10)); // the time plays no part
        in.StartDate = "03/01/2026";
        in.EndDate = "03/12/2026";
        in.DrugCode = "10045";
        in.DrugName = "AMOXICILLIN 500 MG";
        in.OnHand = "120";
        in.AdmNum = "2599001";
        // The peso amounts are expected as (1500.5_php).toValue() and so on in kPosted, so the
        // fields must carry that value's type, not the text "1500.5".
        in.TotalPosted = 1500.5_php;
        in.TotalReturned = 120.25_php;
        in.TotalDiscount = 45_php;
        in.TotalAdjusted = 30.75_php;
        in.DispenserCode = "1002";
        in.EmployeeNumber = "1001";
        in.PatientName = "CRUZ, ANA L.";
        in.Doctor = "DR. SANTOS";
        in.Room = "301";
        in.HospNum = "H2599001";
        in.Station = "MW";
        in.vlRefnum = "SOA2210401";
        in.ItemID = "10077";
        in.ItemName = "MORPHINE 10 MG/ML";
        in.LocationID = "20";
        in.SupplierID = "3";
        return in;
    }
};

struct Expected {
    QString name;
    QVariant value; // a QString, a double or an int: the type counts
};

// The defaults cover the common case: hospital fields filled, tables moved to "Inventory", group
// tree shown. Rows override them positionally after the fields list.
struct Row {
    int code;
    QString file;
    QString caption;
    QList<Expected> fields;
    bool hospital = true;
    QString database = "Inventory";
    bool groupTree = true;
};

// These distribution fields are shared by codes 7, 22 and 23, which must fill the same fields from
// the same inputs.
const QList<Expected> kDistribution = {{"@STRSTARTDATE", "03/01/2026"},
                                       {"@STRENDDATE", "03/12/2026"},
                                       {"@STRITEMID", "10045"},
                                       {"DRUGNAME", "AMOXICILLIN 500 MG"},
                                       {"ONHAND", "120"},
                                       {"@LOCATIONID", "20"}};
// Code 10 takes the first four entries only, so TOTALADJUSTED is expected unset for the
// out-patient list.
const QList<Expected> kPosted = {{"@STRIDNUM", "2599001"},
                                 {"TOTALPOSTED", (1500.5_php).toValue()},
                                 {"TOTALRETURNED", (120.25_php).toValue()},
                                 {"TOTALDISCOUNT", (45_php).toValue()},
                                 {"TOTALADJUSTED", (30.75_php).toValue()}};
const QList<Expected> kDay = {{"@STRTRANSDATE", "03/12/2026"}};

// The rows must stay in code order from 1 without gaps, because ValueRulesFollowTheirInputs finds
// a code's row with kTable.at(code - 1).
const QList<Row> kTable = {
    {1, "AdmissionList.rpt", "Admission List Report", {}},
    {2,
     "DailyDischarge.rpt",
     "Discharge List Report",
     {{"DCRDATE", "03/12/2026"}, {"@STRDCRDATE", "03/12/2026"}}},
    {3, "ListUnitDose.rpt", "Unit Dose Report", {}},
    {4, "IncomeReport.rpt", "Daily Income Report", kDay},
    {5, "IncomeReportOPD.rpt", "Daily Income Report (OPD)", kDay},
    {6,
     "IncomeStmt.rpt",
     "Income Summary Report",
     {{"STARTDATE", "03/01/2026"}, {"ENDDATE", "03/12/2026"}}},
    {7, "DistributionReport.rpt", "Drug Distribution Report", kDistribution},
    {8, "CashDailyIncome.rpt", "Cash Daily Income Report", {{"@STRREPORTDATE", "03/12/2026"}}},
    {9, "PostedByIndividual.rpt", "List of Posted Medicines (In-Patient)", kPosted},
    {10, "PostedByIndividualOP.rpt", "List of Posted Medicines (Out-Patient)", kPosted.mid(0, 4)},
    {11,
     "PostedByDispenser.rpt",
     "List of Posted Medicines by Dispenser",
     {{"@STRDISPENSERCODE", "1002"}, {"@STRTRANSDATE", "03/12/2026"}}},
    {12, "IncomeReportOPDZUL.rpt", "Daily Income Report (ZUL)", kDay},
    {13, "IncomeReportOPDSis.rpt", "Daily Income Report (Sister's Medicines)", kDay},
    {14, "ForDischarge.rpt", "Patients for Discharge", {{"@DATETODAY", "03/12/2026"}}},
    {15, "ORPrint.rpt", "", {{"@STRUSERID", "1001"}, {"REMARKS", ""}}, false, "Inventory", false},
    {16,
     "DrugProfile.rpt",
     "",
     {{"@IDNUM", "2599001"},
      {"IDNUM", "2599001"},
      {"PATIENTNAME", "CRUZ, ANA L."},
      {"DOCTOR", "DR. SANTOS"},
      {"ROOM", "301"},
      {"HOSPNUM", "H2599001"},
      {"STATION", "MW"},
      {"AGE", "67"},
      {"SEX", "F"},
      {"SR", "Y"},
      {"PM", "Y"},
      {"CASH", "N"}},
     false},
    {17,
     "PatientsWithDischargeNotice.rpt",
     "",
     {{"@DEPARTMENTID", "PH"}},
     true,
     "Inventory",
     false},
    {18,
     "Verification.rpt",
     "Verification Reference Number",
     {{"@REFNUM", "SOA2210401"}, {"HOSPADD", kHospital}},
     false,
     "Billing",
     false},
    {19, "PostedByIndividual.rpt", "List of Discounted Medicines (In-Patient)", kPosted},
    {20,
     "DrugDistributionReport_User.rpt",
     "Distribution Report",
     {{"@STARTDATE", "03/01/2026"}, {"@ENDDATE", "03/12/2026"}, {"@USERID", "1002"}}},
    {21,
     "DistributionReportAll.rpt",
     "Distribution Report ALL",
     {{"@STRSTARTDATE", "03/01/2026"}, {"@STRENDDATE", "03/12/2026"}, {"@LOCATIONID", "20"}}},
    {22, "DistributionReportLogbook.rpt", "Drug Distribution Report", kDistribution},
    {23, "DistributionReportLogbook.rpt", "Drug Distribution Report", kDistribution},
    {24, "CriticalStockReport2.rpt", "", {{"@LOCATIONID", "20"}, {"@SUPPLIERID", ""}}},
    {25,
     "PDEAReport.rpt",
     "",
     {{"@ITEMID", "10077"},
      {"@STARTDATE", "03/01/2026"},
      {"@ENDDATE", "03/12/2026"},
      {"@LOCATIONID", "20"}},
     false},
    {26, "PharmaCriticalStocks.rpt", "", {{"@TOP1", 0}}, false},
    {27,
     "SeniorDispensedRpt.rpt",
     "",
     {{"@STARTDATE", "03/01/2026"}, {"@ENDDATE", "03/12/2026"}, {"@SUPPLIERID", "3"}},
     false},
};

// Every field of a file: the names of all rows that use it, and TOTALADJUSTED besides for the
// out-patient list (which must leave it unset).
QStringList fieldsOf(const QString& file) {
    // Names are gathered across every row sharing the file without duplicates. For example,
    // PostedByIndividual.rpt serves codes 9 and 19, and DistributionReportLogbook.rpt serves 22
    // and 23.
    QStringList names;
    for (const Row& row : kTable)
        if (row.file == file)
            for (const Expected& e : row.fields)
                if (!names.contains(e.name))
                    names << e.name;
    if (file == "PostedByIndividualOP.rpt")
        names << "TOTALADJUSTED";
    return names;
}

TEST_F(frmViewTableTest, EveryReportGetsItsFieldsCaptionAndDatabase) {
    // The senior discount is global state that other tests also set. This admission and the
    // tbPatient2 row with PatientsMed 1 give row 16 its expected AGE 67, SEX F, SR Y, PM Y, CASH
    // N.
    mdlMain::gdblSeniorDiscount = 20;
    folder.addAdmission(
        {.id = "2599001", .last = "CRUZ", .first = "ANA", .sex = "F", .age = "67", .senior = true});
    folder.addRow("Patient_Data.tbPatient2", {{"IdNum", "2599001"}, {"PatientsMed", 1}});
    for (const Row& row : kTable) {
        SCOPED_TRACE(row.code);
        // The definition is rewritten before each open because several rows share a file and a
        // later row may have written it with other fields.
        writeDefinition(row.file, fieldsOf(row.file));
        auto w = open(qint16(row.code), inputs());
        ASSERT_TRUE(w->hasReport());
        EXPECT_EQ(w->windowTitle(), row.caption.isEmpty() ? "View Report" : row.caption);
        EXPECT_EQ(w->viewer()->displayGroupTree(), row.groupTree);

        // The hospital fields are added only for rows that expect them. Elsewhere they fall to the
        // unset check below like any other unexpected name.
        QList<Expected> expected = row.fields;
        if (row.hospital)
            expected << Expected{"HOSPITALNAME", kHospital}
                     << Expected{"HOSPITALADDRESS", kAddress};
        for (const auto& f : w->report()->parameterFields()) {
            // Names are normalised the same way writeDefinition mangled them, so " idnum " is
            // looked up as "IDNUM".
            const QString name = f.name().trimmed().toUpper();
            SCOPED_TRACE(name.toStdString());
            // Code 26 is special: every field must be the integer 0, including the hospital fields
            // and UNRELATED.
            if (row.code == 26) {
                // Every field, whatever its name, the integer 0.
                EXPECT_EQ(f.currentValue().typeId(), QMetaType::Int);
                EXPECT_EQ(f.currentValue().toInt(), 0);
                continue;
            }
            const auto it = std::find_if(expected.begin(), expected.end(),
                                         [&](const Expected& e) { return e.name == name; });
            // Anything not expected must have no value at all. The streamed value shows what was
            // wrongly set.
            if (it == expected.end()) {
                EXPECT_FALSE(f.hasCurrentValue()) << f.currentValue().toString().toStdString();
                continue;
            }
            EXPECT_TRUE(f.hasCurrentValue());
            // The type is compared first, so a number given as text, or the reverse, fails even
            // where the two would compare equal.
            EXPECT_EQ(f.currentValue().typeId(), it->value.typeId());
            EXPECT_EQ(f.currentValue(), it->value);
        }
        // Index 0 is the one table that writeDefinition declares.
        const auto& table = w->report()->tables()[0];
        EXPECT_EQ(table.location(), row.database + ".dbo.tbAnything");
        EXPECT_EQ(table.logOnInfo().database, row.database);
        EXPECT_EQ(table.logOnInfo().user, support::TestDataFolder::kDemoEmployee);
        // Only code 25 takes its title from the inputs' ItemName.
        if (row.code == 25) {
            EXPECT_EQ(w->report()->title(), "MORPHINE 10 MG/ML");
        }
    }
}

// The inputs a value rule changes: the location of the distribution reports, the discount
// remark, the dates of reports 20 and 21 in the workstation's own form.
TEST_F(frmViewTableTest, ValueRulesFollowTheirInputs) {
    mdlMain::gdblSeniorDiscount = 20;
    door::ReportInputs in = inputs();
    in.Checked = true;
    // With Checked set, codes 7, 22 and 23 must send location "17" in place of the inputs' "20".
    for (int code : {7, 22, 23}) {
        writeDefinition(kTable.at(code - 1).file, fieldsOf(kTable.at(code - 1).file));
        EXPECT_EQ(field(*open(qint16(code), in), "@LOCATIONID")->currentValue(), "17") << code;
    }
    writeDefinition("ORPrint.rpt", fieldsOf("ORPrint.rpt"));
    // The remark follows the global discount without reopening the definition. For 20 it prints "(
    // 20%)", and for 12.5 it prints "( 12.5%)".
    EXPECT_EQ(field(*open(15, in), "REMARKS")->currentValue(), "Senior Citizen Discount ( 20%)");
    mdlMain::gdblSeniorDiscount = 12.5;
    EXPECT_EQ(field(*open(15, in), "REMARKS")->currentValue(), "Senior Citizen Discount ( 12.5%)");

    // The start date is given in the system's short format and the end date in ISO form. Both must
    // come out as MM/dd/yyyy, so 3 February becomes "02/03/2026" whatever the workstation's
    // locale.
    const QString local = QLocale::system().toString(QDate(2026, 2, 3), QLocale::ShortFormat);
    in.StartDate = local;
    in.EndDate = "2026-02-28";
    writeDefinition("DrugDistributionReport_User.rpt", fieldsOf("DrugDistributionReport_User.rpt"));
    auto w = open(20, in);
    EXPECT_EQ(field(*w, "@STARTDATE")->currentValue(), "02/03/2026") << local.toStdString();
    EXPECT_EQ(field(*w, "@ENDDATE")->currentValue(), "02/28/2026");

    // A text that is no date stops the load with the system's conversion error.
    in.StartDate = "next monday";
    // The message is expected before the open because the box appears during the load.
    messages.expect("Type mismatch");
    auto refused = open(20, in);
    EXPECT_FALSE(refused->hasReport());
}

// A patient without a category row prints empty categories, never those of the patient asked
// before.
TEST_F(frmViewTableTest, TheDrugProfileReadsTheCategoriesOfItsOwnPatient) {
    folder.addAdmission({.id = "2599001", .last = "CRUZ", .sex = "F", .age = "67", .senior = true});
    folder.addAdmission(
        {.id = "2599002", .last = "LIM", .sex = "M", .age = "34", .cashBasis = true});
    writeDefinition("DrugProfile.rpt", fieldsOf("DrugProfile.rpt"));
    door::ReportInputs in;
    // The cases run in this order so the row-less admission follows two that have rows. A viewer
    // that kept the previous patient's categories would return "34", "M", "N", "N", "Y" instead of
    // empty texts.
    const struct {
        const char* admission;
        QStringList values; // AGE, SEX, SR, PM, CASH
    } cases[] = {
        {"2599001", {"67", "F", "Y", "N", "N"}},
        {"2599002", {"34", "M", "N", "N", "Y"}},
        {"61203B", {"", "", "", "", ""}}, // an out-patient visit: no row
    };
    for (const auto& c : cases) {
        in.AdmNum = c.admission;
        auto w = open(16, in);
        QStringList got;
        for (const char* name : {"AGE", "SEX", "SR", "PM", "CASH"})
            got << field(*w, name)->currentValue().toString();
        EXPECT_EQ(got, c.values) << c.admission;
    }
}

} // namespace
