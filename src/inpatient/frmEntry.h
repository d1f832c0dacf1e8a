#pragma once

#include "core/manualentry/AdmissionEntryWindow.h"

#include <memory>

namespace Ui {
class frmEntry;
}

// "Manual Posting ( IN-PATIENT )": drugs charged to an admitted patient without a ward request.
// The pharmacist finds the admission, keys the lines into the entry grid and saves them to the
// stock card under one charge slip, or prints that slip. The board shows it without inputs and
// reads nothing back, so nothing of it survives between showings.
//
// The window's work is split by subject: opening and its billing gates (frmEntry.cpp); the lines
// (frmEntryLines.cpp); save, print and preview (frmEntrySave.cpp). The patient search, the doctor
// and the ways out are the admission windows' (AdmissionEntryWindow).
class frmEntry : public AdmissionEntryWindow {
    Q_OBJECT
public:
    explicit frmEntry(QWidget* parent = nullptr);
    ~frmEntry() override;

    // Columns of a line in flexMSEntry.
    enum Column : int {
        colLine = 0,        // line number after one blank
        colCode = 1,        // item code
        colDescription = 2, // drug name, a blank, description
        colDosage = 3,      // dosage code
        colQuantity = 4,    // quantity (decimals allowed)
        colStock = 5,       // stock on hand when the item was looked up
        colAmount = 6,      // unit price in use times quantity
        colRemarks = 7,     // remarks
        colPrice = 8,       // unit price in use (zero width)
        colPriceIn = 9,     // the item's own in-patient price (zero width)
        colLot = 10,        // lot number (never filled)
        kColumns = 11,
    };
    static constexpr int kRows = 31;

    // The line is complete: item, dosage, a quantity and an amount.
    bool CanSaveRow(qint16 intRow) override;

    void cmdPrintSave_Click() override;
    void cmdPrintPreview_Click();

private:
    // Opening and the gates (frmEntry.cpp).
    void Form_Load();
    MadeBill madeBill(const QString& id) override;
    unsigned gatesPassed(bool billMade) const override;
    QString nextSlip() const override;

    // Lines (frmEntryLines.cpp).
    void itemLookup();

    // Save, print and preview (frmEntrySave.cpp).
    bool completeLines();
    Saved Save() override;
    QString postLines() override;
    bool printSlip() override;
    bool printChargeSlip(const QString& reportFile, const QString& inputUser);
    void writePreviewRows();

    std::unique_ptr<Ui::frmEntry> ui;
};
