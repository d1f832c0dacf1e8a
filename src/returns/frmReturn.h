#pragma once

#include "returns/ReturnWindow.h"

#include <memory>

namespace Ui {
class frmReturn;
}

// "Post Returned Medicines ( IN-PATIENT )" and "Adjust Posted Medicines ( IN-PATIENT )": returns
// and corrections of an admitted patient's charged medicines. The board sets ReturnOrAdjustment,
// shows the window and reads nothing back.
class frmReturn : public ReturnWindow {
    Q_OBJECT
public:
    explicit frmReturn(QWidget* parent = nullptr);
    ~frmReturn() override;

    static ReturnState& state();
    static void resetState();
    static qint16 ReturnOrAdjustment() { return state().ReturnOrAdjustment; }
    static void setReturnOrAdjustment(qint16 value) { state().ReturnOrAdjustment = value; }
    static qint16 InorOut() { return state().InorOut; }
    static void setInorOut(qint16 value) { state().InorOut = value; }
    static QString PatientID() { return state().PatientID; }
    static void setPatientID(const QString& value) { state().PatientID = value; }

private:
    std::unique_ptr<Ui::frmReturn> ui;
};
