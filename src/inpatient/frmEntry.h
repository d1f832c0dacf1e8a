#pragma once

#include "core/PatientGates.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGridHost.h"
#include "core/entrygrid/EntryLines.h"

#include <QDialog>
#include <memory>

class EntryGrid;
class QLabel;

namespace Ui {
class frmEntry;
}

// "Manual Posting ( IN-PATIENT )": drugs charged to an admitted patient without a ward request.
// The pharmacist finds the admission, keys the lines into the entry grid and saves them to the
// stock card under one charge slip, or prints that slip. The board shows it without inputs and
// reads nothing back, so nothing of it survives between showings.
//
// The window's work is split by subject: opening, the patient and the doctor, leaving
// (frmEntry.cpp); the lines (frmEntryLines.cpp); save, print and preview (frmEntrySave.cpp).
class frmEntry : public QDialog, private EntryGridHost {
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

    EntryGrid& entry() const { return *entry_; }
    QLabel* lblPatInfo(int index) const;

    // The line is complete: item, dosage, a quantity and an amount.
    bool CanSaveRow(qint16 intRow) override;

    // The admission the last accepted search found; every line is posted and printed for it.
    struct Patient {
        QString admissionNumber;
        QString hospitalNumber;
        QString roomNumber;
        mdlMain::PatientGates gates; // the billing gates its acceptance passed
    };
    const Patient& acceptedPatient() const { return patient_; }

    void cmdFind_Click();
    void cmdDocCode_Click();
    void cmdClearRow_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdPrintPreview_Click();
    void cmdClose_Click();

public slots:
    // Esc, however it reaches the dialog, is the Exit button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Opening and the patient (frmEntry.cpp).
    void Form_Load();
    void layOutGrid();
    bool patientSearch();
    void acceptPatient();
    void loadProfileOf(int row);
    void refreshButtons();
    void showTotal();

    // The entry grid's calls into the window (frmEntryLines.cpp).
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_Click() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    // Lines (frmEntryLines.cpp).
    void itemLookup();

    // Save, print and preview (frmEntrySave.cpp).
    using SaveResult = EntryLines::SaveResult;
    bool lineChecks();
    bool completeLines();
    SaveResult Save();
    QString postLines();
    bool printChargeSlip(const QString& reportFile, const QString& inputUser);
    void writePreviewRows();
    void clearWindow();

    std::unique_ptr<Ui::frmEntry> ui;
    kit::PatientHeader header_;
    EntryGrid* entry_ = nullptr;
    std::unique_ptr<EntryLines> lines_;
    Patient patient_;

    // Window state, cleared at every load.
    bool blnSaved = false;     // the current patient's lines were posted
    bool blnPrinted = false;   // their slip was printed
    bool blnPrintMode = false; // the save runs for Print: the window stays filled to print
};
