#pragma once

#include "core/LookupBox.h"
#include "core/PatientGates.h"
#include "core/PostingChecks.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGridConfig.h"
#include "core/entrygrid/EntryGridHost.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <stdexcept>
#include <string>

class EntryGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ReturnPosting {
struct Request;
}
namespace suite {
class IssuedMedicinesComponent;
}

// What survives between showings of a return window: the caller's mode and the id caption.
struct ReturnState {
    qint16 ReturnOrAdjustment = 1; // 1 returned medicines (credit memo), 2 corrections
    qint16 InorOut = 0;            // 1 or 2 relabel the id caption at the load; no caller sets it
};

// What the frame takes of each return window: its caption, the header labels the frame reads
// and writes, its slips and grid, and the rules where the in-patient window does more than the
// out-patient one.
struct ReturnWindowKind {
    QString patientKind; // "IN-PATIENT", "OUT-PATIENT": the end of the caption
    // Header labels (lblPatInfo indexes).
    int nameLabel = 2;
    int doctorLabel = 3;
    int slipLabel = 5;
    int totalLabel = 6;
    int roomLabel = -1; // the room the slip names; -1 where the window shows none
    // The slips, as the program names its report files.
    QString creditMemoSlip;
    QString adjustmentSlip;
    // What a posted line says of the patient ("O" for out-patients); empty: nothing.
    QString cardPatientKind;
    // Each posted line's VerifyID, the supervisor's approval: the out-patient window writes an
    // empty one (no approval), the in-patient window leaves it unset.
    std::optional<QString> verifyId;
    EntryGridConfig grid;
    // The list of posted medicines of the patient whose id the find box holds.
    void (*showPosted)(const QString& id, QWidget* parent) = nullptr;

    // A visit the gates refuse while no patient is accepted empties the find and doctor boxes (the
    // out-patient window); otherwise the find box keeps the refused id.
    bool refusalEmptiesFindBox = false;

    // The in-patient window's own rules.
    bool checksInvalidRow = false;      // Save refuses a line with neither quantity nor amount
    bool saveDisablesPrint = false;     // a posting disables Print together with Save
    bool refusesZeroQuantity = false;   // a quantity of 0 is refused
    bool escapeGoesToExit = false;      // Esc that leaves the window open focuses Exit
    bool focusesVisibleFindBox = false; // ClearAll focuses the find box only while it is visible
};

// The return and correction windows, frmReturn (admitted patients) and frmReturnOP (out-patient
// visits): the pharmacist finds the patient through the billing gates, picks lines from the
// patient's charge slips and the items issued on them, and posts the returned (or corrected)
// quantities under one credit memo (or adjustment slip), with its slip.
//
// This class is the frame both windows share. Each window is a kind of it: its form, its table
// of differences (ReturnWindowKind) and the hooks below, which hold its patient lookup, its
// header and what a picked issue fills in. The window keeps its state in ReturnState
// (KeptState<itself>).
//
// The work is split by subject: opening, the patient, the doctor and leaving (ReturnWindow.cpp),
// the lines (ReturnLines.cpp), save and print (ReturnPosting.cpp).
class ReturnWindow : public QDialog, private EntryGridHost {
    Q_OBJECT
public:
    using State = ReturnState;

    ~ReturnWindow() override;

    // Columns of a line in flexMSEntry; there is no fixed column.
    enum Column : int {
        colChargeSlip = 0, // charge slip the item was issued on (picked, never typed)
        colCode = 1,       // item code (picked, never typed)
        colDescription = 2,
        colIssued = 3,      // quantity issued on that slip and not yet credited
        colQuantity = 4,    // quantity returned or corrected
        colStock = 5,       // stock on hand when picked
        colAmount = 6,      // the quantity's share of what is left of the issue's amount
        colRemarks = 7,     // hidden, unused
        colPriceIn = 8,     // hidden: the item's in-patient price when picked
        colUnitPrice = 10,  // hidden: the issue's amount over its quantity
        colAmountLeft = 11, // hidden: the issue's amount not yet credited
        kColumns = 12,
    };
    static constexpr int kRows = 31;

    EntryGrid& entry() const { return *entry_; }
    QLabel* lblPatInfo(int index) const;
    const ReturnWindowKind& kind() const { return kind_; }

    // The patient the last accepted find took; the lines are posted for it alone.
    struct Patient {
        QString id; // admission or OPD number
        QString hospitalNumber;
        QString room;                // in-patients: the room at the find; out-patients "OPD"
        mdlMain::PatientGates gates; // the billing gates the find passed
        bool accepted() const { return !id.isEmpty(); }
    };
    const Patient& acceptedPatient() const { return patient_; }

    // Row tests.
    bool CanSaveRow(qint16 intRow) override;
    bool CanSave() const;
    bool BlankRow(qint16 intRow) const;
    // A line with a slip and an item but neither quantity nor amount (in-patient check).
    bool InvalidRow() const;
    QString TotalCharges() const;
    // The first line (from 1) holding that slip and item, 0 when none.
    qint16 DrugPosition(const QString& itemCode, const QString& chargeSlip) const;
    // The stock card holds lines under that credit-memo or adjustment number.
    bool isSaveInStockcard(const QString& strCMNum) const;
    // Empties the header and the lines; the window waits for the next patient.
    void ClearAll();

