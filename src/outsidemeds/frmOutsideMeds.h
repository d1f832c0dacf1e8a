#pragma once

#include "core/PatientGates.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGridHost.h"

#include <QDialog>
#include <memory>

class EntryGrid;
class EntryLines;
class QLabel;

namespace Ui {
class frmOutsideMeds;
}

// "Outside Meds": the medicines an admitted patient brought from outside. The pharmacist finds
// the admission, keys the items (each must carry a barcode) with their dosage and quantity, and
// records them under one new "OM" number on the outside medicines' own stock card; their labels
// are printed on the label printer. Nothing is charged: prices and amounts are for information.
//
// The window's work is split by subject: opening, the patient and the doctor, leaving
// (frmOutsideMeds.cpp); the lines (frmOutsideMedsLines.cpp); save, labels and the preview
// (frmOutsideMedsSave.cpp).
class frmOutsideMeds : public QDialog, private EntryGridHost {
    Q_OBJECT
public:
    explicit frmOutsideMeds(QWidget* parent = nullptr);
    ~frmOutsideMeds() override;

    // What survives between showings: an admission shown (without its gates) when the window
    // opens. The board sets none.
    struct State {
        QString PatientID;
    };
    static State& state();
    static void resetState();
    static QString PatientID() { return state().PatientID; }
    static void setPatientID(const QString& value) { state().PatientID = value; }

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

    EntryGrid& entry() const { return *entry_; }
    QLabel* lblPatInfo(int index) const;

    // The line is complete: item, dosage and a quantity.
    bool CanSaveRow(qint16 intRow) override;

    // The admission the last accepted search found; every line is recorded for it.
    struct Patient {
        QString admissionNumber;
        QString hospitalNumber;
        QString roomNumber;
        mdlMain::PatientGates gates; // the billing gates the search passed
    };
    const Patient& acceptedPatient() const { return patient_; }

    void cmdFind_Click();
    void cmdDocCode_Click();
    void cmdClearRow_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdPrintPreview_Click();
    void cmdPosted_Click();
    void cmdClose_Click();

    // The labels of the lines that name an item.
    void PrintBarcodes();

public slots:
    // Esc, however it reaches the dialog, is the Exit button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opening and the patient (frmOutsideMeds.cpp).
    void Form_Load();
    void applyPatientID();
    void layOutColumns();
    bool patientSearch();
    void showPatient();
    void acceptPatient();
    void loadProfileOf(int row);
    void refreshButtons();
    void showTotal();

    // The entry grid's calls into the window (frmOutsideMedsLines.cpp).
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_Click() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    // Lines (frmOutsideMedsLines.cpp).
    void itemLookup();
    bool takeItem();
    bool substituteDrug();

    // Save, labels and the preview (frmOutsideMedsSave.cpp).
    bool Save();
    bool labelChecks();
    void clearWindow();

    std::unique_ptr<Ui::frmOutsideMeds> ui;
    kit::PatientHeader header_;
    EntryGrid* entry_ = nullptr;
    std::unique_ptr<EntryLines> lines_;
    Patient patient_;
    QString savedNumber_; // the number the last save recorded its lines under
    int designHeight_ = 0;
};
