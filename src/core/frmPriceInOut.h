#pragma once

#include "core/ModalChoiceDialog.h"
#include "core/PictureDialog.h"
#include "platform/Money.h"

#include <memory>

namespace Ui {
class frmPriceInOut;
}

// "Change In-Patient Price" (its one caption, whichever price the line is charged): charges a line
// at another unit price, never below the item's actual price. It has no cancel: proceeding with
// the proposed price keeps it. Its figures are the line's: its price, its quantity and the amount
// the new price gives it.
class frmPriceInOut : public PictureDialog, public ModalChoiceDialog<frmPriceInOut> {
    Q_OBJECT
public:
    explicit frmPriceInOut(QWidget* parent = nullptr);
    ~frmPriceInOut() override;

    // What survives between showings.
    struct State {
        QString ItemDesc;
        qint16 ItemQuantity = 0;
        // The quantity the line holds, which its new amount is of (a line may hold a part of a
        // unit, which ItemQuantity, a whole number, leaves out).
        double LineQuantity = 0;
        platform::Money ItemPrice;    // in: the actual price; out: the unit price chosen
        platform::Money NewItemPrice; // the unit price now charged, proposed as the new one
        platform::Money TotalAmount;  // in: the line's amount; out: quantity x chosen price
    };

    static QString ItemDesc() { return state().ItemDesc; }
    static void setItemDesc(const QString& value) { state().ItemDesc = value; }
    static qint16 ItemQuantity() { return state().ItemQuantity; }
    // Sets the line's quantity too; a caller whose line holds a part of a unit sets that after.
    static void setItemQuantity(qint16 value) {
        state().ItemQuantity = value;
        state().LineQuantity = value;
    }
    static double LineQuantity() { return state().LineQuantity; }
    static void setLineQuantity(double value) { state().LineQuantity = value; }
    static platform::Money ItemPrice() { return state().ItemPrice; }
    static void setItemPrice(platform::Money value) { state().ItemPrice = value; }
    static platform::Money NewItemPrice() { return state().NewItemPrice; }
    static void setNewItemPrice(platform::Money value) { state().NewItemPrice = value; }
    static platform::Money TotalAmount() { return state().TotalAmount; }
    static void setTotalAmount(platform::Money value) { state().TotalAmount = value; }

    void imgProceed_Click(int Index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    bool checkPrice();
    // The total of the line at the price the box holds, as it is typed (blank while it holds no
    // price).
    void showTotal();
    void proceed();
    void focusNewPrice();

    std::unique_ptr<Ui::frmPriceInOut> ui;
    bool checking_ = false;
};
