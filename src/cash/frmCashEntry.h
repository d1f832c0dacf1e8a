#pragma once

#include "cash/CashWindow.h"
#include "core/LookupBox.h"
#include "core/PostingChecks.h"

#include <QStringList>
#include <memory>

namespace Ui {
class frmCashEntry;
}

// "Assessment Entry": prices drugs for a cash customer (a walk-in buyer, a registered in-patient
// or out-patient) on a numbered "PH" assessment slip that the customer pays at the cashier. It
// opens empty for a walk-in, or with an out-patient's pending station requests as lines.
//
// The window's work is split by subject: opening, the patient, the doctor, clearing and leaving
// (frmCashEntry.cpp); the lines, their discount and the transcription note
// (frmCashEntryLines.cpp); Save and Print (frmCashEntrySave.cpp).
class frmCashEntry : public CashLineWindow, public KeptState<frmCashEntry> {
    Q_OBJECT
public:
    explicit frmCashEntry(QWidget* parent = nullptr);
    ~frmCashEntry() override;

    // What survives between showings.
    struct State {
        QString PatientID;          // the out-patient the window opens for; "" for none
        QString RequestedStationID; // the station whose pending requests are loaded
        bool isTransNote = false;   // the assessment is for a transcription note
        QString ReferenceNumber;    // that note's transcription reference
    };

    static QString PatientID() { return state().PatientID; }
    static void setPatientID(const QString& value) { state().PatientID = value; }
    static QString RequestedStationID() { return state().RequestedStationID; }
    static void setRequestedStationID(const QString& value) { state().RequestedStationID = value; }
    static bool isTransNote() { return state().isTransNote; }
    static void setIsTransNote(bool value) { state().isTransNote = value; }
    static QString ReferenceNumber() { return state().ReferenceNumber; }
    static void setReferenceNumber(const QString& value) { state().ReferenceNumber = value; }

    // The lines of an assessment.
    static constexpr int kRows = 31;
    static constexpr int kColumns = 18;

    // The reference of the last assessment saved ("PH" and the number).
    const QString& lastReference() const { return reference_; }

    // Loads the transcription note of an admission and room as lines.
    void DisplayTranscriptionRequest(const QString& strIdnum, const QString& strRoomID);

    void chkInPatient_Click();
    void chkOutPatient_Click();
    void cmdIdnum_Click();
    void cmdDocCode_Click();
    void chkTypeA_Click();
    void cmdApplyA_Click();
    // Back to a walk-in assessment.
    void ClearAll(bool blnClearAll) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Opening, the patient, the doctor, clearing and leaving (frmCashEntry.cpp).
    void Form_Load() override;
    void Form_Activate() override;
    void leaving() override;
    void SetPatientMode();
    void patientLookup();
    void lookUpPatient();
    void txtIdNumber_Change();
    void txtPatName_Enter();
    void txtDoctorID_Enter();
    // The doctor box's lookup; true when a doctor was taken (before an action: or none named).
    bool lookUpDoctor(mdlMain::DoctorLookup when);
    bool inPatientMode() const;

    // Lines (frmCashEntryLines.cpp).
    void flexMSEntry_GotFocus() override;
    void cancelling(int row) override;
    void loadRates();
    void loadStationRequest();
    platform::Money ComputeDiscount(platform::Money amount) const;
    void ComputeAllDiscounts();
    void RemoveDiscounts();

    // Save and Print (frmCashEntrySave.cpp).
    bool settled() override;
    bool saveLines(bool print) override;
    void printSlip() override;
    bool checkChain();
    bool SaveAssessment(bool printLines);
    QString postAssessment(bool printLines);
    void markRequest(const QString& request, const QString& code, const QString& reference);
    void PrintAssessSlip();

    std::unique_ptr<Ui::frmCashEntry> ui;
    kit::DoctorBox doctorBox_; // txtDoctorID, over the doctor txtDoctor names

    bool loading_ = false;   // the load runs: the mode switch, lookup and clearing move no focus
    bool activated_ = false; // the first activation has run
    QString reference_;      // the assessment reference of the last save
    QStringList revoked_;    // transcribed orders of cancelled lines, revoked at the save
    // The patient whose station request or transcription the lines were loaded from: the
    // assessment is that patient's until the window is cleared.
    QString linesPatient_;
    void holdLinesFor(const QString& patientId);
};
