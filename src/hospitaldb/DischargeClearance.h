#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>

namespace db {
class Connection;
}

// A patient's discharge clearance, written by the hospital's function alone (Pharma_ClearPatient)
// with the clearance window's rules: a patient with a discharge notice and no request to the
// department still pending, once, and by a pharmacy workstation for the pharmacy alone. On a
// server the function runs with the owner's rights (no workstation adds a clearance row itself);
// the embedded engine runs the stand-in below.
namespace hospitaldb::clearance {

// What the clearance answers.
enum class ClearanceResult : int {
    Cleared = 0,        // the clearance is recorded
    WithPending = 1,    // the patient has requests still pending
    AlreadyCleared = 2, // the department cleared the patient before
    NoNotice = 3,       // the patient has no discharge notice
};

// The requests of an admission (the first value) to a department (the second) that are still
// pending: " FROM ... WHERE ...", after a select list.
extern const QString kPendingRequests;
int pendingRequests(db::Connection& c, const QString& admission, const QString& department);

// The department a call names; the pharmacy when it names none.
QString department(const QVariantList& args, int index);

// The server's function, as SQL.
QString serverFunction();
// Pharma_ClearPatient(admission, department, employee, remarks) on the embedded engine: the
// ClearanceResult.
QVariant clearPatient(db::Connection& c, const QVariantList& args);

} // namespace hospitaldb::clearance
