#pragma once

#include "core/ModalChoiceDialog.h"
#include "core/PictureDialog.h"

#include <array>
#include <memory>

class PictureButton;

namespace Ui {
class frmOverStock;
}

// Asked when a committed quantity is more than the stock on hand: proceed, find a substitute
// drug, or cancel the entry. Fully usable from the keyboard (Tab, Down, Up, Enter, Esc).
class frmOverStock : public PictureDialog, public ModalChoiceDialog<frmOverStock> {
    Q_OBJECT
public:
    explicit frmOverStock(QWidget* parent = nullptr);
    ~frmOverStock() override;

    // What survives between showings.
    struct State {
        QString Choice; // "1" proceed, "2" find a substitute, "X" cancel the entry
    };

    static QString Choice() { return state().Choice; }
    static void setChoice(const QString& value) { state().Choice = value; }

    // The button the keyboard highlight is on: 1 Proceed, 2 Find, 3 Cancel.
    qint16 highlighted() const { return highlight_; }

    void imgProceed_Click(int Index);
    void imgFind_Click(int Index);
    void imgCancel_Click(int Index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void moveHighlight(bool forward);
    void answer(const QString& choice);

    std::unique_ptr<Ui::frmOverStock> ui;
    std::array<PictureButton*, 3> buttons_{};
    qint16 highlight_ = 0;
};
