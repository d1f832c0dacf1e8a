/*
 * Sets up the outside-medicine tests on top of the pharmacy test base. SetUp signs in on a fixed
 * host and shift, fixes the clock, and writes doctors, a room, a generic, six items and eight
 * admissions into the test data folder before any test runs. Tests then call open() to build the
 * window and drive it through search, keyLine and typeAndEnter. They read it back through the
 * grid, cell, label and control helpers, and check the database through counter, omRows and
 * omRowCount. The counter, switches and label printer can be changed per test, but useLabelPrinter
 * has to run before open() because the printer is chosen when the window loads.
 */
#pragma once

// Fixture of the outside-medicine tests: the demo pharmacist signed in on the small demo hospital
// with outside-medicine items, doctors and admissions of the tests' own, a fixed clock, and the
// real window shown offscreen and driven with the keyboard.

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/mdlMain.h"
#include "outsidemeds/frmOutsideMeds.h"
#include "platform/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "support/FixedClock.h"
#include "support/Keys.h"
#include "support/PdfPrinter.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace outsidetest {

using Col = frmOutsideMeds::Column;

// An outside-medicine item of the tests, carried at the pharmacy ("20").
struct Item {
    const char* code;
    const char* name;
    const char* desc;
    const char* barcode; // nullptr: none
    double stock;
    double priceIn;
    // The three flags follow priceIn by position: kInsulin's trailing true is perUnit, kRetired's
    // false, true makes it inactive, and kMorphine's false, false, true makes it regulated.
    bool perUnit = false;
    bool inactive = false;
    bool regulated = false;
};
inline const Item kInsulin{"880001", "INSULIN GLARGINE", "100U/ML PEN", "4800088000012", 10, 0,
                           true};
inline const Item kLagundi{"880002", "LAGUNDI", "600MG TABLET", "4800088000029", 100, 1.5};
inline const Item kSambong{"880003", "SAMBONG", "500MG TABLET", nullptr, 50, 2};
inline const Item kRetired{"880004", "HERBAL SYRUP", "60ML BOTTLE", "4800088000043", 40,
                           3,        false,          true};
inline const Item kMorphine{"880005", "MORPHINE", "10MG/ML AMPULE", "4800088000050", 20, 85, false,
                            false,    true};
inline const Item kAlbumin{"880006", "ALBUMIN", "25% VIAL", "4800088000067", 500, 50};

// Admissions of the tests.
inline const QString kPatient = QStringLiteral("2599201"); // open bill, attending doctor 9901
inline const QString kOther = QStringLiteral("2599202");   // open bill, executive package
inline const QString kToday = QStringLiteral("2599203");   // bill made today
inline const QString kBilled = QStringLiteral("2599204");  // bill made yesterday, cash basis
inline const QString kCleared = QStringLiteral("2599205"); // cleared by the pharmacy
inline const QString kCash = QStringLiteral("2599206");    // cash basis only
inline const QString kTagged = QStringLiteral("2599207");  // tagged under patients med
inline const QString kOutside = QStringLiteral("2599208"); // attended by the outside doctor

inline const QString kHost = QStringLiteral("PHARMA-09");

class OutsideMedsTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn({.host = kHost, .shift = 2});
        // A failed sign-in stops here, so no clock is started and no data is written; TearDown
        // then resets optionals that are already empty.
        if (HasFatalFailure())
            return;
        // The clock is fixed before addData, and the billing dates of kToday and kBilled are today
        // and yesterday only against this clock.
        clock.emplace(QDateTime(QDate(2026, 3, 12), QTime(14, 20, 5)));
        addData();
    }

    void TearDown() override {
        // The window is destroyed first, then the label printer and the clock, and all of them
        // before the base class tears down.
        window.reset();
        labels.reset();
        clock.reset();
        PharmacyTest::TearDown();
    }

    void addItem(const Item& item) {
        // A null barcode pointer becomes a null QVariant, so kSambong is written with no barcode;
        // every item added here gets the same ItemClassificationID "OUTM".
        folder.addItem({.id = item.code,
                        .name = item.name,
                        .desc = item.desc,
                        .barcode = item.barcode ? QVariant(item.barcode) : QVariant(),
                        .stock = item.stock,
                        .priceIn = item.priceIn,
                        .inactive = item.inactive,
                        .regulated = item.regulated,
                        .labelPerUnit = item.perUnit,
                        .master = {{"ItemClassificationID", "OUTM"}}});
    }

    void addPatient(const QString& id, const QString& hospNum, const QString& last,
                    const QString& first, const QString& sex,
                    support::TestDataFolder::Admission more = {}) {
        // The identity fields always overwrite what the caller put in more, while package, billed,
        // cashBasis and doctor pass through, so admissions differ only in what each call sets.
        more.id = id;
        more.hospNum = hospNum;
        more.last = last;
        more.first = first;
        more.sex = sex;
        more.age = QStringLiteral("45");
        // Every admission shares this middle name, which shows as the initial in a name such as
        // "DELA CRUZ, JUAN B.".
        more.middle = QStringLiteral("BAUTISTA");
        more.admitted = QStringLiteral("2026-03-08 10:00:00");
        more.room = QStringLiteral("MW-990");
        more.station = QStringLiteral("MW");
        // Doctor 9901 is only the default: kOutside passes "225" and keeps it.
        if (more.doctor.isNull())
            more.doctor = QStringLiteral("9901");
        folder.addAdmission(more);
    }

    void addData() {
        // The counter holds the last number used, so with 56 here the first save of a test takes
        // OM57.
        setCounter(56);
        // Only doctor 9901 is given an s2number; 9902 is written without one.
        folder.addRow("Build_File.tbcodoctor", {{"DoctorID", "9901"},
                                                {"LastName", "BAUTISTA"},
                                                {"FirstName", "MARIO"},
                                                {"MiddleName", "LUNA"},
                                                {"s2number", "S2-990001"}});
        folder.addRow("Build_File.tbcodoctor", {{"DoctorID", "9902"},
                                                {"LastName", "AQUINO"},
                                                {"FirstName", "CARMELA"},
                                                {"MiddleName", "DIAZ"}});
        folder.addRow("Build_File.tbCoRoom",
                      {{"RoomID", "MW-990"}, {"StationID", "MW"}, {"RoomClass", "WARD"}});
        folder.addRow("Inventory.tbForGeneric", {{"GenericID", 88001}, {"GenericName", "Insulin"}});
        for (const Item& item : {kInsulin, kLagundi, kSambong, kRetired, kMorphine, kAlbumin})
            addItem(item);
        // addItem sets no generic, so insulin alone is linked to generic 88001, and only after its
        // row exists.
        folder.exec("UPDATE Inventory.tbInvMaster SET GenericID = 88001 WHERE ItemID = ?",
                    {kInsulin.code});

        addPatient(kPatient, "990201", "DELA CRUZ", "JUAN", "M");
        addPatient(kOther, "990202", "SANTOS", "LOURDES", "F", {.package = "EXE01"});
        addPatient(kToday, "990203", "REYES", "ANTONIO", "M", {.billed = "2026-03-12"});
        addPatient(kBilled, "990204", "GARCIA", "ELENA", "F",
                   {.billed = "2026-03-11", .cashBasis = true});
        addPatient(kCleared, "990205", "MENDOZA", "RICO", "M");
        // kCleared's admission itself is ordinary; this clearance row for revenue "PH" is what
        // marks it.
        folder.addRow("Billing.tbClearance", {{"IDNum", kCleared},
                                              {"RevenueID", "PH"},
                                              {"UserID", "1001"},
                                              {"ClearDate", "2026-03-12 09:00:00"}});
        addPatient(kCash, "990206", "TORRES", "MARIA", "F", {.cashBasis = true});
        addPatient(kTagged, "990207", "VILLANUEVA", "ROSA", "F");
        // kTagged is flagged through a second patient table, not through its admission row.
        folder.addRow("Patient_Data.tbPatient2", {{"IdNum", kTagged}, {"PatientsMed", 1}});
        addPatient(kOutside, "990208", "NAVARRO", "PEDRO", "M", {.doctor = "225"});
    }

    // Makes the window afresh and shows it as the active one.
    frmOutsideMeds& open() {
        // Assigning the new window destroys any window the test opened before.
        window = std::make_unique<frmOutsideMeds>();
        window->show();
        window->activateWindow();
        // EXPECT rather than ASSERT: a window that never becomes active fails the test but is
        // still returned to the caller.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // Types an admission number into the search box and presses Enter.
    void search(const QString& text) {
        QLineEdit* box = control<QLineEdit>("txtFind");
        box->setFocus();
        // Selecting everything first makes the typed text replace what the box held; an empty text
        // deletes the selection instead, so Enter searches on a blank box.
        box->selectAll();
        if (!text.isEmpty())
            QTest::keyClicks(box, text);
        else
            QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClick(box, Qt::Key_Return);
    }

    // Keys a line from its code cell: the code (or a scanned barcode), Enter; the dosage, Enter;
    // the quantity, Enter.
    void keyLine(int row, const QString& code, const QString& dosage, const QString& quantity) {
        entry().SetCurrentCell(row, Col::colCode);
        typeAndEnter(code);
        support::press(Qt::Key_Right); // the description takes no entry
        typeAndEnter(dosage);
        typeAndEnter(quantity);
    }
    void typeAndEnter(const QString& text) {
        // The editor's text is selected only when the editor already has focus, so the typed value
        // replaces one left in it rather than being appended.
        if (editorFocused())
            entry().txtEntry()->selectAll();
        support::type(text);
        support::press(Qt::Key_Return);
    }

    EntryGrid& entry() const { return window->entry(); }
    platform::FlexGrid& grid() const { return *window->entry().flexMSEntry(); }
    QString cell(int row, int col) const { return grid().TextMatrix(row, col); }
    QString label(int index) const { return window->lblPatInfo(index)->text(); }
    // Looks a child up by object name; findChild returns nullptr when none matches, and enabled
    // and click use the result as it is.
    template <typename T = QWidget> T* control(const char* name) const {
        return window->template findChild<T*>(QString::fromLatin1(name));
    }
    bool editorFocused() const { return QApplication::focusWidget() == entry().txtEntry(); }
    bool enabled(const char* button) const { return control<QPushButton>(button)->isEnabled(); }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

    // Only an UPDATE: a key that has no row in tbPharmaSwitch stays without one.
    void setSwitch(const char* key, bool on) {
        folder.exec("UPDATE Inventory.tbPharmaSwitch SET KeyValue = ? WHERE IDKey = ?",
                    {on ? "1" : "0", key});
    }
    void setCounter(const QVariant& value) {
        // Deleting first keeps the table at a single row, the one counter reads back.
        folder.exec("DELETE FROM Inventory.tbInvOutsideMedsChargeSlip");
        folder.exec(
            "INSERT INTO Inventory.tbInvOutsideMedsChargeSlip (ChargeslipNumber) VALUES (?)",
            {value});
    }
    QVariant counter() {
        return folder.query("SELECT ChargeslipNumber FROM Inventory.tbInvOutsideMedsChargeSlip")
            .field("ChargeslipNumber");
    }
    // The outside-medicine rows of an "OM" number, in the order they were written.
    db::Recordset omRows(const QString& refnum) {
        return folder.query("SELECT * FROM Inventory.tbinvOutSideMedsStockCard WHERE Refnum = ? "
                            "ORDER BY OutsideMedsID",
                            {refnum});
    }
    int omRowCount() {
        // Counts rows across every number and admission, not just one Refnum.
        return folder.query("SELECT count(*) AS n FROM Inventory.tbinvOutSideMedsStockCard")
            .field("n")
            .toInt();
    }

    // Labels print on a "Barcode" PDF printer, chosen when the window loads.
    void useLabelPrinter() {
        // Saved before open(), because the window picks its printer as it loads; the PDF printer
        // of the same name writes its files into scratch.
        platform::settings::SaveSetting("Printer", "Barcode", "1");
        labels.emplace(scratch.filePath("labels"), "Barcode");
    }

    support::TestDataFolder folder;
    // Optional so the clock starts only after a successful sign-in and is stopped in TearDown.
    std::optional<support::FixedClock> clock;
    // Stays empty unless useLabelPrinter is called.
    std::optional<support::PdfPrinter> labels;
    std::unique_ptr<frmOutsideMeds> window;
};

} // namespace outsidetest
