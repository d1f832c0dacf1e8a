#pragma once

#include <QString>

// What an entry window opened on one patient keeps between showings: the patient its caller
// gives before opening it. `Window` makes the state the window's own; the window registers
// resetState() with the program's state resets.
template <typename Window> class PatientState {
public:
    struct State {
        QString PatientID;
    };
    static State& state() {
        static State s;
        return s;
    }
    static void resetState() { state() = State(); }
    static QString PatientID() { return state().PatientID; }
    static void setPatientID(const QString& value) { state().PatientID = value; }
};
