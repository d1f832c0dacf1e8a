/*
 * Builds the parameter lists of slip reports and prints them. The report file is found under the
 * reports folder, which is an override if one is set, else "reports" beside the program, else the
 * installed share folder. The report's parameter fields are matched by name against the caller's
 * list, its tables are pointed at the Inventory database with the session's log-on, and it is
 * filled and printed on the current printer. PrintSlipReport runs PrintSlipReportRaising through
 * kit::runGuarded; the Raising form lets the caller handle errors itself.
 */
#include "core/SlipPrinting.h"

#include "core/BillingGates.h"
#include "core/SharedDb.h"
#include "core/WindowKit.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/printing/Printers.h"
#include "platform/report/Report.h"
#include "platform/report/TableLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace SlipPrinting {

// The order of the list does not matter, because each report field scans the whole list. COMPANY
// is looked up through SearchAccount(admission) each time this is called. ENCODER takes the
// session's initials, not the employee name that the assessment slip uses.
ReportParameters ChargeSlipFields::parameters() const {
    return {
        {QStringLiteral("NAME"), name},
        {QStringLiteral("ADMNUM"), admission},
        {QStringLiteral("HOSPNUM"), hospitalNumber},
        {QStringLiteral("ROOM"), room},
        {QStringLiteral("ENCODER"), mdlMain::gstrEmployeeInitial},
        {QStringLiteral("ISSUEDBY"), issuedBy},
        {QStringLiteral("TRANSTYPE"), transactionType},
        {QStringLiteral("INPUTUSERID"), inputUser},
        {QStringLiteral("REFNUM"), reference},
        {QStringLiteral("DOCTOR"), doctor},
        {QStringLiteral("COMPANY"), mdlMain::SearchAccount(admission)},
        {QStringLiteral("STATION"), station},
        {QStringLiteral("AGE"), age},
        {QStringLiteral("SEX"), sex},
        {QStringLiteral("HOSPITALNAME"), mdlMain::gstrHospitalName},
        {QStringLiteral("HOSPITALADDRESS"), mdlMain::gstrHospitalAddress},
    };
}
namespace {

// Every slip reads the Inventory database.
const QString kSlipDatabase = QStringLiteral("Inventory");

// A function-local static, so it is created on first use. An empty string means there is no
// override.
QString& folderOverride() {
    static QString folder;
    return folder;
}

} // namespace

// The override wins only when it is non-empty, so setReportsFolder with an empty string returns to
// the program's own folder.
QString reportsFolder() {
    if (!folderOverride().isEmpty())
        return folderOverride();
    return reportsFolderOf(QCoreApplication::applicationDirPath());
}

// The folder is checked on every call. For example, a program in /opt/app/bin with no bin/reports
// folder gets /opt/app/share/pharmacy-dispensing/reports, because cleanPath resolves the "..".
QString reportsFolderOf(const QString& programFolder) {
    const QDir program(programFolder);
    const QString beside = program.filePath(QStringLiteral("reports"));
    if (QFileInfo(beside).isDir())
        return beside;
    return QDir::cleanPath(
        program.filePath(QStringLiteral("../share/pharmacy-dispensing/reports")));
}

void setReportsFolder(const QString& folder) {
    folderOverride() = folder;
}

QString reportPath(const QString& reportFile) {
    QString relative = reportFile;
    // Backslashes become slashes and leading slashes are stripped, so "\ChargeSlip.rpt" becomes
    // "ChargeSlip.rpt". QDir::filePath would return an absolute name unchanged and ignore the
    // reports folder.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return QDir(reportsFolder()).filePath(relative);
}

void RepointReportTables(platform::report::Report& report, const QString& databaseName) {
    // The session must be logged on: its server and user are the tables' log-on.
    mdlMain::sessionConnection();
    // One log-on is built and shared by every table: the session's server and user, with the
    // target database.
    const platform::report::LogOnInfo logOn{mdlMain::SessionComponent->ServerName, databaseName,
                                            mdlMain::SessionComponent->UserID};
    for (platform::report::DatabaseTable& table : report.tables()) {
        table.setLocation(platform::report::repointedLocation(table.location(), databaseName));
        table.setLogOnInfo(logOn);
    }
}

void PrintSlipReportRaising(const QString& reportFile, const ReportParameters& parameterValues,
                            bool reportOption, bool prompt) {
    platform::report::Report report(reportPath(reportFile));
    // A field that the list does not name keeps its own value. If the list holds a name twice, the
    // first entry wins because of the break.
    for (platform::report::ParameterField& field : report.parameterFields()) {
        const QString name = field.name().trimmed().toUpper();
        for (const ReportParameter& value : parameterValues) {
            if (name == value.first) {
                field.setCurrentValue(value.second);
                break;
            }
        }
    }
    report.setPromptForParameters(reportOption);
    RepointReportTables(report, kSlipDatabase);
    // When the fill fails this returns quietly and nothing is printed.
    if (!report.fill(mdlMain::sessionConnection()))
        return; // the user cancelled a parameter prompt
    report.print(platform::printing::currentPrinter(), prompt);
}

void PrintSlipReport(const QString& reportFile, const ReportParameters& parameterValues,
                     bool reportOption, bool prompt) {
    // This wraps the raising variant, so its errors are handled by kit::runGuarded instead of
    // reaching the caller.
    kit::runGuarded(
        [&] { PrintSlipReportRaising(reportFile, parameterValues, reportOption, prompt); });
}

ReportParameters AssessSlipParameters(const QString& name, const QString& userKey,
                                      const QString& reference) {
    // A cash customer has the fixed admission "CASH" and empty hospital number, room, issuer and
    // transaction type.
    return {
        {QStringLiteral("NAME"), name.trimmed()},
        {QStringLiteral("ADMNUM"), QStringLiteral("CASH")},
        {QStringLiteral("HOSPNUM"), QStringLiteral("")},
        {QStringLiteral("ROOM"), QStringLiteral("")},
        {QStringLiteral("ENCODER"), mdlMain::gstrEmployeeName},
        {QStringLiteral("ISSUEDBY"), QStringLiteral("")},
        {QStringLiteral("TRANSTYPE"), QStringLiteral("")},
        {QStringLiteral("INPUTUSERID"), userKey},
        {QStringLiteral("REFNUM"), reference},
        {QStringLiteral("HOSPITALNAME"), mdlMain::gstrHospitalName},
        {QStringLiteral("HOSPITALADDRESS"), mdlMain::gstrHospitalAddress},
    };
}

void PrintAssessSlip(const QString& name, const QString& userKey, const QString& reference) {
    // Neither parameter prompting nor the print dialog is used, so the slip goes straight to the
    // current printer.
    PrintSlipReport(kAssessSlip, AssessSlipParameters(name, userKey, reference), false, false);
}

QString SlipStationName(const QString& stationCode, const QString& fallback) {
    static const std::pair<QString, QString> names[] = {
        {QStringLiteral("OR"), QStringLiteral("Operating Room")},
        {QStringLiteral("ER"), QStringLiteral("Emergency Room")},
        {QStringLiteral("DR"), QStringLiteral("Delivery Room")},
        {QStringLiteral("ICU"), QStringLiteral("Intensive Care Unit")},
        {QStringLiteral("NIC"), QStringLiteral("Neunatal ICU")},
    };
    // The match is exact and case-sensitive, with no trimming. "ICU" gets a name, but "icu" or
    // "ICU " gets the fallback.
    for (const auto& [code, name] : names)
        if (stationCode == code)
            return name;
    return fallback;
}

} // namespace SlipPrinting
