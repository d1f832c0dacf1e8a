#pragma once

#include "cash/CashLines.h"
#include "core/entrygrid/EntryGridHost.h"

#include <QDialog>
#include <memory>

class EntryGrid;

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
class frmCashReplace : public QDialog, private EntryGridHost {
    Q_OBJECT
public:
    explicit frmCashReplace(QWidget* parent = nullptr);
    ~frmCashReplace() override;

    static constexpr int kRows = 31;
    static constexpr int kColumns = 16;

    // Columns of the receipt's rows in flexGrdReplace that the window reads.
    enum ReceiptColumn : int {
        rcCode = 1,
        rcQuantity = 4,
        rcAmount = 6,
        rcDoctor = 9,
        rcHospNum = 10,
        rcPatient = 11,
    };

    EntryGrid& entry() const { return *entry_; }
    platform::FlexGrid& flexGrdReplace() const;
    // The receipt's rows listed above (0 before a receipt is loaded).
    int receiptRows() const { return receiptRows_; }

    // A line can be posted: it has a code and a quantity above 0.
    bool CanSaveRow(qint16 intRow) override;

    // Loads the paid receipt of that number; False (the window unchanged) when there is none.
    bool GetItemToReplace(const QString& orNumber);
    void TotalToReplace();
    void ClearAll(bool blnClearAll);

    void cmdORnumber_Click();
    void cmdClearRow_Click();
    void cmdClearAll_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdClose_Click();

public slots:
    // Esc, however it reaches the dialog, is the Close button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void showEmptyReceipt();
    void showTotal();

    // The entry grid's calls into the window.
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;
    void refreshCancelButton();

    // Posting (frmCashReplacePosting.cpp).
    bool SaveReplacement();
    void postReplacement(const QString& number);
    void PrintReplacementReceipt();
    void endPosting(bool print);

    std::unique_ptr<Ui::frmCashReplace> ui;
    EntryGrid* entry_ = nullptr;
    std::unique_ptr<cash::CashLineEntry> lines_;
    int receiptRows_ = 0;
};
