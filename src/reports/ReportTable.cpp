/*
 * Maps a report number to its row of file, caption and viewer options, and builds the values each
 * report's parameter fields take from the viewer's inputs. A lookup walks a static table that is
 * built once, on first use. reportParameters switches on the number and shares helpers among
 * reports that take the same inputs: the distribution reports and the posted lists. Report dates
 * are written through db::mdy. Reports 20 and 21 read their start and end texts again and write
 * them "MM/dd/yyyy", raising a type mismatch when no known form reads them.
 */
#include "reports/ReportTable.h"

#include "core/Conversions.h"
#include "core/mdlMain.h"
#include "platform/db/Dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace reports {
namespace {

// Built on the first call and kept for the program's life. Fields left out of a row keep their
// defaults: row 15 turns off the hospital fields and the group tree, row 18 reads its tables from
// "Billing", and every other row reads from "Inventory". Rows 9 and 19 share a file, as do 22 and
// 23; they differ only in code or caption.
const QList<ReportRow>& rows() {
    static const QList<ReportRow> table = {
        {1, "AdmissionList.rpt", "Admission List Report"},
        {2, "DailyDischarge.rpt", "Discharge List Report"},
        {3, "ListUnitDose.rpt", "Unit Dose Report"},
        {4, "IncomeReport.rpt", "Daily Income Report"},
        {5, "IncomeReportOPD.rpt", "Daily Income Report (OPD)"},
        {6, "IncomeStmt.rpt", "Income Summary Report"},
        {7, "DistributionReport.rpt", "Drug Distribution Report"},
        {8, "CashDailyIncome.rpt", "Cash Daily Income Report"},
        {9, "PostedByIndividual.rpt", "List of Posted Medicines (In-Patient)"},
        {10, "PostedByIndividualOP.rpt", "List of Posted Medicines (Out-Patient)"},
        {11, "PostedByDispenser.rpt", "List of Posted Medicines by Dispenser"},
        {12, "IncomeReportOPDZUL.rpt", "Daily Income Report (ZUL)"},
        {13, "IncomeReportOPDSis.rpt", "Daily Income Report (Sister's Medicines)"},
        {14, "ForDischarge.rpt", "Patients for Discharge"},
        {15, "ORPrint.rpt", {}, false, false},
        {16, "DrugProfile.rpt", {}, false},
        {17, "PatientsWithDischargeNotice.rpt", {}, true, false},
        {18, "Verification.rpt", "Verification Reference Number", false, false, "Billing"},
        {19, "PostedByIndividual.rpt", "List of Discounted Medicines (In-Patient)"},
        {20, "DrugDistributionReport_User.rpt", "Distribution Report"},
        {21, "DistributionReportAll.rpt", "Distribution Report ALL"},
        {22, "DistributionReportLogbook.rpt", "Drug Distribution Report"},
        {23, "DistributionReportLogbook.rpt", "Drug Distribution Report"},
        {24, "CriticalStockReport2.rpt", {}},
        {25, "PDEAReport.rpt", {}, false},
        {26, "PharmaCriticalStocks.rpt", {}, false},
        {27, "SeniorDispensedRpt.rpt", {}, false},
    };
    return table;
}

// "mm/dd/yyyy" of the report date; its time of day plays no part.
QString reportDate(const door::ReportInputs& in) {
    // An invalid report date gives an empty text rather than a date.
    return in.ReportDate.isValid() ? db::mdy(in.ReportDate.date()) : QString();
}

// A date text read as a date and written "MM/dd/yyyy": the program's own "mm/dd/yyyy" and ISO
// texts, or the workstation's short date.
QString rewrittenDate(const QString& text) {
    static const QRegularExpression programDate(
        QStringLiteral("^(\\d{1,2}/\\d{1,2}/\\d{4}|\\d{4}-\\d{2}-\\d{2})$"));
    QDate date;
    // Texts like "3/7/2024" or "2024-03-07" go to db::parseDate. A date it cannot make leaves
    // `date` invalid, and the system's forms are then tried.
    if (programDate.match(text.trimmed()).hasMatch())
        date = db::parseDate(text.trimmed());
    // The workstation's own form, a two-digit year read as the system reads one (00 to 29 this
    // century, 30 to 99 the last).
    for (const QLocale::FormatType form : {QLocale::ShortFormat, QLocale::LongFormat}) {
        // The short form is tried before the long one, and the loop stops at the first form that
        // reads the text.
        if (date.isValid())
            break;
        const QString pattern = QLocale::system().dateFormat(form);
        date = QLocale::system().toDate(text.trimmed(), pattern);
        // With a pattern such as "M/d/yy", "5/6/25" reads as 1925 and becomes 2025, while "5/6/45"
        // stays 1945. A four-digit pattern is never shifted.
        if (date.isValid() && !pattern.contains(QLatin1String("yyyy")) && date.year() < 1930)
            date = date.addYears(100);
    }
    // Raises before any value is returned, so report 20 or 21 gets no parameters for an unreadable
    // date.
    if (!date.isValid())
        conv::raiseTypeMismatch(QStringLiteral("frmView.Form_Load"));
    return db::mdy(date);
}

// The distribution reports 7, 22 and 23.
ParameterValues distribution(const door::ReportInputs& in) {
    return {{"@STRSTARTDATE", in.StartDate},
            {"@STRENDDATE", in.EndDate},
            {"@STRITEMID", in.DrugCode},
            {"DRUGNAME", in.DrugName},
            {"ONHAND", in.OnHand},
            {"@LOCATIONID", in.Checked ? QStringLiteral("17") : QStringLiteral("20")}};
}

// The posted list of an in-patient (9, 19) or an out-patient (10).
ParameterValues posted(const door::ReportInputs& in, bool adjusted) {
    ParameterValues values = {{"@STRIDNUM", in.AdmNum},
                              {"TOTALPOSTED", in.TotalPosted.toValue()},
                              {"TOTALRETURNED", in.TotalReturned.toValue()},
                              {"TOTALDISCOUNT", in.TotalDiscount.toValue()},
                              {"TOTAL", in.Total ? in.Total->toValue() : QVariant()}};
    // Only the in-patient lists 9 and 19 pass true here; the out-patient list 10 has no adjusted
    // total.
    if (adjusted)
        values.append({"TOTALADJUSTED", in.TotalAdjusted.toValue()});
    return values;
}

// "Senior Citizen Discount ( 20%)": the rate as the system writes a number, a blank before it
// when it is not negative.
QString discountRemark(bool checked) {
    // When unchecked, the remark is empty.
    if (!checked)
        return QString();
    const double rate = mdlMain::gdblSeniorDiscount;
    return QStringLiteral("Senior Citizen Discount (") +
           (rate >= 0 ? QStringLiteral(" ") : QString()) + conv::plainNumber(rate) +
           QStringLiteral("%)");
}

} // namespace

