#pragma once

#include "returns/ReturnWindow.h"

#include <memory>

namespace Ui {
class frmReturn;
}

// "Post Returned Medicines ( IN-PATIENT )" and "Adjust Posted Medicines ( IN-PATIENT )": returns
// and corrections of an admitted patient's charged medicines. The board sets ReturnOrAdjustment,
// shows the window and reads nothing back.
class frmReturn : public ReturnWindow, public ReturnStateOf<frmReturn> {
    Q_OBJECT
public:
    explicit frmReturn(QWidget* parent = nullptr);
    ~frmReturn() override;

private:
    std::unique_ptr<Ui::frmReturn> ui;
};
