#pragma once

#include "core/KeptState.h"

#include <QString>

// What an entry window opened on one patient keeps between showings: the patient its caller
// gives before opening it. The window registers resetState() with the program's state resets.
template <typename Window> class PatientState : public KeptState<Window> {
public:
    struct State {
        QString PatientID;
    };
    using KeptState<Window>::state;

    static QString PatientID() { return state().PatientID; }
    static void setPatientID(const QString& value) { state().PatientID = value; }
};
