#pragma once

// Fixture of the ward-request window's tests: a logged-on session on the small demo hospital,
// with patients, items and pending requests of the tests' own, and the real window shown
// offscreen and driven with the keyboard.

#include "InpatientWindowTest.h"
#include "support/Keys.h"

#include "core/entrygrid/GridPictures.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "inpatient/frmCommEntry.h"
#include "platform/widgets/UpDownControl.h"

#include <QPushButton>
#include <QToolButton>

namespace commentrytest {

using Col = frmCommEntry::Column;

using inpatienttest::Item;
inline const Item kParacetamol{"880001", "PARACETAMOL", "500MG TABLET", "4800088000012", 50, 2.5,
                               3};
inline const Item kCeftriaxone{"880002", "CEFTRIAXONE", "1G VIAL", "4800088000029", 5, 210, 250};
inline const Item kSalbutamol{"880003", "SALBUTAMOL", "2.5MG NEBULE", "", 500, 50, 55};
inline const Item kOmeprazole{"880004", "OMEPRAZOLE", "40MG VIAL", "4800088000043",
                              20,       320,          350,         true};
inline const Item kOtherCeftriaxone{
    "880005", "CEFTRIAXONE", "1G VIAL (OTHER MAKER)", "4800088000050", 100, 180, 200};
inline const Item kCefuroxime{"880006", "CEFUROXIME", "750MG VIAL", "4800088000067", 30, 185, 200};
inline constexpr int kGeneric = 88001; // cefuroxime

// Patients of the tests (admission numbers).
inline const QString kPatient = QStringLiteral("2599001");    // five lines from the ICU
inline const QString kSenior = QStringLiteral("2599002");     // senior citizen, from the ward
inline const QString kBilled = QStringLiteral("2599003");     // billed, no late charges
inline const QString kLate = QStringLiteral("2599004");       // billed, late charges allowed
inline const QString kTagged = QStringLiteral("2599005");     // tagged under patients med
inline const QString kNoRequests = QStringLiteral("2599006"); // admitted, nothing pending

class CommEntryTest : public inpatienttest::InpatientWindowTest<frmCommEntry> {
protected:
    void SetUp() override {
        InpatientWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        addData();
    }

    void TearDown() override {
        // The window goes without its close question.
        window.reset();
        PharmacyTest::TearDown();
    }

    void addData() {
        addWardData();
        folder.addRow("Inventory.tbForGeneric",
                      {{"GenericID", kGeneric}, {"GenericName", "CEFUROXIME"}});
        for (const Item& item :
             {kParacetamol, kCeftriaxone, kSalbutamol, kOmeprazole, kOtherCeftriaxone, kCefuroxime})
            addItem(item);
        folder.exec("UPDATE Inventory.tbInvMaster SET GenericID = ? WHERE ItemID = ?",
                    {kGeneric, kCefuroxime.code});

        addPatient(kPatient, "990001", "DELA CRUZ", "JUAN", "M", "45", {.account = "H9901"});
        addRequest(9900001, kPatient, "ICU", kParacetamol.code, 6, "Q4H", "FOR FEVER", 15);
        addRequest(9900002, kPatient, "ICU", "889999", 2, "BID", "", 0); // item no longer exists
        addRequest(9900003, kPatient, "ICU", kCeftriaxone.code, 3, "Q12H", "", 630);
        addRequest(9900004, kPatient, "ICU", QString::number(kGeneric), 3, "Q8H", "SKIN TEST", 0,
                   true);
        addRequest(9900005, kPatient, "ICU", kSalbutamol.code, 10, "Q6H", "", 500);
        addRequest(9900006, kPatient, "ICU", kOmeprazole.code, 1, "OD", "", 320);
        // Another station's request and a request already issued are not this window's.
        addRequest(9900007, kPatient, "MW", kParacetamol.code, 2, "TID", "", 5);
        addRequest(9900008, kPatient, "ICU", kParacetamol.code, 2, "TID", "", 5, false, "I");

        addPatient(kSenior, "990002", "SANTOS", "LOURDES", "F", "72", {.senior = true});
        addRequest(9900011, kSenior, "MW", kParacetamol.code, 40, "TID", "", 100);
        addRequest(9900012, kSenior, "MW", kCeftriaxone.code, 2, "Q12H", "", 420);

        addPatient(kBilled, "990003", "REYES", "ANTONIO", "M", "60", {.billed = "2026-03-01"});
        addRequest(9900021, kBilled, "MW", kParacetamol.code, 4, "TID", "", 10);
        addPatient(kLate, "990004", "GARCIA", "ELENA", "F", "58",
                   {.billed = "2026-03-01", .lateCharges = true});
        addRequest(9900022, kLate, "MW", kParacetamol.code, 4, "TID", "", 10);

        addPatient(kTagged, "990005", "MENDOZA", "RICO", "M", "33");
        folder.addRow("Patient_Data.tbPatient2", {{"IdNum", kTagged}, {"PatientsMed", 1}});
        addRequest(9900031, kTagged, "MW", kParacetamol.code, 4, "TID", "", 10);

        addPatient(kNoRequests, "990006", "TORRES", "MARIA", "F", "29");
    }

    void addRequest(int number, const QString& id, const QString& station, const QString& item,
                    double quantity, const QString& dosage, const QString& remarks, double amount,
                    bool generic = false, const QString& status = QStringLiteral("P")) {
        folder.addRow(
            "Station.tbnursecommunicationfile",
            {{"RequestNum", number},
             {"IdNum", id},
             {"PatientType", "I"},
             {"ItemID", item},
             {"IsGeneric", generic ? 1 : 0},
             {"Quantity", quantity},
             {"DosageID", dosage},
             {"DoctorID", "9901"},
             {"StationID", station},
             {"RecordStatus", status},
             {"RequestDate",
              QStringLiteral("2026-03-12 08:%1:00").arg(number % 60, 2, 10, QLatin1Char('0'))},
             {"UserID", "3001"},
             {"Remarks", remarks},
             {"Amount", amount}});
    }

    // Opens the window for a patient as the board does: station first, then the patient.
    frmCommEntry& open(const QString& patientId, const QString& station) {
        frmCommEntry::setRequestedStationID(station);
        frmCommEntry::setPatientID(patientId);
        return showWindow();
    }

    bool pictureIs(int row, int col, const QPixmap& picture) const {
        return grid().cellPictureKey(row, col) == picture.cacheKey();
    }

    // Types a quantity into a line's Issued cell and presses Enter.
    void commit(int row, const QString& quantity) {
        entry().SetCurrentCell(row, Col::colIssued);
        support::type(quantity);
        support::press(Qt::Key_Return);
    }

    // Marks a line as the scan confirmation does once its label was accepted.
    void confirm(int row) {
        grid().setTextMatrix(row, Col::colScanned, QStringLiteral("1"));
        grid().setTextMatrix(row, Col::colFinished, QStringLiteral("1"));
    }
};

} // namespace commentrytest
