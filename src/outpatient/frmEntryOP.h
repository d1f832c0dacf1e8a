#pragma once

#include "core/PatientGates.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGridHost.h"
#include "core/entrygrid/EntryLines.h"

#include <QDialog>
#include <memory>
#include <optional>

class EntryGrid;
class QComboBox;
class QLabel;

namespace Ui {
class frmEntryOP;
}

// "Manual Posting ( OUT-PATIENT )": drugs charged to an out-patient without a station request,
// either a registered visit or a walk-in known only in the patient master file (posted as a new
// visit). The pharmacist finds the patient, takes a charge account and a doctor, keys the lines,
// may give a type A discount, and saves them under one charge slip or prints that slip.
//
// Split by subject: opening, the patient, account and doctor, leaving (frmEntryOP.cpp); the lines
// and the discount panel (frmEntryOPLines.cpp); the save and the print (frmEntryOPSave.cpp).
class frmEntryOP : public QDialog, private EntryGridHost {
    Q_OBJECT
public:
    explicit frmEntryOP(QWidget* parent = nullptr);
    ~frmEntryOP() override;

    // Columns of a line in flexMSEntry.
    enum Column : int {
        colLine = 0,
        colCode = 1,
        colDescription = 2,
        colDosage = 3,
        colQuantity = 4,
        colStock = 5,
        colAmount = 6,
        colRemarks = 7,
        colPrice = 8,       // unit price in use: the out-patient price (zero width)
        colDiscounted = 9,  // "*" while a discount type is applied (zero width)
        colDiscount = 10,   // the line's discount (zero width)
        colBaseAmount = 11, // the amount before any discount (zero width)
        colPriceIn = 12,    // the item's in-patient price (zero width)
        colLot = 13,        // lot number (never filled)
        kColumns = 14,
    };
    static constexpr int kRows = 31;

    // An out-patient visit to show when the window opens; no caller sets it.
    QString PatientID;

    EntryGrid& entry() const { return *entry_; }
    QLabel* lblPatInfo(int index) const;

    bool CanSaveRow(qint16 intRow) override;

    // The patient the last accepted lookup found; the lines are posted and printed for it,
    // whatever the shared components load since.
    struct Patient {
        bool walkIn = false;
        QString opdNumber; // empty for a walk-in
        QString hospitalNumber;
        mdlMain::PatientGates gates; // a registered visit's: of today, or late charges
    };
    const std::optional<Patient>& acceptedPatient() const { return patient_; }

    // The rates a discount list offers, lowest first ("10%", "12.5%"); type A or type B.
    static QStringList DiscountRates(bool typeA);
    // The percentage of a listed rate: its number, as listed.
    static double RateOf(const QString& listed);

    void cmdHospNum_Click();
    void cmdAcctNum_Click();
    void cmdDocCode_Click();
    void cmdClearRow_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdApplyA_Click();
    void chkTypeA_Click();
    void cmdClose_Click();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Opening, the patient, account and doctor (frmEntryOP.cpp).
    void Form_Load();
    void layOutGrid();
    void patientLookup();
    void acceptVisit(const QString& pick);
    void acceptWalkIn(const QString& pick);
    void accountLookup();
    void doctorLookup();
    void refreshButtons();
    void focusIfEnabled(QWidget* widget);

    // Lines and discounts (frmEntryOPLines.cpp).
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_Click() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;
    void itemLookup();
    void showTotals();
    void ComputeAllDiscounts();
    void RemoveDiscounts();
    static void fillRates(QComboBox& list, const QStringList& rates);

    // Save (frmEntryOPSave.cpp).
    using SaveResult = EntryLines::SaveResult;
    bool lineChecks();
    SaveResult Save();
    QString postLines();
    bool printSlip();
    void ClearAll();

    std::unique_ptr<Ui::frmEntryOP> ui;
    EntryGrid* entry_ = nullptr;
    std::unique_ptr<EntryLines> lines_;
    std::optional<Patient> patient_;

    bool blnSaved = false;
    bool blnPrinted = false;
    bool blnPrinting = false;
};
