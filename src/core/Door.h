#pragma once

// The one door between subsystems: every window that one subsystem opens for another is opened
// through a function declared here, inputs in and result out, and defined beside its window. A
// caller includes this header, never the window's own.

#include <QString>

class QWidget;

namespace door {

// The ward-request window on one admitted patient's requests from one station. Returns the
// window's CancelledForm: true when it was left without posting.
bool ShowCommEntry(const QString& patientId, const QString& requestedStationId, QWidget* parent);

// The out-patient request window on one out-patient's requests from one station, whose name
// the header shows. Returns the window's CancelledForm: true when it was left without posting.
bool ShowCommEntryOP(const QString& patientId, const QString& requestedStationId,
                     const QString& stationName, QWidget* parent);

// The manual in-patient posting window.
void ShowEntry(QWidget* parent);

// The cash assessment window. Without a patient it opens for a walk-in buyer (the board's
// "Assessment Entry"); with an out-patient id and the requesting station it opens with that
// patient's pending requests of the station as lines (the board's "CASH", the out-patient request
// window's "Process as CASH").
void ShowCashEntry(const QString& patientId, const QString& requestedStationId, QWidget* parent);

// The replacement of the items of a paid receipt ("Replace Medicine").
void ShowCashReplace(QWidget* parent);

} // namespace door
