#pragma once

#include <optional>

#include "platform/Money.h"

// The one door between subsystems: every window that one subsystem opens for another is opened
// through a function declared here, inputs in and result out, and defined beside its window. A
// caller includes this header, never the window's own.

#include <QDateTime>
#include <QString>

class QWidget;

namespace door {

// The ward-request window on one admitted patient's requests from one station. Returns the
// window's CancelledForm: true when it was left without posting.
bool ShowCommEntry(const QString& patientId, const QString& requestedStationId, QWidget* parent);

// The unit-dose window on one admitted patient's standing orders.
void ShowUDEntry(const QString& patientId, QWidget* parent);

// The out-patient request window on one out-patient's requests from one station, whose name
// the header shows. Returns the window's CancelledForm: true when it was left without posting.
bool ShowCommEntryOP(const QString& patientId, const QString& requestedStationId,
                     const QString& stationName, QWidget* parent);

// The manual in-patient posting window.
void ShowEntry(QWidget* parent);
// The manual out-patient posting window (src/outpatient/frmEntryOP).
void ShowEntryOP(QWidget* parent);
// The employee's medicines window (src/outpatient/frmEmployee).
void ShowEmployee(QWidget* parent);

// The list of medicines posted to an admitted patient: `idNum` lists that admission at once and
// keeps it, "" opens the list empty for the user to find a patient.
void ShowListPosted(const QString& idNum, QWidget* parent);
// The same for an out-patient visit, by its OPD number.
void ShowListPostedOP(const QString& idNum, QWidget* parent);

// The inputs of the report viewer. Each report reads the ones its caller sets (the viewer's
// report table says which); the others go unread.
struct ReportInputs {
    QDateTime ReportDate;       // its date alone counts
    QString StartDate, EndDate; // "mm/dd/yyyy"
    QString DrugCode, DrugName, OnHand;
    bool Checked = false; // the distribution reports: location 17; cash receipt: remark
    QString AdmNum;
    platform::Money TotalPosted, TotalReturned, TotalDiscount, TotalAdjusted;
    std::optional<platform::Money> Total; // the posted lists' net, as their "Total:" shows it
    QString DispenserCode;
    QString EmployeeNumber;
    QString PatientName, Doctor, Room, HospNum, Station; // the drug profile
    QString vlRefnum;                                    // the verification report
    QString ItemID, ItemName, LocationID;                // the PDEA report
    QString SupplierID;                                  // the senior-citizen report
};

// The report viewer showing report `whatReport` (1 to 27) with those inputs. Reports 1, 25 and
// 26 open beside the caller and return at once; a new one of them replaces the one open. Every
// other report is shown modally and returns when the viewer closes.
void ShowReport(qint16 whatReport, const ReportInputs& inputs, QWidget* parent);
// The regulated-drug report's window: its "Generate Report" closes it and shows report 25
// beside the main window.
void ShowPDEA(QWidget* parent);
// The report-date window of the daily reports, for report type `reportType` (1 to 8).
void ShowReports(qint16 reportType, QWidget* parent);
// The date-range report window: `reportType` 1 the income summary, 27 the senior-citizen
// dispensed report.
void ShowReportsRange(qint16 reportType, QWidget* parent);
// The drug distribution report window ("Drugs Consumption Report").
void ShowPostedDrugs(QWidget* parent);
// The dispenser report window.
void ShowDispReport(QWidget* parent);
// The outside-medicine window.
void ShowOutsideMeds(QWidget* parent);

// The cash assessment window. Without a patient it opens for a walk-in buyer (the board's
// "Assessment Entry"); with an out-patient id and the requesting station it opens with that
// patient's pending requests of the station as lines (the board's "CASH", the out-patient request
// window's "Process as CASH").
void ShowCashEntry(const QString& patientId, const QString& requestedStationId, QWidget* parent);

// The replacement of the items of a paid receipt ("Replace Medicine"). True when a replacement
// was posted (its receipt has then left the paid assessments).
bool ShowCashReplace(QWidget* parent);

// The return window of an admitted patient: `returnOrAdjustment` 1 posts returned medicines
// under a credit memo, 2 corrections under an adjustment slip.
void ShowReturn(int returnOrAdjustment, QWidget* parent);
// The same for an out-patient visit.
void ShowReturnOP(int returnOrAdjustment, QWidget* parent);
// The cash-sales window on one patient's paid transcribed orders in one room. Returns the
// window's EntrySaved: true when a sale was posted.
bool ShowEntryCash(const QString& idNum, const QString& roomId, QWidget* parent);

// The discharge notices ("Discharge Notice"): the patient the pharmacist chose to clear. Valid is
// true when a patient without pending requests was chosen; IDNum then holds the admission
// number.
struct DischargeChoice {
    bool Valid = false;
    QString IDNum;
};
DischargeChoice ShowDischargeNotice(QWidget* parent);
// The clearance of one noticed admission for discharge ("Clear Patient").
void ShowClearPatient(const QString& idNum, QWidget* parent);

} // namespace door
