#pragma once

#include "core/PatientGates.h"
#include "core/WindowKit.h"
#include "core/manualentry/ManualEntryWindow.h"
#include "core/manualentry/PatientState.h"

#include <memory>

namespace Ui {
class frmUDEntry;
}

// "Automatic Dispensing ( Unit Dose )": the standing unit-dose orders of one admitted patient,
// one line each, with the quantity to issue today. The pharmacist corrects drug, dosage, quantity
// and remarks, by-passes or discontinues single orders, and saves or prints the rest as one
// dispensing charge slip. The caller sets PatientID and shows the window modally; nothing is read
// back.
//
// The window's work is split by subject: loading the orders and the earlier orders, leaving
// (frmUDEntry.cpp); the lines and their checks (frmUDEntryLines.cpp); by-pass, discontinue, save,
// print and the windows it opens (frmUDEntryPosting.cpp).
class frmUDEntry : public ManualEntryWindow, public PatientState<frmUDEntry> {
    Q_OBJECT
public:
    explicit frmUDEntry(QWidget* parent = nullptr);
    ~frmUDEntry() override;

    // What survives between showings (state()): the caller sets the patient's admission number,
    // PatientID, before every opening.

    // Columns of an order line in flexMSEntry.
    enum Column : int {
        colLine = 0,        // running number of the listed order
        colCode = 1,        // item code
        colDescription = 2, // drug name, a blank, description
        colDosage = 3,      // dosage code, or "XXX" / "BYPASSED" / "DISCONTINUED"
        colFrequency = 4,   // hidden: a looked-up dosage's daily frequency; markers
        colQuantity = 5,    // quantity to issue
        colStock = 6,       // stock on hand
        colAmount = 7,      // amount of the line
        colRemarks = 8,     // the order's remark, or a marker
        colPrice = 9,       // hidden: in-patient unit price
        colRequest = 10,    // hidden: request number, never filled here
        kColumns = 11,
    };

    // The route filters of the order list.
    static inline const QString kAllRoutes = QString();
    static inline const QString kUnitDoseOnly = QStringLiteral("O");

    // The list and the earlier orders.
    void LoadUnitDoseList(const QString& strOralOrInjectible);
    void LoadListProfile(const QString& strIdnum, const QString& strItemID, int intRow);

    // Row checks.
    bool CanSaveRow(qint16 intRow) override;
    bool CanSave() const;
    bool AllByPassed() const;
    // The first line that is neither blocked nor discontinued and lacks a quantity, an amount or
    // a dosage; 0 when there is none.
    qint16 EntryCheck() const;
    QString TotalCharges() const;
    // Empties the header, the lines and the editor.
    void ClearAll();

    // The buttons.
    void cmdCancel_Click();
    void cmdDiscontinue_Click();
    void cmdPrintSave_Click() override;
    void cmdDrugProfile_Click();
    void cmdPosted_Click();

    // The patient whose lines the window posts and discontinues: the one it loaded, whatever
    // another window loads into the patient component meanwhile.
    struct Patient {
        QString admissionNumber;
        QString hospitalNumber;
        QString roomNumber;
        mdlMain::PatientGates gates; // those the board opened the window on
    };
    const Patient& loadedPatient() const { return patient_; }

protected:
    bool mayClose() override;

private:
    // Loading (frmUDEntry.cpp).
    void Form_Load();
    void layOutGrid(const QString& format);
    void fillHeader();
    void fillOrder(int row, int number, bool blocked, const QVariant& dosage,
                   const QVariant& quantity, const QVariant& amount, const QString& remarks);
    void loadProfileOf(int row);
    void refreshRowButtons();
    bool unsavedRows() const;

    // The entry grid's calls into the window (frmUDEntryLines.cpp).
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_DblClick() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    // Lines (frmUDEntryLines.cpp).
    void itemLookup();
    bool takeItem(const QString& code);
    bool substituteDrug();
    void showTotal();
    bool blocked(int row) const;

    // Save and print (frmUDEntryPosting.cpp). The window posts once per opening and closes after
    // it: its save and print are its own, and its flags below.
    Saved Save() override;
    QString postLines() override;
    void markRow(const QString& dosage, const QString& cells, const QString& remarks);
    void printChargeSlip();

    // The order each line was loaded from, as it stood then: a save issues it only while it still
    // stands so (active, issued date unchanged). By grid row; row 0 is the heading.
    struct LoadedOrder {
        QVariant id;
        QString dateIssued; // empty: never issued
        QString drugCode;   // the order's drug, whatever the line was changed to
    };
    QList<LoadedOrder> orders_;

    std::unique_ptr<Ui::frmUDEntry> ui;
    kit::PatientHeader header_;
    Patient patient_;

    // Flags of one opening, cleared at every load.
    bool blnRowsHandled = false; // a save reached a postable line
    bool blnSaved = false;       // a save went through the lines
    bool blnPrintMode = false;   // Print started: a save erases the slip's print lines first
    bool blnPrinted = false;     // Print ran: a further Print only closes
    bool blnPosted = false;      // a save of this opening posted lines under the slip shown
};
