#pragma once

#include "core/manualentry/AdmissionEntryWindow.h"
#include "core/manualentry/PatientState.h"

#include <memory>

namespace Ui {
class frmOutsideMeds;
}

// "Outside Meds": the medicines an admitted patient brought from outside. The pharmacist finds
// the admission, keys the items (each must carry a barcode) with their dosage and quantity, and
// records them under one new "OM" number on the outside medicines' own stock card; their labels
// are printed on the label printer. Nothing is charged: prices and amounts are for information.
//
// The window's work is split by subject: opening, its billing gates, the grid's widths and the
// posted list (frmOutsideMeds.cpp); the lines (frmOutsideMedsLines.cpp); save, labels and the
// preview (frmOutsideMedsSave.cpp). The patient search, the doctor and the ways out are the
// admission windows' (AdmissionEntryWindow).
class frmOutsideMeds : public AdmissionEntryWindow, public PatientState<frmOutsideMeds> {
    Q_OBJECT
public:
    explicit frmOutsideMeds(QWidget* parent = nullptr);
    ~frmOutsideMeds() override;

    // What survives between showings (state()): an admission shown (without its gates) when the
    // window opens, PatientID. The board sets none.

    // Columns of a line in flexMSEntry.
    enum Column : int {
        colLine = 0,        // line number after one blank
        colCode = 1,        // item code
        colDescription = 2, // drug name, a blank, description
        colDosage = 3,      // dosage code
        colQuantity = 4,    // quantity as typed
        colStock = 5,       // stock on hand at the pharmacy when the item was looked up
        colAmount = 6,      // unit price in use times quantity, for information
        colRemarks = 7,     // remarks
        colPrice = 8,       // unit price in use (zero width)
        colPriceIn = 9,     // the item's own in-patient price (zero width)
        colLot = 10,        // lot number (never filled)
        colBarcode = 11,    // the item's barcode
        kColumns = 12,
    };
    static constexpr int kRows = 31;

    // The line is complete: item, dosage and a quantity.
    bool CanSaveRow(qint16 intRow) override;

    void cmdPrintSave_Click() override;
    void cmdPrintPreview_Click();
    void cmdPosted_Click();

    // The labels of the lines that name an item.
    void PrintBarcodes();

protected:
    // Unsaved lines go without a question: nothing of them was charged or recorded.
    bool mayClose() override { return true; }
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opening and the gates (frmOutsideMeds.cpp).
    void Form_Load();
    void applyPatientID();
    void layOutColumns();
    bool firstGate(const QString& admissionNumber) override;
    MadeBill madeBill(const QString& id) override;
    unsigned gatesPassed(bool billMade) const override;
    QString nextSlip() const override;

    // Lines (frmOutsideMedsLines.cpp).
    void itemLookup();
    bool takeItem();
    bool substituteDrug();

    // Save, labels and the preview (frmOutsideMedsSave.cpp).
    Saved Save() override;
    bool labelChecks();

    std::unique_ptr<Ui::frmOutsideMeds> ui;
    int designHeight_ = 0;
};
