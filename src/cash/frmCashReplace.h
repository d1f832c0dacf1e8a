#pragma once

#include "cash/CashWindow.h"
#include "core/LookupBox.h"

#include <memory>

namespace platform {
class FlexGrid;
}

namespace Ui {
class frmCashReplace;
}

// "Replace Medicine": changes the medicines of a cash receipt already paid. The receipt is looked
// up by its OR number and its items listed above; the new items are keyed below and priced like
// an assessment; Save or Print takes every item of the receipt back on the stock card and charges
// the new ones under the receipt's own number, provided they cost no more than the receipt.
//
// The window's work is split by subject: the receipt, the lines and leaving (frmCashReplace.cpp);
// posting and the receipt (frmCashReplacePosting.cpp).
class frmCashReplace : public CashLineWindow {
    Q_OBJECT
public:
    explicit frmCashReplace(QWidget* parent = nullptr);
    ~frmCashReplace() override;

    static constexpr int kRows = 31;
    static constexpr int kColumns = 16;

    // Columns of the receipt's rows in flexGrdReplace that the window reads.
    enum ReceiptColumn : int {
        rcCode = 1,
        rcUnitPrice = 3,
        rcQuantity = 4,
        rcDiscount = 5,
        rcAmount = 6,
        rcDoctor = 9,
        rcHospNum = 10,
        rcPatient = 11,
    };

    platform::FlexGrid& flexGrdReplace() const;
    // The receipt's rows listed above (0 before a receipt is loaded).
    int receiptRows() const { return receiptRows_; }

    // Loads the paid receipt of that number; False (the window unchanged) when there is none.
    bool GetItemToReplace(const QString& orNumber);
    void TotalToReplace();
    // The new lines go; the receipt stays loaded.
    void ClearAll(bool blnClearAll) override;

    void cmdORnumber_Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load() override;
    void showEmptyReceipt();
    void flexMSEntry_DblClick() override;
    // The receipt of the number in txtORNumber: true when it was loaded.
    bool lookUpReceipt();
    bool settled() override;

    // Posting (frmCashReplacePosting.cpp).
    bool saveLines(bool print) override;
    void printSlip() override;
    void posted() override;
    bool SaveReplacement();
    void postReplacement(const QString& number);
    void PrintReplacementReceipt();

    std::unique_ptr<Ui::frmCashReplace> ui;
    int receiptRows_ = 0;
    kit::LookupBox receiptBox_; // txtORNumber, over the receipt loaded
};
