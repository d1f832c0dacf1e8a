/*
 * Sets up out-patient window tests. SetUp signs in, fixes the clock, writes the doctors, company,
 * items, two out-patient visits and six requests, then makes the PDF printer. open() fills
 * frmCommEntryOP's shared state before it builds the window. The grid helpers then drive that
 * window's EntryGrid from the keyboard, and the query helpers read back what a save left in the
 * series, the requests and the stock card. workRequest() calls open() itself, after it queues the
 * pick-list answer that resolves the generic line. TearDown destroys the window before the
 * printer.
 */
#pragma once

// Fixture of the out-patient request window's tests: the demo pharmacist signed in on the small
// demo hospital, an out-patient visit of the tests' own with pending requests from the emergency
// room, and the real window shown offscreen and driven with the keyboard; a PDF printer as the
// current printer, so that every slip and label printed can be read back.

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/GridPictures.h"
#include "core/frmMessageBoxBarCode.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/mdlMain.h"
#include "outpatient/frmCommEntryOP.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/widgets/FlexGrid.h"
#include "support/Keys.h"
#include "support/PdfPrinter.h"
#include "support/PharmacyTest.h"
#include "support/PickList.h"
#include "support/Screenshot.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <optional>

namespace outpatienttest {

using Col = frmCommEntryOP::Column;

// Describes one item of the demo master. row() turns it into the data folder's item row.
struct Item {
    const char* code;
    const char* name;
    const char* desc;
    const char* barcode;
    double stock;
    double priceIn;
    double priceOut;
    bool inactive = false;

