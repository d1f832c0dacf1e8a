#pragma once

#include "cash/CashWindow.h"
#include "core/WindowKit.h"

#include <memory>

class QLabel;

namespace Ui {
class frmEntryCash;
}

// "Pharmacy Cash Sales": a patient's paid transcribed orders dispensed as a cash sale. Each order
// takes a brand and a quantity at the item's out-patient price, a type A or type B discount may
// be taken off, and Print posts every line to the cash stock card under cash-invoice slips (drug
// and non-drug lines apart) and prints the receipt. The board sets RoomID and IDNum, shows the
// window modally and reloads its list when EntrySaved comes back True.
//
// The window's work is split by subject: loading, the header, the tendered cash and leaving
// (frmEntryCash.cpp); the lines (frmEntryCashLines.cpp); the discounts
// (frmEntryCashDiscounts.cpp); the posting and the receipt (frmEntryCashPosting.cpp).
class frmEntryCash : public CashWindow, public KeptState<frmEntryCash> {
    Q_OBJECT
public:
    explicit frmEntryCash(QWidget* parent = nullptr);
    ~frmEntryCash() override;

    // What survives between showings.
    struct State {
        QString IDNum;           // the patient whose transcribed orders are sold
        QString RoomID;          // the room the orders were transcribed in
        bool EntrySaved = false; // a sale was posted since the last load
    };

    static QString IDNum() { return state().IDNum; }
    static void setIDNum(const QString& value) { state().IDNum = value; }
    static QString RoomID() { return state().RoomID; }
    static void setRoomID(const QString& value) { state().RoomID = value; }
    static bool EntrySaved() { return state().EntrySaved; }
    static void setEntrySaved(bool value) { state().EntrySaved = value; }

    // Columns of a line in flexMSEntry.
    enum Column : int {
        colLine = 0,          // line number after one blank
        colCode = 1,          // the order's generic code, then the item's code
        colDescription = 2,   // the generic's name, then the item's name and description
        colUnitPrice = 3,     // price charged a unit
        colQuantity = 4,      // quantity
        colStock = 5,         // stock on hand
        colAmount = 6,        // amount, less an applied discount
        colRemarks = 7,       // free text (hidden)
        colPriceIn = 8,       // the item's in-patient price (hidden)
        colPriceOut = 9,      // the item's out-patient price: the price charged (hidden)
        colUnitCost = 10,     // the item's unit cost (hidden)
        colDiscountable = 11, // "*" when the item takes discounts (hidden)
        colDiscounted = 12,   // "*" while a discount is applied to the line (hidden)
        colPaidItem = 14,     // the item of the order's paid line (hidden)
        colPaidAmount = 15,   // the amount the order's paid line was paid (hidden)
        colClass = 16,        // the item's class: "A", "B", "C" drugs, others non-drug (hidden)
        colDosage = 18,       // the order's dosage
        colOrderRemarks = 19, // the order's remarks
        colGeneric = 20,      // "*" while the order waits for its item (hidden)
        colRequest = 21,      // the order's request number (hidden)
        colFullAmount = 23,   // the amount before any discount
        colAmountBefore = 24, // the amount before the latest discount
        colDiscount = 25,     // the line's discount amount
        kColumns = 26,
    };
    static constexpr int kDesignRows = 31;

    QLabel* lblPatInfo(int index) const;

    // Row rules.
    bool CanSaveRow(qint16 intRow) override;
    // Every line is complete; an empty grid never is.
    bool CanSave() const;
    QString TotalCharges();

    // "PH" and the number padded to 8 digits; the same text as a number of more digits.
    static QString PadNumber(const QString& text, int length);
    static QString CashInvoiceSlip(double cashNumber);
    void ComputeChange();
    void ClearAll(bool blnClearAll);

    void cmdPrintSave_Click();
    void chkTypeA_Click();
    void chkTypeB_Click();
    void cmdApplyA_Click();
    void cmdApplyB_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Loading and leaving (frmEntryCash.cpp).
    void Form_Load() override;
    void Form_Activate() override;
    bool unsavedLines() const override;
    void layOutGrid();
    void loadOrders();
    void showSlipNumber();
    void txtCash_GotFocus();
    void txtCash_LostFocus();
    void txtCash_Enter();
    platform::Money cashValue() const;

    // The entry grid's calls into the window (frmEntryCashLines.cpp).
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_Click() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    // Lines (frmEntryCashLines.cpp).
    void itemEntry();
    bool mustBeScanned(const QString& code);
    void takeItem(int row);
    void priceLine(int row, double quantity);
    void commitQuantity();
    bool substitute();
    void refreshPrint();
    void showTotal();

    // Discounts (frmEntryCashDiscounts.cpp).
    void fillRateLists();
    static int rateOf(const QString& entry);
    void ComputeAllDiscounts();
    platform::Money ComputeDiscount(platform::Money amount) const;
    void RemoveDiscounts();
    void OtherDiscountItems();

    // Posting (frmEntryCashPosting.cpp).
    bool printRefused();
    bool totalIsNotWhatWasPaid();
    void postSale();
    void postLine(int row, const QString& slip, const QString& group, bool drug);
    void printReceipt(const QString& remark);

    std::unique_ptr<Ui::frmEntryCash> ui;
    kit::PatientHeader header_;

    // Window state, cleared at every load.
    bool firstActivation_ = false;    // the caption is set at the first activation
    bool clearTotalsOnFocus_ = false; // the grid was cleared: the totals empty at its next focus
    bool posted_ = false;             // the sale was posted: the window closes without asking
    QString appliedDiscount_;         // the type and rates of the last Apply, for the receipt
};
