#pragma once

#include "core/KeptState.h"
#include "returns/ReturnWindow.h"

#include <memory>

namespace Ui {
class frmReturnOP;
}

// "Post Returned Medicines ( OUT-PATIENT )" and "Adjust Posted Medicines ( OUT-PATIENT )":
// returns and corrections of an out-patient visit's charged medicines. The board sets
// ReturnOrAdjustment, shows the window and reads nothing back.
//
// The out-patient kind of the return windows: the visit is found by its number or from the
// visit list, through the visit's own gate (today's visit, or late charges allowed); a picked
// issue keeps the line's quantity, and the posted lines say "O".
class frmReturnOP : public ReturnWindow, public KeptState<frmReturnOP> {
    Q_OBJECT
public:
    explicit frmReturnOP(QWidget* parent = nullptr);
    ~frmReturnOP() override;

private:
    QString pickPatient() override;
    bool loadPatient(const QString& id) override;
    void patientNotFound() override;
    QString gateRefusal(const QString& id) const override;
    Patient patientRecord(const QString& id) const override;
    void showPatient() override;
    void takeIssue(int row, const suite::IssuedMedicinesComponent& issue) override;

    std::unique_ptr<Ui::frmReturnOP> ui;
};