const ReportRow* reportRow(int code) {
    // Linear search returning the first row with the code. The pointer stays valid because the
    // table is static.
    for (const ReportRow& row : rows())
        if (row.code == code)
            return &row;
    return nullptr;
}

ParameterValues reportParameters(int code, const door::ReportInputs& in,
                                 const PatientsCategory& category) {
    switch (code) {
    case 2:
        // Both fields receive the same date text.
        return {{"DCRDATE", reportDate(in)}, {"@STRDCRDATE", reportDate(in)}};
    case 4:
    case 5:
    case 12:
    case 13:
        return {{"@STRTRANSDATE", reportDate(in)}};
    case 6:
        return {{"STARTDATE", in.StartDate}, {"ENDDATE", in.EndDate}};
    case 7:
    case 22:
    case 23:
        return distribution(in);
    case 8:
        return {{"@STRREPORTDATE", reportDate(in)}};
    case 9:
    case 19:
        return posted(in, true);
    case 10:
        return posted(in, false);
    case 11:
        return {{"@STRDISPENSERCODE", in.DispenserCode}, {"@STRTRANSDATE", reportDate(in)}};
    case 14:
        return {{"@DATETODAY", reportDate(in)}};
    case 15:
        return {{"@STRUSERID", in.EmployeeNumber}, {"REMARKS", discountRemark(in.Checked)}};
    case 16:
        // The admission number fills both its parameter and its printed field. Age, sex and the
        // flags come from `category`, not from the inputs.
        return {{"@IDNUM", in.AdmNum},   {"IDNUM", in.AdmNum},  {"PATIENTNAME", in.PatientName},
                {"DOCTOR", in.Doctor},   {"ROOM", in.Room},     {"HOSPNUM", in.HospNum},
                {"STATION", in.Station}, {"AGE", category.Age}, {"SEX", category.Sex},
                {"SR", category.SR},     {"PM", category.PM},   {"CASH", category.CASH}};
    case 17:
        return {{"@DEPARTMENTID", QStringLiteral("PH")}};
    case 18:
        // The verification report's heading is the hospital's name.
        return {{"@REFNUM", in.vlRefnum}, {"HOSPADD", mdlMain::gstrHospitalName}};
    case 20:
        // Either rewrittenDate call can raise, which ends the build.
        return {{"@STARTDATE", rewrittenDate(in.StartDate)},
                {"@ENDDATE", rewrittenDate(in.EndDate)},
                {"@USERID", in.DispenserCode}};
    case 21:
        return {{"@STRSTARTDATE", rewrittenDate(in.StartDate)},
                {"@STRENDDATE", rewrittenDate(in.EndDate)},
                {"@LOCATIONID", QStringLiteral("20")}};
    case 24:
        // A fixed location and an empty supplier id, whatever the inputs hold.
        return {{"@LOCATIONID", QStringLiteral("20")}, {"@SUPPLIERID", QString()}};
    case 25:
        return {{"@ITEMID", in.ItemID},
                {"@STARTDATE", in.StartDate},
                {"@ENDDATE", in.EndDate},
                {"@LOCATIONID", in.LocationID}};
    case 27:
        return {
            {"@STARTDATE", in.StartDate}, {"@ENDDATE", in.EndDate}, {"@SUPPLIERID", in.SupplierID}};
    default:
        // Any code outside the table also lands here and gets no values.
        return {}; // 1, 3 and 26 (whose every field gets 0) take no input
    }
}

} // namespace reports
