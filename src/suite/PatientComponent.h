#pragma once

#include "platform/db/Recordset.h"
#include "suite/Component.h"

#include <QVariant>

namespace suite {

// Admissions: the request board's list of pending requests, the unit-dose patients and the
// current admission, which stays loaded until the next successful LoadInfo.
class PatientComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
    bool InitConnect(const QString& connectionString) { return InitConnection(connectionString); }

    // Pending pharmacy requests, one row per patient and requesting station. Columns by position:
    // 0 hospital number, 1 patient id, 2 patient name, 3 number of pending lines ("(RX)-" and the
    // room while the patient carries a prescription mark), 4 room, 5 first request
    // ("mm/dd/yyyy hh:mm:ss"), 6 requesting station's name, 7 its id, 8 billing date
    // ("mm/dd/yyyy", empty while unbilled), 9 warning. `option` 1 lists `station` only, 2 every
    // station; `sort` 1 is first in first out, anything else by patient name; `kind` "O" lists
    // out-patients, anything else in-patients. A search text narrows the list to the patients
    // whose name, id or hospital number contains it.
    db::Recordset LoadCommunication(const QString& station, const QString& search, int option,
                                    int sort, const QString& kind);

    // Admitted patients with active unit-dose orders, in the columns of LoadCommunication (3 the
    // number of active orders, 5 the first order's start, 6 and 7 the patient's station).
    db::Recordset ListUnitDosePatients(const QString& station, int option, int sort);

    // Loads an admission; False (and the last admission kept) when there is none.
    bool LoadInfo(const QVariant& admissionNumber);

    QString AdmissionNumber;
    QString HospitalNumber;
    QString PatientName;
    QString RoomNumber;
    QString Room; // the room's class
    QString StationID;
    QString Station;
    QString Doctor;
    QString DoctorID;
    QString Age;
    QString Sex;
    QString Company;
    QString Billed; // "mm/dd/yyyy"; "01/01/1900" while no bill has been made
    bool SeniorCitizen = false;
};

} // namespace suite
