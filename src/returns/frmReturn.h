#pragma once

#include "core/KeptState.h"
#include "returns/ReturnWindow.h"

#include <memory>

namespace Ui {
class frmReturn;
}

// "Post Returned Medicines ( IN-PATIENT )" and "Adjust Posted Medicines ( IN-PATIENT )": returns
// and corrections of an admitted patient's charged medicines. The board sets ReturnOrAdjustment,
// shows the window and reads nothing back.
//
// The in-patient kind of the return windows: the admission is found by its number or from the
// admission list, through the bill and the clearance, and its header names the station and the
// room; a picked issue offers its whole quantity.
class frmReturn : public ReturnWindow, public KeptState<frmReturn> {
    Q_OBJECT
public:
    explicit frmReturn(QWidget* parent = nullptr);
    ~frmReturn() override;

private:
    QString pickPatient() override;
    bool loadPatient(const QString& id) override;
    void patientNotFound() override;
    QString gateRefusal(const QString& id) const override;
    Patient patientRecord(const QString& id) const override;
    void showPatient() override;
    void takeIssue(int row, const suite::IssuedMedicinesComponent& issue) override;

    std::unique_ptr<Ui::frmReturn> ui;
};
