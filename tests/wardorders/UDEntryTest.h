/*
 * Builds a gtest fixture for frmUDEntry. SetUp signs the pharmacist in, fixes the clock, seeds six
 * drugs, a doctor and three admitted patients with their standing unit-dose orders, and makes a
 * PDF printer the current printer. Tests call open() first, because every grid, label and control
 * helper dereferences window. enter() drives the entry grid's editor with real key presses.
 * postedLines, nextSlip and orderStatus read back from the database what the window wrote.
 * TearDown drops the window first, then the printer, then the base fixture.
 */
#pragma once

// Fixture of the unit-dose window's tests: the demo pharmacist signed in on the small demo
// hospital, with drugs of both routes and one without, patients with standing orders of their own,
// a PDF printer as the current printer, and the real window shown offscreen.

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/mdlMain.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/db/Recordset.h"
#include "platform/widgets/FlexGrid.h"
#include "support/Keys.h"
#include "support/PdfPrinter.h"
#include "support/PharmacyTest.h"
#include "support/PickList.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"
#include "wardorders/frmUDEntry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <optional>

namespace udentrytest {

using Col = frmUDEntry::Column;

// One drug seeded by SetUp: code becomes the item id, stock and price become stock and priceIn,
// and route goes into the item master's Route field.
struct Drug {
    const char* code;
    const char* name;
    const char* desc;
    const char* route; // "" none
    double stock;
    double price;
    // Defaults to false; of the six drugs only kOmeprazole sets it.
    bool inactive = false;
};
// Order amounts below are quantity times this price, for example 3 × 2.5 = 7.5 for the paracetamol
// TID order.
inline const Drug kParacetamol{"770001", "PARACETAMOL", "500MG TABLET", "O", 50, 2.5};
inline const Drug kCeftriaxone{"770002", "CEFTRIAXONE", "1G VIAL", "I", 5, 210};
inline const Drug kAscorbic{"770003", "ASCORBIC ACID", "500MG", "", 100, 3};
inline const Drug kAmlodipine{"770004", "AMLODIPINE", "5MG TABLET", "O", 40, 12};
// The only inactive drug; no order in SetUp refers to it.
inline const Drug kOmeprazole{"770005", "OMEPRAZOLE", "20MG CAPSULE", "O", 30, 8, true};
inline const Drug kSalbutamol{"770006", "SALBUTAMOL", "2MG TABLET", "O", 500, 50};

inline const QString kPatient = QStringLiteral("2598001"); // orders of every kind
// Admitted like the others but given no order rows.
inline const QString kNoOrders = QStringLiteral("2598002");
inline const QString kAllStopped = QStringLiteral("2598003"); // every order discontinued
// Written into the DispensingChargeSlip series' NextNumber, so a test can compare nextSlip()
// against it to see how many slips a save used.
inline constexpr int kSlipSeries = 100555;                    // "00100555"

class UDEntryTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn({.host = "PHARMA-05",
                         .shift = 2,
                         .hospitalName = "SAN LORENZO GENERAL HOSPITAL",
                         .hospitalAddress = "RIZAL AVENUE, SAN LORENZO"});
        // A failed sign-in ends SetUp here, so no clock, data or printer is set up and printer
        // stays empty.
        if (HasFatalFailure())
            return;
        // A fixed clock makes every time the window reads the same on each run; it falls on the
        // same day as the issue time given to the Amlodipine order.
        platform::clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(9, 45, 10)));
        folder.exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = ? "
                    "WHERE SeriesID = 'DispensingChargeSlip'",
                    {kSlipSeries});
        // *d.route tests only the first character, so kAscorbic's empty route is stored as a null
        // Route rather than an empty string.
        for (const Drug& d :
             {kParacetamol, kCeftriaxone, kAscorbic, kAmlodipine, kOmeprazole, kSalbutamol})
            folder.addItem({.id = d.code,
                            .name = d.name,
                            .desc = d.desc,
                            .stock = d.stock,
                            .priceIn = d.price,
                            .inactive = d.inactive,
                            .master = {{"Route", *d.route ? QVariant(d.route) : QVariant()}}});

        // Doctor 7701 is the attending doctor that addPatient gives every patient.
        folder.addRow("Build_File.tbcodoctor",
                      {{"DoctorID", "7701"}, {"LastName", "LIM"}, {"FirstName", "ROSA"}});
        addPatient(kPatient, "SANTOS", "ANA");
        addOrder(kPatient, kParacetamol.code, "TID", 3, 7.5, "AFTER MEALS");
        // 2 × 210 = 420, so this amount matches the price of kCeftriaxone even though only 5 are
        // in stock.
        addOrder(kPatient, kCeftriaxone.code, "Q12H", 2, 420, "");
        addOrder(kPatient, "779999", "OD", 1, 5, ""); // the drug is no longer on file
        addOrder(kPatient, kAscorbic.code, "OD", 1, 3, "");
        // Active like the default orders, but with DateIssued set, while every other order leaves
        // it null.
        addOrder(kPatient, kAmlodipine.code, "OD", 1, 12, "", "A", "2026-03-12 07:00:00");
        // Status R is the one kAllStopped's only order carries, which that constant's comment
        // calls discontinued; the other orders of kPatient keep the default A.
        addOrder(kPatient, kSalbutamol.code, "BID", 2, 100, "", "R");
        addPatient(kNoOrders, "REYES", "LITO");
        addPatient(kAllStopped, "CRUZ", "NENA");
        addOrder(kAllStopped, kParacetamol.code, "TID", 3, 7.5, "", "R");
        // Emplaced last so that a SetUp stopped by a failed sign-in never creates it; prints land
        // under scratch's "printed" path.
        printer.emplace(scratch.filePath("printed"), "UnitDose");
    }

    void TearDown() override {
        // The window goes without its close question.
        window.reset();
        // The window is destroyed while the printer still exists, and the printer is dropped
        // before the base TearDown.
        printer.reset();
        PharmacyTest::TearDown();
    }

    // Every patient shares the middle name, sex, age, admission time, room MW-770, station MW and
    // doctor 7701; only id and names differ.
    void addPatient(const QString& id, const QString& last, const QString& first) {
        folder.addAdmission({.id = id,
                             .last = last,
                             .first = first,
                             .middle = "LUNA",
                             .sex = "FEMALE",
                             .age = "67",
                             .admitted = "2026-03-08 10:00:00",
                             .room = "MW-770",
                             .station = "MW",
                             .doctor = "7701"});
    }

    // status defaults to A, and issued defaults to a null QVariant, so DateIssued stays null;
    // every order is on station MW with the same start date.
    void addOrder(const QString& id, const QString& item, const QString& dosage, double quantity,
                  double amount, const QString& remark, const QString& status = "A",
                  const QVariant& issued = QVariant()) {
        folder.addRow("Station.tbNurseUnitDose", {{"IdNum", id},
                                                  {"ItemID", item},
                                                  {"DosageID", dosage},
                                                  {"Quantity", quantity},
                                                  {"Amount", amount},
                                                  {"Remark", remark},
                                                  {"StationID", "MW"},
                                                  {"StartDate", "2026-03-09"},
                                                  {"RecordStatus", status},
                                                  {"DateIssued", issued}});
    }

    // Opens the window on a patient as the board does.
    frmUDEntry& open(const QString& patientId) {
        // The patient id is set on the class before the window is constructed.
        frmUDEntry::setPatientID(patientId);
        // Replacing the pointer destroys any window opened earlier in the same test.
        window = std::make_unique<frmUDEntry>();
        window->show();
        window->activateWindow();
        // EXPECT rather than ASSERT: a window that never becomes active records a failure, but the
        // reference is still returned.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    // Shows every route's orders.
    void showAll() { control<QRadioButton>("Option1")->click(); }

    EntryGrid& entry() const { return window->entry(); }
    platform::FlexGrid& grid() const { return *window->entry().flexMSEntry(); }
    QString cell(int row, int col) const { return grid().TextMatrix(row, col); }
    QString label(int index) const { return window->lblPatInfo(index)->text(); }
    QStringList codes() const {
        QStringList list;
        // Row 0 is the header, so data rows start at 1; with only the header the list is empty.
        for (int row = 1; row < grid().Rows(); ++row)
            list << cell(row, Col::colCode);
        return list;
    }
    // Looks up a descendant of window by object name; findChild returns null when no child of that
    // type and name exists.
    template <typename T = QWidget> T* control(const char* name) const {
        return window->template findChild<T*>(QString::fromLatin1(name));
    }
    bool enabled(const char* name) const { return control(name)->isEnabled(); }
    void click(const char* name) {
        QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton);
    }
    // True only while keyboard focus is on the entry grid's own text editor.
    bool editorFocused() const { return QApplication::focusWidget() == entry().txtEntry(); }

    // Types into a cell of a line and presses Enter.
    void enter(int row, int col, const QString& text) {
        // The editor is emptied first so the typed text replaces, rather than extends, whatever
        // the cell held.
        entry().SetCurrentCell(row, col);
        entry().SetEditorText(QString());
        support::type(text);
        support::press(Qt::Key_Return);
    }

    // Stock-card lines of the patient, in posting order.
    db::Recordset postedLines(const QString& id = kPatient) {
        // ORDER BY StockCardID gives the order rows were added; id defaults to kPatient.
        return folder.query(
            "SELECT ItemID, RefNum, Quantity, Amount, DosageID, Remarks, TransMark, "
            "RequestSource, RoomID, HospNum, Shift, UserID, HostID, LocationID "
            "FROM Inventory.tbInvStockCard WHERE IdNum = ? ORDER BY StockCardID",
            {id});
    }
    // Reads the slip series after the window runs; with no save it still equals kSlipSeries.
    qlonglong nextSlip() {
        return folder
            .query("SELECT NextNumber FROM Inventory.tbPharmaSeries "
                   "WHERE SeriesID = 'DispensingChargeSlip'")
            .field("NextNumber")
            .toLongLong();
    }
    // column is spliced into the SQL text, so it must be a real column name such as RecordStatus
    // or DateIssued; only kPatient's orders are searched.
    QString orderStatus(const QString& item, const char* column = "RecordStatus") {
        return folder
            .query(QStringLiteral("SELECT %1 FROM Station.tbNurseUnitDose "
                                  "WHERE IdNum = ? AND ItemID = ?")
                       .arg(QLatin1String(column)),
                   {kPatient, item})
            .field(QString::fromLatin1(column))
            .toString();
    }

    support::TestDataFolder folder;
    // Owned by the fixture; null until open() is called.
    std::unique_ptr<frmUDEntry> window;
    // Empty until SetUp completes, and reset in TearDown after the window.
    std::optional<support::PdfPrinter> printer;
};

} // namespace udentrytest
