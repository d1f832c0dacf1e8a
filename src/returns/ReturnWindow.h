#pragma once

#include "core/PatientGates.h"
#include "core/WindowKit.h"
#include "core/entrygrid/EntryGridConfig.h"
#include "core/entrygrid/EntryGridHost.h"

#include <QDialog>
#include <QString>
#include <stdexcept>
#include <string>

class EntryGrid;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What survives between showings of a return window: the caller's mode and the window's other
// properties.
struct ReturnState {
    qint16 ReturnOrAdjustment = 1; // 1 returned medicines (credit memo), 2 corrections
    qint16 InorOut = 0;            // 1 or 2 relabel the id caption; no caller sets it
    QString PatientID;             // no caller sets it; the window reads nothing from it
};

// The state of one return window class and its properties, as the board and the tests set them.
// The window registers resetState with mdlMain::registerStateReset.
template <typename Window> class ReturnStateOf {
public:
    static ReturnState& state() {
        static ReturnState s;
        return s;
    }
    static void resetState() { state() = ReturnState(); }
    static qint16 ReturnOrAdjustment() { return state().ReturnOrAdjustment; }
    static void setReturnOrAdjustment(qint16 value) { state().ReturnOrAdjustment = value; }
    static qint16 InorOut() { return state().InorOut; }
    static void setInorOut(qint16 value) { state().InorOut = value; }
    static QString PatientID() { return state().PatientID; }
    static void setPatientID(const QString& value) { state().PatientID = value; }
};

// Where the in-patient and out-patient return windows differ.
struct ReturnWindowKind {
    bool outPatient = false;
    QString patientKind; // "IN-PATIENT", "OUT-PATIENT": the end of the caption
    // Header labels (lblPatInfo indexes); -1 where the window has none.
    int nameLabel = 2;
    int doctorLabel = 3;
    int slipLabel = 5;
    int totalLabel = 6;
    int ageLabel = 7;
    int sexLabel = 8;
    int stationLabel = 1;
    int roomLabel = 4;
    // The slips, as the program names its report files.
    QString creditMemoSlip;
    QString adjustmentSlip;
    EntryGridConfig grid;
};

// The return and correction windows, frmReturn (admitted patients) and frmReturnOP (out-patient
// visits): the pharmacist finds the patient through the billing gates, picks lines from the
// patient's charge slips and the items issued on them, and posts the returned (or corrected)
// quantities under one credit memo (or adjustment slip), with its slip. Each window is this class
// with its own form and its differences (ReturnWindowKind), and its state (ReturnStateOf).
//
// The work is split by subject: opening, the patient, the doctor and leaving (ReturnWindow.cpp),
// the lines (ReturnLines.cpp), save and print (ReturnPosting.cpp).
class ReturnWindow : public QDialog, private EntryGridHost {
    Q_OBJECT
public:
    ~ReturnWindow() override;

    // Columns of a line in flexMSEntry; there is no fixed column.
    enum Column : int {
        colChargeSlip = 0, // charge slip the item was issued on (picked, never typed)
        colCode = 1,       // item code (picked, never typed)
        colDescription = 2,
        colIssued = 3,      // quantity issued on that slip and not yet credited
        colQuantity = 4,    // quantity returned or corrected
        colStock = 5,       // stock on hand when picked
        colAmount = 6,      // the quantity's share of what is left of the amount
        colRemarks = 7,     // hidden, unused
        colPriceIn = 8,     // hidden: the item's in-patient price when picked
        colUnitPrice = 10,  // hidden: the amount over its quantity
        colAmountLeft = 11, // hidden: the amount not yet credited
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

private:
    // Opening, the patient and the doctor (ReturnWindow.cpp).
    void Form_Load();
    void layOutGrid();
    void findInPatient();
    void acceptInPatient();
    void startLines();
    void refuseInPatient(const QString& message);
    void findOutPatient();
    void refuseOutPatient();
    // The billing gates of the accepted patient, again; false after showing the refusal.
    bool gatesOpen();
    QString slipNumberShown() const;
    void refreshButtons();
    void lineChanged();
    QLabel* label(int index) const;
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
    void clearCells(int row, int fromCol);

    // Save and print (ReturnPosting.cpp).
    enum class SaveResult { Refused, Posted, AlreadySaved };
    bool postingChecks(bool withInvalidRow);
    SaveResult Save();
    QString postLines();
    bool printSlip();

    ReturnState& state_;
    ReturnWindowKind kind_;
    EntryGrid* entry_ = nullptr;
    kit::PatientHeader header_;
    Patient patient_;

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

    // Per patient, cleared at the load and by every accepted find.
    bool blnPrinting = false; // the save runs for Print: the window stays filled to print
    bool blnSaved = false;    // this patient's lines were posted
    bool blnPrinted = false;  // and their slip printed
    QString postedNumber_;    // the number this window's posting took
};