    // `*barcode` tests only the first character, so an empty string gives a null barcode (as
    // kCefalexin has). A null pointer is not allowed here.
    support::TestDataFolder::Item row() const {
        return {.id = code,
                .name = name,
                .desc = desc,
                .barcode = *barcode ? QVariant(barcode) : QVariant(),
                .stock = stock,
                .priceIn = priceIn,
                .priceOut = priceOut,
                .inactive = inactive};
    }
};
// priceOut is what a posted line charges per unit. In the posting tests, 21 × 10 = 210 for
// amoxicillin, 10 × 45 = 450 for cefuroxime and 1 × 125 for cefalexin.
inline const Item kAmoxicillin{"770001", "AMOXICILLIN", "500MG CAPSULE", "4800077000015", 200, 8,
                               10};
inline const Item kCefalexin{"770002", "CEFALEXIN", "250MG/5ML SUSP", "", 40, 110, 125};
inline const Item kCefuroxime{"770003", "CEFUROXIME", "500MG TABLET", "4800077000039", 60, 40, 45};
// The trailing true marks the item inactive in both rows that addItem writes.
inline const Item kRetired{"770004", "LOPERAMIDE", "2MG CAPSULE", "4800077000046", 30, 3, 4, true};
inline const Item kMefenamic{"770005", "MEFENAMIC ACID", "500MG CAPSULE", "4800077000053", 3000, 2,
                             2.5};
// A generic request names this number as its ItemID (as text) with IsGeneric set. addData gives
// cefuroxime's master row this GenericID, so that product can resolve such a line.
inline constexpr int kGeneric = 77001; // cefuroxime

inline const QString kPatient = QStringLiteral("77001A");  // three lines from the ER
inline const QString kOtherOpd = QStringLiteral("77002A"); // nothing pending
// Written as the series' NextNumber in addData, so nextSlip() equals it until a save takes a
// number.
inline constexpr int kSlipSeries = 200555;                 // the next charge slip, "00200555"

class OutPatientTest : public support::PharmacyTest {
protected:
    // The clock is fixed at 09:45:10 on the day the visits (08:00) and the requests (08:xx) are
    // dated, so every request is earlier than "now". The printer is made last, after the data.
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn({.host = "PHARMA-07",
                         .shift = 2,
                         .hospitalName = "SAN LORENZO GENERAL HOSPITAL",
                         .hospitalAddress = "RIZAL AVENUE, SAN LORENZO"});
        platform::clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(9, 45, 10)));
        addData();
        printer.emplace(scratch.filePath("printed"), "OutPatient");
    }

    // The window goes first, while the PDF printer it may still print to exists; the base fixture
    // goes last.
    void TearDown() override {
        window.reset();
        printer.reset();
        PharmacyTest::TearDown();
    }

    void addData() {
        // The slip series starts at kSlipSeries, so a posting test can tell whether a number was
        // taken.
        folder.exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = ? "
                    "WHERE SeriesID = 'DispensingChargeSlip'",
                    {kSlipSeries});
        // Only doctor 7701 has an s2number; 7702, the doctor on request 7700004, has none.
        folder.addRow("Build_File.tbcodoctor", {{"DoctorID", "7701"},
                                                {"LastName", "BAUTISTA"},
                                                {"FirstName", "MARIO"},
                                                {"MiddleName", "LUNA"},
                                                {"s2number", "S2-770001"}});
        folder.addRow("Build_File.tbcodoctor", {{"DoctorID", "7702"},
                                                {"LastName", "AQUINO"},
                                                {"FirstName", "CARMELA"},
                                                {"MiddleName", "DIAZ"}});
        // H7701 is the account that both out-patient visits carry.
        folder.addRow("Build_File.tbCoCompany",
                      {{"AccountNum", "H7701"}, {"Company", "MEDICARD PHILS"}, {"Class", "H"}});
        folder.addRow("Inventory.tbForGeneric",
                      {{"GenericID", kGeneric}, {"GenericName", "CEFUROXIME"}});
        // Every item is added before the UPDATE below, which needs cefuroxime's master row to
        // exist.
        for (const Item& item : {kAmoxicillin, kCefalexin, kCefuroxime, kRetired, kMefenamic})
            folder.addItem(item.row());
        folder.exec("UPDATE Inventory.tbInvMaster SET GenericID = ? WHERE ItemID = ?",
                    {kGeneric, kCefuroxime.code});

        addOutPatient(kPatient, "770001", "D'ANGELO", "ROSA", "FEMALE", "34");
        addOutPatient(kOtherOpd, "770002", "TAN", "LEO", "MALE", "51");
        addRequest(7700001, kAmoxicillin.code, 21, "TID", "AFTER MEALS");
        addRequest(7700002, "779999", 2, "BID", ""); // an item no longer in the master
        // A generic line: its ItemID is kGeneric as text and IsGeneric is 1, so the window has to
        // turn it into a product.
        addRequest(7700003, QString::number(kGeneric), 10, "BID", "", true);
        // No dosage and a different doctor (7702). workRequest types this line's dosage as OD.
        addRequest(7700004, kCefalexin.code, 1, "", "SHAKE WELL", false, "7702");
        // Another station's line and a line already issued are not this window's.
        addRequest(7700005, kAmoxicillin.code, 3, "TID", "", false, "7701", "OPD");
        addRequest(7700006, kAmoxicillin.code, 3, "TID", "", false, "7701", "ER", "I");
    }

    // Writes the master row (the middle name is always CRUZ) and an ER visit admitted at 08:00
    // under doctor 7701 and account H7701. The visit's HospNum joins it to the master row.
    void addOutPatient(const QString& id, const QString& hospNum, const QString& last,
                       const QString& first, const QString& sex, const QString& age) {
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", hospNum},
                                                {"LastName", last},
                                                {"FirstName", first},
                                                {"MiddleName", "CRUZ"},
                                                {"Sex", sex}});
        folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", id},
                                                    {"HospNum", hospNum},
                                                    {"AdmDate", "2026-03-12 08:00:00"},
                                                    {"StationID", "ER"},
                                                    {"DoctorID", "7701"},
                                                    {"AccountNum", "H7701"},
                                                    {"Age", age}});
    }

    // By default this writes a pending ("P") ER request for kPatient by doctor 7701. The minute of
    // RequestDate is number % 60; for example, 7700004 % 60 = 24 gives "2026-03-12 08:24:00", so
    // requests close in number are dated in number order.
    void addRequest(int number, const QString& item, double quantity, const QString& dosage,
                    const QString& remarks, bool generic = false,
                    const QString& doctor = QStringLiteral("7701"),
                    const QString& station = QStringLiteral("ER"),
                    const QString& status = QStringLiteral("P"),
                    const QString& patient = kPatient) {
        folder.addRow(
            "Station.tbnursecommunicationfile",
            {{"RequestNum", number},
             {"IdNum", patient},
             {"PatientType", "O"},
             {"ItemID", item},
             {"IsGeneric", generic ? 1 : 0},
             {"Quantity", quantity},
             {"DosageID", dosage},
             {"DoctorID", doctor},
             {"StationID", station},
             {"RecordStatus", status},
             {"RequestDate",
              QStringLiteral("2026-03-12 08:%1:00").arg(number % 60, 2, 10, QLatin1Char('0'))},
             {"UserID", "3001"},
             {"Remarks", remarks}});
    }

    // Opens the window as the board does.
    frmCommEntryOP& open(const QString& patientId = kPatient,
                         const QString& station = QStringLiteral("ER"),
                         const QString& stationName = QStringLiteral("EMERGENCY ROOM")) {
        // The window is constructed only after the shared state names the patient, the station and
        // its name. Calling open() again replaces and destroys any earlier window.
        frmCommEntryOP::State& s = frmCommEntryOP::state();
        s.StationName = stationName;
        s.RequestedStationID = station;
        s.PatientID = patientId;
        window = std::make_unique<frmCommEntryOP>();
        window->show();
        window->activateWindow();
        // EXPECT rather than ASSERT, since the function must return a reference. Keyboard input
        // only reaches the window once it is active.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    // The window goes without its close question.
    void dropWindow() {
        // Only a visible window is closed; its unsaved-entry question is answered Yes. A hidden or
        // missing window is just destroyed.
        if (window && window->isVisible()) {
            messages.expect("You have unsaved entry.  Do you wish to exit?", platform::vbYes);
            window->close();
        }
        window.reset();
    }

    EntryGrid& entry() const { return window->entry(); }
    // Dereferences the grid without a check, so it needs a window from open().
    platform::FlexGrid& grid() const { return *window->entry().flexMSEntry(); }
    QString cell(int row, int col) const { return grid().TextMatrix(row, col); }
    QString label(int index) const { return window->lblPatInfo(index)->text(); }
    // Finds a child by object name and returns null when none has that name or type.
    template <typename T = QWidget> T* control(const char* name) const {
        return window->template findChild<T*>(QString::fromLatin1(name));
    }
    QAbstractButton* button(const char* name) const { return control<QAbstractButton>(name); }
    // This is a real mouse click, so a disabled button ignores it. The refusal tests therefore
    // enable a button before clicking it.
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // True only while the application's focus is in the grid's text box, where typed keys become
    // cell input.
    bool editorFocused() const { return QApplication::focusWidget() == entry().txtEntry(); }
    // Compares cache keys. A pixmap with the same pixels but made separately has a different key,
    // so pass the GridPictures pixmap itself.
    bool pictureIs(int row, int col, const QPixmap& picture) const {
        return grid().cellPictureKey(row, col) == picture.cacheKey();
    }

    // A scanner: the code typed where the focus is, then Enter.
    void scan(const QString& code) {
        // A failed ASSERT here returns only from scan(), not from the test, so the caller goes on
        // to its own checks.
        ASSERT_TRUE(editorFocused()) << "nothing to scan into";
        support::type(code);
        support::press(Qt::Key_Return);
    }
    // Types a quantity into a line's Issued cell and presses Enter.
    void commit(int row, const QString& quantity) {
        // Moves the grid to the line's Issued cell and opens the text box if it is not open.
        // Selecting all makes the typed quantity replace the old value rather than add to it.
        entry().SetCurrentCell(row, Col::colIssued);
        if (!editorFocused())
            entry().PutTextBox();
        entry().txtEntry()->selectAll();
        support::type(quantity);
        support::press(Qt::Key_Return);
    }
    // "CODE NOT ACCEPTED" answered with one of its buttons (cmdChange, cmdCancel, cmdRetry, the
    // "X" Command1).
    void answerCodeNotAccepted(const QString& buttonName) {
        // Handles the next frmMessageBoxBarCode dialog: it shows the dialog so the named button
        // can be clicked, then returns the dialog's result as its answer.
        modals.on<frmMessageBoxBarCode>([buttonName](frmMessageBoxBarCode& d) {
            d.show();
            d.findChild<QAbstractButton*>(buttonName)->click();
            return d.result();
        });
    }

    // The request worked off from the keyboard: line 1 scanned and issued, the generic line 2
    // resolved by its item's label and issued, line 3 (no barcode) confirmed by its code and
    // issued.
    void workRequest() {
        support::answerPickList(modals, kCefuroxime.code);
        open();
        scan(kAmoxicillin.barcode);
        support::type("21");
        support::press(Qt::Key_Return);
        ASSERT_EQ(entry().Row(), 2);
        scan(kCefuroxime.barcode);
        ASSERT_EQ(cell(2, Col::colCode), kCefuroxime.code);
        // After the scan the cursor may stop on the dosage cell first; Enter moves it past dosage
        // to Issued.
        if (entry().Col() == Col::colDosage)
            support::press(Qt::Key_Return);
        ASSERT_EQ(entry().Col(), int(Col::colIssued));
        support::type("10");
        support::press(Qt::Key_Return);
        ASSERT_EQ(entry().Row(), 3);
        support::press(Qt::Key_Return); // the code as loaded confirms a line without barcode
        ASSERT_EQ(cell(3, Col::colFinished), "1");
        // Its dosage, then its quantity.
        entry().SetCurrentCell(3, Col::colDosage);
        // Opens the editor on the dosage cell, which SetCurrentCell alone does not do.
        entry().PutTextBox();
        entry().txtEntry()->selectAll();
        support::type("OD");
        support::press(Qt::Key_Return);
        ASSERT_EQ(cell(3, Col::colDosage), "OD");
        commit(3, "1");
        // All three lines are complete, so the save buttons can post them.
        ASSERT_TRUE(entry().CanSave());
    }

    // Reads one request's RecordStatus. The posting tests expect "P" while it is pending, "I" once
    // posted and "R" once withdrawn.
    QString requestStatus(int requestNumber) {
        return folder
            .query("SELECT RecordStatus FROM Station.tbnursecommunicationfile "
                   "WHERE RequestNum = ?",
                   {requestNumber})
            .text("RecordStatus");
    }
    int nextSlip() {
        return folder
            .query("SELECT NextNumber FROM Inventory.tbPharmaSeries "
                   "WHERE SeriesID = 'DispensingChargeSlip'")
            .field("NextNumber")
            .toInt();
    }
    // Ordered by StockCardID, so rows come back in the order they were posted.
    db::Recordset stockCard(const QString& patientId = kPatient) {
        return folder.query("SELECT * FROM Inventory.tbInvStockCard WHERE IdNum = ? "
                            "ORDER BY StockCardID",
                            {patientId});
    }

    support::TestDataFolder folder;
    std::unique_ptr<frmCommEntryOP> window;
    // Optional, so SetUp can create it after the data is written and TearDown can destroy it after
    // the window.
    std::optional<support::PdfPrinter> printer;
};

} // namespace outpatienttest
