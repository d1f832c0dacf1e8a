#pragma once

#include "core/LookupBox.h"
#include "core/PatientGates.h"
#include "core/manualentry/ManualEntryWindow.h"

#include <QList>
#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

// The manual entry windows of an out-patient (manual out-patient posting, employee's medicines):
// the patient found in txtHospNum, either a visit or a walk-in of the patient master file (posted
// as a new visit), the charge account in txtAcctNum, the header lblPatInfo_0 to _3 with the slip
// number, the posted list, the discount rates, the print of the out-patient charge slip and the
// window emptied for the next patient.
//
// A window of the kind calls setUpOutPatient() once its lines are set up, and brings its own
// acceptance of a visit and of a walk-in, its account lookup and what its emptying clears.
// The columns every out-patient window's line begins with; a window's own follow from 9 on.
struct OutPatientLineColumns {
    enum Shared : int {
        colLine = 0,
        colCode = 1,
        colDescription = 2,
        colDosage = 3,
        colQuantity = 4,
        colStock = 5,
        colAmount = 6,
        colRemarks = 7,
        colPrice = 8, // the unit price the line is priced at (each window says which)
    };
};

class ManualOutPatientWindow : public ManualEntryWindow, public OutPatientLineColumns {
    Q_OBJECT
public:
    ~ManualOutPatientWindow() override;

    // An out-patient visit to show when the window opens; no caller sets it.
    QString PatientID;

    // The patient the last accepted lookup found; the lines are posted and printed for it,
    // whatever the shared components load since.
    struct Patient {
        bool walkIn = false;
        QString opdNumber; // empty for a walk-in
        QString hospitalNumber;
        mdlMain::PatientGates gates = {}; // a registered visit's, where the window asks them
    };
    const std::optional<Patient>& acceptedPatient() const { return patient_; }

    // The rates a discount list offers, lowest first ("10%", "12.5%"); type A or type B.
    static QStringList DiscountRates(bool typeA);
    // The percentage of a listed rate: its number, as listed.
    static double RateOf(const QString& listed);

    void cmdHospNum_Click();
    void cmdAcctNum_Click();

protected:
    explicit ManualOutPatientWindow(QWidget* parent);

    // The patient and account boxes and the posted list; `slip` shows the slip number. After
    // setUpLines().
    void setUpOutPatient(QLabel& slip);

    // The load's part of the lines and the header: `columns` columns under the out-patient
    // windows' heading, no line before a patient, the visit PatientID names shown; Save, Print,
    // Clear Row and the discount panels off.
    void loadLines(int columns);
    static constexpr int kRows = 31;
    // A list of discount rates, the first one chosen.
    static void fillRates(QComboBox& list, const QStringList& rates);

    // The patient typed, a visit or one picked from the list of earlier patients. One that is
    // not taken leaves the patient shown, and the box shows that patient again.
    void patientLookup();
    // What the lookup takes when the list gave nothing; empty: nothing.
    virtual QString nothingPicked(const QString& typed);
    // The window takes the visit or the walk-in picked: true when it did (a new patient).
    virtual bool acceptVisit(const QString& pick) = 0;
    virtual bool acceptWalkIn(const QString& pick) = 0;
    // The charge account typed or picked into txtAcctNum: true when the window took it (its name
    // shows beside the box).
    virtual bool accountLookup() = 0;
    // The account the box shows is the one the window took: a visit's own (accountTaken()), or
    // one the account lookup took.
    void accountTaken() { accountBox_.took(); }
    // The account went with the patient: nothing is taken, and the labels `names` that named it
    // are emptied.
    void accountGone(const QList<QLabel*>& names);
    // The visit of `pick` is loaded; not found, says so.
    bool findVisit(const QString& pick);
    // The header of a visit or of a master-file patient, and the slip the next posting takes.
    template <typename Record> void showPatient(const Record& patient) {
        showPatient(patient.PatientName, patient.HospitalNumber, patient.Sex, patient.Age);
    }
    void focusIfEnabled(QWidget* widget);

    // Prints the out-patient charge slip of the lines posted under the slip shown, under the id
    // they were posted to (a walk-in's new visit, which the patient box then shows); false after
    // saying why it could not.
    bool printChargeSlip(const QString& room, const QString& accountName);
    // What the slip says of the station of the visit `id`.
    virtual QString slipStation(const QString& id) const;

    // Empties the window: the lines, the labels and boxes the window names, the patient and the
    // discount panel; Save and Print go off.
    virtual void ClearAll() = 0;
    void clearPatient(const QList<QLabel*>& labels, const QList<QLineEdit*>& boxes);
    // The lines lose the discount or rate they were given: they are priced as before it.
    virtual void RemoveDiscounts() = 0;
    // The window holds no patient, and no account of theirs.
    void forgetPatient();
    void clearDiscounts();
    // After a save or a print the window waits for the next patient.
    void waitForPatient() override;
    // The patient and the account typed into their boxes and not looked up are looked up first.
    bool settled() override;

    static QString blankThen(const QString& value);

    std::optional<Patient> patient_;
    QLineEdit* txtHospNum_ = nullptr;
    QLineEdit* txtAcctNum_ = nullptr;

private:
    bool lookUpPatient();
    void showGivenVisit();
    void showPatient(const QString& name, const QString& hospitalNumber, const QString& sex,
                     const QString& age);

    QLabel* slip_ = nullptr;
    kit::LookupBox patientBox_; // txtHospNum, over the accepted patient
    kit::LookupBox accountBox_; // txtAcctNum, over the account taken
};
