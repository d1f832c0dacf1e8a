#pragma once

#include "returns/ReturnWindow.h"

#include <memory>

namespace Ui {
class frmReturnOP;
}

// "Post Returned Medicines ( OUT-PATIENT )" and "Adjust Posted Medicines ( OUT-PATIENT )":
// returns and corrections of an out-patient visit's charged medicines. The board sets
// ReturnOrAdjustment, shows the window and reads nothing back.
class frmReturnOP : public ReturnWindow, public ReturnStateOf<frmReturnOP> {
    Q_OBJECT
public:
    explicit frmReturnOP(QWidget* parent = nullptr);
    ~frmReturnOP() override;

private:
    std::unique_ptr<Ui::frmReturnOP> ui;
};
