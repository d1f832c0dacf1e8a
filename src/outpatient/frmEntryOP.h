#pragma once

#include "core/LookupBox.h"
#include "core/PostingChecks.h"
#include "outpatient/ManualOutPatientWindow.h"

#include <memory>

namespace Ui {
class frmEntryOP;
}

// "Manual Posting ( OUT-PATIENT )": drugs charged to an out-patient without a station request,
// either a registered visit or a walk-in known only in the patient master file (posted as a new
// visit). The pharmacist finds the patient, takes a charge account and a doctor, keys the lines,
// may give a type A discount, and saves them under one charge slip or prints that slip.
//
// Split by subject: opening, the visit's gates, the account and the doctor (frmEntryOP.cpp); the
// lines and the discount panel (frmEntryOPLines.cpp); the save and the print (frmEntryOPSave.cpp).
// The patient lookup, the slip and the ways out are the out-patient windows'
// (ManualOutPatientWindow).
class frmEntryOP : public ManualOutPatientWindow {
    Q_OBJECT
public:
    explicit frmEntryOP(QWidget* parent = nullptr);
    ~frmEntryOP() override;

    // Columns of a line in flexMSEntry: the out-patient windows' first nine, then these. The
    // price (colPrice) is the unit price in use, the out-patient price (zero width).
    struct Column : OutPatientLineColumns {
        enum Own : int {
            colDiscounted = 9,  // "*" while a discount type is applied (zero width)
            colDiscount = 10,   // the line's discount (zero width)
            colBaseAmount = 11, // the amount before any discount (zero width)
            colPriceIn = 12,    // the item's in-patient price (zero width)
            colLot = 13,        // lot number (never filled)
            kColumns = 14,
        };
    };
    using enum Column::Own;

    bool CanSaveRow(qint16 intRow) override;

    void cmdDocCode_Click();
    void cmdPrintSave_Click() override;
    void cmdApplyA_Click();
    void chkTypeA_Click();

private:
    // Opening, the patient, account and doctor (frmEntryOP.cpp).
    void Form_Load();
    bool acceptVisit(const QString& pick) override;
    bool acceptWalkIn(const QString& pick) override;
    bool accountLookup() override;
    // True when a doctor was taken (before an action: or none named).
    bool doctorLookup(mdlMain::DoctorLookup when);
    bool settled() override;
    void refreshButtons() override;

    // Lines and discounts (frmEntryOPLines.cpp).
    void itemLookup();
    void showTotals();
    void ComputeAllDiscounts();
    void RemoveDiscounts() override;

    // Save (frmEntryOPSave.cpp).
    bool lineChecks();
    Saved Save() override;
    QString postLines() override;
    bool printSlip() override;
    QString slipStation(const QString& id) const override;
    void ClearAll() override;

    std::unique_ptr<Ui::frmEntryOP> ui;
    kit::DoctorBox doctorBox_; // txtDocCode, over the doctor lblDoctor names
};
