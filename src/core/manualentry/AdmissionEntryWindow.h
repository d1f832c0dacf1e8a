#pragma once

#include "core/LookupBox.h"
#include "core/PatientGates.h"
#include "core/PostingChecks.h"
#include "core/SlipPrinting.h"
#include "core/WindowKit.h"
#include "core/manualentry/ManualEntryWindow.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;

// The manual entry windows of an admitted patient (manual in-patient posting, outside medicines):
// the admission found in txtFind and passed through the billing gates, the header it shows, the
// requesting doctor in txtDocCode with the outside doctor's S2 number, the total and the earlier
// orders of a line, and the window emptied for the next patient.
//
// A window of the kind calls setUpAdmission() once its lines are set up, and says what its gates
// make of a patient whose bill is made, which gates an accepted patient passed and which number
// the next slip takes.
class AdmissionEntryWindow : public ManualEntryWindow {
    Q_OBJECT
public:
    ~AdmissionEntryWindow() override;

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

protected:
    explicit AdmissionEntryWindow(QWidget* parent);

    // How the window takes its patient.
    struct Admission {
        // Shown only when a patient needs them, or never, besides the package, the S2 entry, the
        // Rx number and the preview.
        QList<QWidget*> hidden = {};
        // A search whose list gives nothing leaves the typed text in the box (else the box is
        // emptied).
        bool keepTypedWhenNothingPicked = false;
        // The hospital number posted is the admission's trimmed.
        bool trimHospitalNumber = false;
    };
    // The header, the search box, the doctor and the hidden controls; after setUpLines().
    void setUpAdmission(Admission admission);

    // The load's part of the lines: the editor placed afresh, no line before a patient, no
    // earlier orders.
    void clearLines();
    // Save, print and clear row wait for lines.
    void buttonsOff();

    // True when the admission was accepted. A refused search leaves the accepted patient, the
    // header and the lines as they were, and the search box shows that patient again: the lines
    // are still posted for the patient accepted last, the one the window shows.
    bool patientSearch();

    // What the gates make of a patient whose bill is made.
    enum class MadeBill {
        Refused,       // refused at once, nothing more said
        RefusedAtNote, // refused after the patient's medication note
        Taken,         // accepted; the other gates no longer apply
    };
    // A gate asked before all others; false after saying why the patient is refused.
    virtual bool firstGate(const QString& admissionNumber);
    virtual MadeBill madeBill(const QString& id) = 0;
    // The gates an accepted patient passed, with a made bill or an open one.
    virtual unsigned gatesPassed(bool billMade) const = 0;
    // The number the next slip would take: the save settles the number it posts under.
    virtual QString nextSlip() const = 0;
    // The header of the patient component's admission.
    void showPatient();

    // The earlier orders follow the line being looked at, of the accepted patient.
    void flexMSEntry_Click() override;
    void loadProfileOf(int row);
    void showTotal();

    // The checks a save runs on the lines; each shows its own message.
    bool lineChecks();
    // The charge slip's fields the header shows: patient, admission, room, doctor, station, age
    // and sex; the slip number is the caller's.
    SlipPrinting::ChargeSlipFields headerSlip(const QString& transactionType,
                                              const QString& inputUser) const;
    // After a save or a print the window waits for the next patient: emptied, its search box
    // first, no patient accepted.
    void waitForPatient() override;
    // The admission and the doctor typed into their boxes and not looked up are looked up first.
    bool settled() override;

    kit::PatientHeader header_;
    Patient patient_;

private:
    bool searchPatient();
    // The doctor box's lookup; true when a doctor was taken (before an action: or none named).
    bool lookUpDoctor(mdlMain::DoctorLookup when);
    void clearPreviousOrders();
    void acceptPatient();

    Admission admission_;
    kit::LookupBox patientBox_; // txtFind, over the accepted patient
    kit::DoctorBox doctorBox_;  // txtDocCode, over the doctor whose name the header shows
    QLineEdit* txtFind_ = nullptr;
    QPushButton* cmdFind_ = nullptr;
    QLineEdit* txtDocCode_ = nullptr;
    QWidget* frameS2_ = nullptr;
    QLineEdit* txtS2_ = nullptr;
    QLineEdit* txtRX_ = nullptr;
    QLabel* lblExecPackage_ = nullptr;
};
