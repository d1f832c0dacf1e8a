#pragma once

// Fixture of the manual in-patient posting tests: a logged-on session on the small demo
// hospital with items, doctors and admissions of the tests' own, a PDF printer for the slips,
// and the real window shown offscreen and driven with the keyboard.

#include "InpatientWindowTest.h"
#include "support/Keys.h"

#include "inpatient/frmEntry.h"
#include "support/FixedClock.h"
#include "support/PdfPrinter.h"

#include <QPushButton>
#include <optional>

namespace entrytest {

using Col = frmEntry::Column;

using inpatienttest::Item;
inline const Item kAmoxicillin{"770001", "AMOXICILLIN", "500MG CAPSULE", "", 100, 6.75, 7.75};
inline const Item kParacetamol{"770002", "PARACETAMOL", "500MG TABLET", "4800077000028", 50, 2.5,
                               3.5};
inline const Item kMorphine{"770003", "MORPHINE", "10MG/ML AMPULE", "", 20, 85, 86, false, true};
inline const Item kRetired{"770004", "RANITIDINE", "150MG TABLET", "", 40, 6.5, 7.5, true};
inline const Item kCeftriaxone{"770005", "CEFTRIAXONE", "1G VIAL", "", 5, 210, 211};
inline const Item kCefuroxime{"770006", "CEFUROXIME", "750MG VIAL", "", 100, 180, 181};

// Admissions of the tests.
inline const QString kPatient = QStringLiteral("2599101"); // open bill, attending doctor 9901
inline const QString kOther = QStringLiteral("2599102");   // open bill, executive package
inline const QString kBilled = QStringLiteral("2599103");  // bill made, no late charges
inline const QString kLate = QStringLiteral("2599104");    // bill made, late charges allowed
inline const QString kCleared = QStringLiteral("2599105"); // cleared by the pharmacy
inline const QString kCash = QStringLiteral("2599106");    // cash basis only
inline const QString kTagged = QStringLiteral("2599107");  // tagged under patients med
inline const QString kOutside = QStringLiteral("2599108"); // attended by the outside doctor

inline const QString kHost = QStringLiteral("PHARMA-09");
inline const QString kFirstSlip = QStringLiteral("00100777");

class EntryTest : public inpatienttest::InpatientWindowTest<frmEntry> {
protected:
    void SetUp() override {
        workstation = {.host = kHost, .shift = 2};
        InpatientWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        clock.emplace(QDateTime(QDate(2026, 3, 12), QTime(14, 20, 5)));
        addData();
        slips.emplace(scratch.filePath("slips"));
    }

    void TearDown() override {
        // The window goes without its close question.
        window.reset();
        clock.reset();
        slips.reset();
        PharmacyTest::TearDown();
    }

    void addData() {
        addWardData();
        for (const Item& item :
             {kAmoxicillin, kParacetamol, kMorphine, kRetired, kCeftriaxone, kCefuroxime})
            addItem(item);

        addPatient(kPatient, "990101", "DELA CRUZ", "JUAN", "M", "45", {.account = "H9901"});
        addPatient(kOther, "990102", "SANTOS", "LOURDES", "F", "72", {.package = "EXE01"});
        addPatient(kBilled, "990103", "REYES", "ANTONIO", "M", "60", {.billed = "2026-03-11"});
        addPatient(kLate, "990104", "GARCIA", "ELENA", "F", "58",
                   {.billed = "2026-03-11", .lateCharges = true});
        addPatient(kCleared, "990105", "MENDOZA", "RICO", "M", "33");
        // Cleared as the clearance clears: on the patient's discharge notice.
        folder.addRow("Station.tbDischargeNotice",
                      {{"IDNum", kCleared}, {"NoticeDate", "2026-03-12 08:00:00"}});
        folder.addRow("Billing.tbClearance", {{"IDNum", kCleared},
                                              {"RevenueID", "PH"},
                                              {"UserID", "1001"},
                                              {"ClearDate", "2026-03-12 09:00:00"}});
        addPatient(kCash, "990106", "TORRES", "MARIA", "F", "29", {.cashBasis = true});
        addPatient(kTagged, "990107", "VILLANUEVA", "ROSA", "F", "51");
        folder.addRow("Patient_Data.tbPatient2", {{"IdNum", kTagged}, {"PatientsMed", 1}});
        addPatient(kOutside, "990108", "NAVARRO", "PEDRO", "M", "40", {.doctor = "225"});
    }

    // Opens the window as the board does.
    frmEntry& open() { return showWindow(); }

    // Types an admission number into the search box and presses Enter.
    void search(const QString& text) {
        QLineEdit* box = control<QLineEdit>("txtFind");
        box->setFocus();
        box->selectAll();
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
        else
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Keys a line from its code cell: the code (or a scanned barcode), Enter; the dosage, Enter;
    // the quantity, Enter. The cursor then stands on the next line's code.
    void keyLine(int row, const QString& code, const QString& dosage, const QString& quantity) {
        entry().SetCurrentCell(row, Col::colCode);
        typeAndEnter(code);
        support::press(Qt::Key_Right); // the description takes no entry
        typeAndEnter(dosage);
        typeAndEnter(quantity);
    }
    void typeAndEnter(const QString& text) {
        selectEditorText();
        support::type(text);
        support::press(Qt::Key_Return);
    }
    // What is typed replaces the editor's text, as it does when the editor opens on a cell.
    void selectEditorText() {
        if (editorFocused())
            entry().txtEntry()->selectAll();
    }

    bool enabled(const char* button) const { return control<QPushButton>(button)->isEnabled(); }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

    // Stock-card lines of a slip, in posting order.
    db::Recordset slipLines(const QString& slip) {
        return folder.query("SELECT * FROM Inventory.tbInvStockCard WHERE RefNum = ? "
                            "ORDER BY StockCardID",
                            {slip});
    }
    int stockCardLinesOf(const QString& admission) {
        return folder
            .query("SELECT count(*) AS n FROM Inventory.tbInvStockCard WHERE IdNum = ?",
                   {admission})
            .field("n")
            .toInt();
    }
    // The next number of the dispensing charge-slip series.
    int nextSlipNumber() {
        return folder
            .query("SELECT NextNumber FROM Inventory.tbPharmaSeries "
                   "WHERE SeriesID = 'DispensingChargeSlip'")
            .field("NextNumber")
            .toInt();
    }

    std::optional<support::FixedClock> clock;
    std::optional<support::PdfPrinter> slips;
};

} // namespace entrytest
