#pragma once

#include <QDialog>
#include <memory>

namespace Ui {
class frmShift;
}

// "Shift Entry": the working shift every posting records. It proposes the shift of the server's
// hour; OK is the only way out.
class frmShift : public QDialog {
    Q_OBJECT
public:
    explicit frmShift(QWidget* parent = nullptr);
    ~frmShift() override;

    // What survives between showings.
    struct State {
        qint16 Shift = 0;          // 0 before the first choice, then 1 to 3
        qint16 shiftAtOpening = 0; // Shift when the window was loaded
    };
    static State& state();
    static void resetState();

    static qint16 Shift() { return state().Shift; }
    static void setShift(qint16 value) { state().Shift = value; }

    void cmdOk_Click();

public slots:
    // Only OK closes the window.
    void reject() override {}

protected:
private:
    void Form_Load();
    void proposeFromServerTime();
    void selectShift(qint16 shift);

    std::unique_ptr<Ui::frmShift> ui;
};
