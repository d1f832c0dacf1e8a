#pragma once

#include <QList>
#include <QString>
#include <utility>

namespace platform::report {
class Report;
}

// Every slip, receipt and label report printed directly goes through here: open the report
// file of the program folder, fill the parameter fields the caller names, point the tables at
// the hospital's database with the session's log-on, and print.
namespace SlipPrinting {

// A value for a report's parameter field: the name as the caller knows it (upper case) and the
// text. A field matches when its name, trimmed and upper-cased, equals the name exactly.
using ReportParameter = std::pair<QString, QString>;
using ReportParameters = QList<ReportParameter>;

// What a window puts on a charge slip ("\ChargeSlip.rpt", "\ChargeSlip_Preview.rpt"). The
// slip's parameters add the encoder's initials (gstrEmployeeInitial), the admission's charge
// account and the hospital's name and address.
struct ChargeSlipFields {
    QString name;
    QString admission;
    QString hospitalNumber;
    QString room;
    QString issuedBy;
    QString transactionType; // "CF" a request's slip, "MP" a manual posting or a preview
    QString inputUser;       // the key the slip's print lines were written under
    QString reference;       // the slip number
    QString doctor;
    QString station;
    QString age;
    QString sex;

    ReportParameters parameters() const;
};

// The folder the report files are opened from: "reports" beside the program (a build tree), else
// where an installation keeps them (share/pharmacy-dispensing/reports beside the program's bin
// folder). Tests point it at the source tree's reports folder; an empty folder goes back to the
// program's own.
QString reportsFolder();
// The same for a program in `programFolder`.
QString reportsFolderOf(const QString& programFolder);
void setReportsFolder(const QString& folder);
// The path of a report file named as the program names it ("\ChargeSlip.rpt").
QString reportPath(const QString& reportFile);

// Prints the report once on the current printer. `reportOption` is the report's one Boolean
// option (asking for parameter fields nobody gave a value); `prompt` shows the print dialog.
// A missing or faulty file, a failed log-on or an engine error shows its description in a
// message box and prints nothing.
void PrintSlipReport(const QString& reportFile, const ReportParameters& parameterValues,
                     bool reportOption, bool prompt);
// The same for callers that handle errors themselves: raises the AppError instead of showing
// it.
void PrintSlipReportRaising(const QString& reportFile, const ReportParameters& parameterValues,
                            bool reportOption, bool prompt);

// Moves every table of the report to `databaseName`, keeping its owner and table part, and
// records the session's log-on for it (server, that database, user). Raises AppError when
// nobody is logged on or a location cannot be moved.
void RepointReportTables(platform::report::Report& report, const QString& databaseName);

// The station a charge slip names for the requesting station's code: the rooms that send
// requests without keeping patients by their names, any other station as `fallback` (the
// window's station text).
QString SlipStationName(const QString& stationCode, const QString& fallback);

// The assessment slip of a cash customer, whose lines were written under `userKey` and
// `reference` just before.
inline const QString kAssessSlip = QStringLiteral("\\AssessSlip.rpt");
// Its parameters, as the board's reprint gives them; the assessment window adds the doctor.
ReportParameters AssessSlipParameters(const QString& name, const QString& userKey,
                                      const QString& reference);
// The board's reprint of the slip.
void PrintAssessSlip(const QString& name, const QString& userKey, const QString& reference);

} // namespace SlipPrinting