    void cmdFind_Click();
    void cmdDocCode_Click();
    void cmdClearRow_Click();
    void cmdSave_Click();
    void cmdPrintSave_Click();
    void cmdClose_Click();

public slots:
    // Esc, however it reaches the dialog, is the Exit button.
    void reject() override;

protected:
    ReturnWindow(ReturnState& state, ReturnWindowKind kind, QWidget* parent);
    // The derived window calls this once its form is set up.
    void attach();
    void closeEvent(QCloseEvent* event) override;

    // What the kinds use of the frame.
    QString slipNumberShown() const;
    void lineChanged();
    void clearCells(int row, int fromCol);

private:
    // The kind's hooks, in the order a find calls them (frmReturn.cpp, frmReturnOP.cpp).
    // The id the find box holds, or the one picked from the kind's list.
    virtual QString pickPatient() = 0;
    // The patient component of the kind holds the patient of that id.
    virtual bool loadPatient(const QString& id) = 0;
    // The id is not found: the message; the patient shown stays.
    virtual void patientNotFound() = 0;
    // Why the billing gates refuse the patient loaded; empty when they let it in.
    virtual QString gateRefusal(const QString& id) const = 0;
    // The patient loaded, as the lines are posted for it, and its header.
    virtual Patient patientRecord(const QString& id) const = 0;
    virtual void showPatient() = 0;
    // An issue picked on a line (its item already filled in): the line's quantity and slip.
    virtual void takeIssue(int row, const suite::IssuedMedicinesComponent& issue) = 0;

    // Opening, the patient and the doctor (ReturnWindow.cpp).
    void Form_Load();
    void layOutGrid();
    void findPatient();
    bool findAccepted();
    bool settled();
    // The doctor box's lookup; true when a doctor was taken (before an action: or none named).
    bool lookUpDoctor(mdlMain::DoctorLookup when);
    void startLines();
    // The billing gates of the accepted patient, again; false after showing the refusal.
    bool gatesOpen();
    void refreshButtons();
    QString patientName() const;
    // A control of the window's form, by its name.
    template <typename T> T* control(const char* name) const {
        T* found = findChild<T*>(QString::fromLatin1(name));
        if (!found)
            throw std::logic_error(std::string("a return window needs its control ") + name);
        return found;
    }

    // The entry grid's calls into the window (ReturnLines.cpp).
    void txtEntry_DblClick() override;
    void cmdEntry_Click() override;
    void flexMSEntry_EnterCell() override;
    void flexMSEntry_GotFocus() override;

    // Lines (ReturnLines.cpp).
    void pickChargeSlip();
    void pickItem();
    void fillLine(int row);
    void commitQuantity();
    QString lineAmount(int row, double quantity) const;

    // Save and print (ReturnPosting.cpp).
    // What a Save did, which Print acts on.
    struct SaveOutcome {
        enum Kind {
            Refused,      // a check stopped it, with its message
            NotPosted,    // the posting wrote nothing, with its message; the lines stay
            AlreadySaved, // this patient's lines were posted before: nothing more
            Posted,       // the lines stand posted under number
        };
        Kind kind = Refused;
        QString number; // the number this patient's lines are posted under; empty: none
    };
    bool postingChecks(bool withInvalidRow);
    SaveOutcome Save();
    SaveOutcome postLines();
    ReturnPosting::Request postingRequest();
    void Print();
    bool printPosting();
    bool printSlip(const QString& number);
    // The next posting asks the large-line question again: at the load and wherever a Save or a
    // Print runs to its end.
    void askLimitsAgain();

    ReturnState& state_;
    ReturnWindowKind kind_;
    EntryGrid* entry_ = nullptr;
    kit::PatientHeader header_;
    Patient patient_;
    kit::LookupBox patientBox_; // txtFind, over the accepted patient
    kit::DoctorBox doctorBox_;  // txtDocCode, over the doctor whose name the header shows

    // The form's controls that both windows have.
    QGroupBox* fraPatInfo = nullptr;
    QLabel* Label1_0 = nullptr;
    QLineEdit* txtFind = nullptr;
    QPushButton* cmdFind = nullptr;
    QLineEdit* txtDocCode = nullptr;
    QPushButton* cmdDocCode = nullptr;
    QPushButton* cmdPosted = nullptr;
    QPushButton* cmdClearRow = nullptr;
    QPushButton* cmdPrintSave = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

    // Per patient, cleared at the load and by every accepted find; the frame alone sets them.
    bool blnPrinting = false; // the save runs for Print: the window stays filled to print
    bool blnSaved = false;    // this patient's lines were posted
    bool blnPrinted = false;  // and their slip printed
    QString postedNumber_;    // the number this window's posting took
};
