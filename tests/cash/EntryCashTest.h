#pragma once

// Fixture of the cash-sales tests: the demo pharmacist signed in at PHARMA-09 in the first shift
// on the small demo hospital, with items, generics, patients and paid transcribed orders of the
// tests' own, the cash numbers at PH00001234 (groups PH57 and SC12), a PDF printer for the
// receipts, and the real window shown offscreen and driven with the keyboard.

#include "cash/frmEntryCash.h"
#include "core/SlipPrinting.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmLogOff.h"
#include "core/frmOverStock.h"
#include "core/mdlMain.h"
#include "platform/Settings.h"
#include "platform/widgets/FlexGrid.h"
#include "support/FixedClock.h"
#include "support/Keys.h"
#include "support/PdfPrinter.h"
#include "support/PharmacyTest.h"
#include "support/PickList.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>
#include <ostream>

// Texts read in failure reports.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace entrycashtest {

using Col = frmEntryCash::Column;

// An item of the tests at the pharmacy ("20"): its generic, stock, out-patient price and unit
// cost (100 and more: class "A", 10 and more "B", else "C"), or a supply (class "S").
struct Item {
    const char* code;
    const char* name;
    const char* desc;
    int generic;
    double stock;
    double priceOut;
    double unitCost = 5;
    const char* barcode = "";
    bool supply = false;
    bool inactive = false;
};

inline constexpr int kParacetamolGeneric = 7701;
inline constexpr int kAmoxicillinGeneric = 7702;
inline constexpr int kGauzeGeneric = 7703;
inline constexpr int kCefalexinGeneric = 7704;

inline const Item kBiogesic{"990011", "BIOGESIC", "500MG TABLET", kParacetamolGeneric, 100, 5.5};
inline const Item kCalpol{"990012", "CALPOL", "500MG TABLET", kParacetamolGeneric, 100,
                          4.75,     5,        "48099012"};
inline const Item kTempra{"990013", "TEMPRA", "500MG TABLET", kParacetamolGeneric, 100, 6, 5, "",
                          false,    true};
inline const Item kAmoxil{"990021", "AMOXIL", "500MG CAPSULE", kAmoxicillinGeneric, 5, 12.5, 15};
inline const Item kGauze{"990031", "GAUZE PAD", "4X4 STERILE", kGauzeGeneric, 500, 25, 8, "", true};
inline const Item kKeflex{"990041", "KEFLEX", "500MG CAPSULE", kCefalexinGeneric, 300, 20, 120};

inline const QString kHost = QStringLiteral("PHARMA-09");
inline const QString kPatient = QStringLiteral("2598001"); // SANTOS, MARIA L., room MW-771
inline const QString kOther = QStringLiteral("2598002");   // AQUINO, PEDRO R., room SW-772
inline const QString kRoom = QStringLiteral("MW-771");
inline const QString kOtherRoom = QStringLiteral("SW-772");

class EntryCashTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        // The server knows the workstation by the same id the program keeps.
        platform::settings::SaveSetting(QStringLiteral("Workstation"), QStringLiteral("HostID"),
                                        kHost);
        support::signIn({.host = kHost, .shift = 1});
        if (HasFatalFailure())
            return;
        frmLogOff::setEntered(true);
        // As the start-up leaves it: the drug list holds the supplies too.
        mdlMain::DrugListComponent->DrugsORCSR = true;
        mdlMain::DrugListComponent->CheckStockWarning = false;
        clock.emplace(QDateTime(QDate(2026, 3, 12), QTime(14, 20, 5)));
        SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
        receipts.emplace(scratch.filePath("receipts"));
        addData();
    }

    void TearDown() override {
        window.reset();
        receipts.reset();
        clock.reset();
        SlipPrinting::setReportsFolder(QString());
        PharmacyTest::TearDown();
    }

    void addData() {
        for (const auto& [id, name] : std::initializer_list<std::pair<int, const char*>>{
                 {kParacetamolGeneric, "PARACETAMOL"},
                 {kAmoxicillinGeneric, "AMOXICILLIN"},
                 {kGauzeGeneric, "GAUZE"},
                 {kCefalexinGeneric, "CEFALEXIN"}})
            folder.addRow("Inventory.tbForGeneric", {{"GenericID", id}, {"GenericName", name}});
        for (const Item& item : {kBiogesic, kCalpol, kTempra, kAmoxil, kGauze, kKeflex})
            addItem(item);
        folder.addRow("Build_File.tbcodoctor",
                      {{"DoctorID", "9911"}, {"LastName", "REYES"}, {"FirstName", "JOSE"}});
        folder.addAdmission({.id = kPatient,
                             .last = "SANTOS",
                             .first = "MARIA",
                             .middle = "LUNA",
                             .room = kRoom,
                             .station = "MW",
                             .doctor = "9911"});
        folder.addAdmission({.id = kOther,
                             .last = "AQUINO",
                             .first = "PEDRO",
                             .middle = "RAMOS",
                             .room = kOtherRoom,
                             .station = "SW",
                             .doctor = "9911"});
        // The tests' own sales alone stand on the cash stock card.
        folder.exec("DELETE FROM Inventory.tbPharmaCashStockCard");
        folder.exec("DELETE FROM Inventory.tbPharmaCashNumberGroup");
        folder.exec("DELETE FROM Inventory.tbPharmaCashNumbers");
        folder.exec("INSERT INTO Inventory.tbPharmaCashNumbers (NumbersID, CashNumber, DrugNumber, "
                    "NonDrugNumber, GroupDate) VALUES (1, 1234, 57, 12, '2026-03-12')");
        folder.exec("DELETE FROM Inventory.tbPharmaDiscounts");
        for (const auto& [rate, a, b] : std::initializer_list<std::tuple<double, int, int>>{
                 {0, 1, 0}, {10, 1, 1}, {20, 1, 0}, {5, 0, 1}})
            folder.addRow("Inventory.tbPharmaDiscounts",
                          {{"Discount", rate}, {"TypeA", a}, {"TypeB", b}});
        folder.exec("UPDATE Patient_Data.tbHospitalInfo SET SeniorDiscount = 20");
    }

    void addItem(const Item& item) {
        folder.addItem({.id = item.code,
                        .name = item.name,
                        .desc = item.desc,
                        .barcode = *item.barcode ? QVariant(item.barcode) : QVariant(),
                        .generic = item.generic,
                        .stock = item.stock,
                        .priceIn = item.priceOut + 1,
                        .priceOut = item.priceOut,
                        .inactive = item.inactive,
                        .master = {{"ItemType", item.supply ? "S" : "D"}},
                        .stockRow = {{"UnitCost", item.unitCost}}});
    }

    // A transcribed order of the patient, paid under the assessment `reference` unless it is
    // empty; returns its request number.
    int addOrder(const QString& patient, const Item& item, double quantity,
                 const QString& reference = QStringLiteral("PH881001"),
                 const QString& remarks = QStringLiteral("AFTER MEALS"),
                 const QString& room = QString()) {
        static int next = 880000;
        const int request = ++next;
        const QString where = room.isNull() ? (patient == kOther ? kOtherRoom : kRoom) : room;
        folder.addRow("Inventory.tbInvPrescription",
                      {{"RequestNum", request},
                       {"IdNum", patient},
                       {"HospNum", "H" + patient},
                       {"ItemID", item.code},
                       {"Quantity", quantity},
                       {"DosageID", "TID"},
                       {"DoctorID", "9911"},
                       {"StationID", "MW"},
                       {"RoomID", where},
                       // Later orders are later in the day, whatever test runs first.
                       {"TransDate", QDateTime(QDate(2026, 3, 12), QTime(6, 0))
                                         .addSecs(request - 880000)
                                         .toString("yyyy-MM-dd hh:mm:ss")},
                       {"isAssessed", 1},
                       {"Remarks", remarks}});
        folder.addRow(
            "Billing.tbCashCommunication",
            {{"Refnum", reference.isEmpty() ? "PH881999" : reference},
             {"IdNum", patient},
             {"HospNum", "H" + patient},
             {"PatientName", "A PATIENT"},
             {"RoomID", where},
             {"ItemID", item.code},
             {"Quantity", quantity},
             {"Amount", quantity * item.priceOut},
             {"RequestNum", QString::number(request)},
             {"TransDate", "2026-03-12 09:00:00"},
             {"ORNumber", reference.isEmpty() ? QVariant() : QVariant("482900")},
             {"PaidDate", reference.isEmpty() ? QVariant() : QVariant("2026-03-12 09:30:00")}});
        return request;
    }

    // Opens the window as the board does.
    frmEntryCash& open(const QString& patient = kPatient, const QString& room = kRoom) {
        frmEntryCash::setRoomID(room);
        frmEntryCash::setIDNum(patient);
        window = std::make_unique<frmEntryCash>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    EntryGrid& entry() const { return window->entry(); }
    platform::FlexGrid& grid() const { return *window->entry().flexMSEntry(); }
    QString cell(int row, int col) const { return grid().TextMatrix(row, col); }
    template <typename T = QWidget> T* control(const char* name) const {
        return window->findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* label) const { return control<QLabel>(label)->text(); }
    bool enabled(const char* name) const { return control<QWidget>(name)->isEnabled(); }
    bool editorFocused() const { return QApplication::focusWidget() == entry().txtEntry(); }

    // Types into the editor over a cell (replacing what it shows) and presses Enter.
    void enter(int row, int col, const QString& text) {
        entry().SetCurrentCell(row, col);
        if (editorFocused())
            entry().txtEntry()->selectAll();
        support::type(text);
        support::press(Qt::Key_Return);
    }
    // The generic order of a line takes a brand: Enter on its code, the brand picked in the list.
    void takeBrand(int row, const QString& code) {
        support::answerPickList(modals, code);
        entry().SetCurrentCell(row, Col::colCode);
        support::press(Qt::Key_Return);
    }
    void answerOverStock(const QString& choice) {
        modals.on<frmOverStock>([choice](frmOverStock& d) {
            d.show();
            if (choice == "X")
                QTest::keyClick(&d, Qt::Key_Up);
            else if (choice == "2")
                QTest::keyClick(&d, Qt::Key_Down);
            QTest::keyClick(&d, Qt::Key_Return);
            return d.result();
        });
    }

    int count(const QString& sql, const QVariantList& params = {}) {
        return folder.query(sql, params).field(0).toInt();
    }

    support::TestDataFolder folder;
    std::optional<support::FixedClock> clock;
    std::optional<support::PdfPrinter> receipts;
    std::unique_ptr<frmEntryCash> window;
};

} // namespace entrycashtest
