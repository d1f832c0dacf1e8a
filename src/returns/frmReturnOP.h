#pragma once

#include "returns/ReturnWindow.h"

#include <memory>

namespace Ui {
class frmReturnOP;
}

// "Post Returned Medicines ( OUT-PATIENT )" and "Adjust Posted Medicines ( OUT-PATIENT )":
// returns and corrections of an out-patient visit's charged medicines. The board sets
// ReturnOrAdjustment, shows the window and reads nothing back.
class frmReturnOP : public ReturnWindow {
    Q_OBJECT
public:
    explicit frmReturnOP(QWidget* parent = nullptr);
    ~frmReturnOP() override;

    static ReturnState& state();
    static void resetState();
    static qint16 ReturnOrAdjustment() { return state().ReturnOrAdjustment; }
    static void setReturnOrAdjustment(qint16 value) { state().ReturnOrAdjustment = value; }
    static qint16 InorOut() { return state().InorOut; }
    static void setInorOut(qint16 value) { state().InorOut = value; }
    static QString PatientID() { return state().PatientID; }
    static void setPatientID(const QString& value) { state().PatientID = value; }

private:
    std::unique_ptr<Ui::frmReturnOP> ui;
};
