#pragma once

#include "core/ModalChoiceDialog.h"
#include "core/PictureDialog.h"
#include "platform/Money.h"

#include <memory>

namespace Ui {
class frmOverQty;
}

// Asked when a committed quantity or line value is unusually large: are the entries correct?
class frmOverQty : public PictureDialog, public ModalChoiceDialog<frmOverQty> {
    Q_OBJECT
public:
    explicit frmOverQty(QWidget* parent = nullptr);
    ~frmOverQty() override;

    // What survives between showings.
    struct State {
        QString DrugName;
        double Quantity = 0;
        platform::Money UnitPrice;
        qint16 Choice = 0; // 1 the entries are correct, 2 they are not
    };

    static QString DrugName() { return state().DrugName; }
    static void setDrugName(const QString& value) { state().DrugName = value; }
    static double Quantity() { return state().Quantity; }
    static void setQuantity(double value) { state().Quantity = value; }
    static platform::Money UnitPrice() { return state().UnitPrice; }
    static void setUnitPrice(platform::Money value) { state().UnitPrice = value; }
    static qint16 Choice() { return state().Choice; }
    static void setChoice(qint16 value) { state().Choice = value; }

    // A quantity above 100, or a value (quantity times unit price) above 5000.
    static bool IsLargeLine(double quantity, platform::Money unitPrice);
    // The entry windows' check of a committed line: a large line (IsLargeLine) asks whether the
    // entries are correct. True when the line is kept: nothing was asked, or this showing's
    // answer was not 2.
    static bool ConfirmLargeLine(QWidget* parent, const QString& drugName, double quantity,
                                 platform::Money unitPrice);

    void imgYes_Click(int Index);
    void imgNo_Click(int Index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void answer(qint16 choice);

    std::unique_ptr<Ui::frmOverQty> ui;
};
