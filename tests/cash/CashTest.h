/*
 * Provides the shared fixture of the cash-window tests, templated on the window class. SetUp signs
 * in, fixes the clock, seeds the items, doctor, room, company and the two patients below, sets the
 * next assessment number and opens a PDF printer for slips. TearDown releases the window, clock
 * and printer and clears the reports folder. A test makes the window with showWindow and drives
 * its entry grid with enter and keyLine, which move the grid's editor to a cell, type, and press
 * Enter. Results are read through cell, text and control or through database queries, and modal
 * dialogs such as the over-stock question are answered by handlers registered beforehand.
 */
#pragma once

// What the cash windows' tests share: the demo pharmacist signed in on the small demo hospital,
// items, doctors and patients of the tests' own, a PDF printer for the slips, and the real window
// shown offscreen and driven with the keyboard.

#include "cash/CashLines.h"
#include "core/SlipPrinting.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "core/mdlMain.h"
#include "platform/widgets/FlexGrid.h"
#include "support/FixedClock.h"
#include "support/Keys.h"
#include "support/PdfPrinter.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <optional>

// Texts in failure messages as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace cashtest {

using namespace cash;

// An item of the tests, carried at the pharmacy ("20").
struct Item {
    const char* code;
    const char* name;
    const char* desc;
    // An empty barcode means the item is stored without one; row() then leaves the barcode a null
    // QVariant.
    const char* barcode;
    double stock;
    double priceIn;
    double priceOut;
    // inactive and regulated default to false; kRetired sets the first and kMorphine the second.
    bool inactive = false;
    bool regulated = false;

    QString text() const { return QString::fromLatin1(name) + " " + QString::fromLatin1(desc); }
    support::TestDataFolder::Item row() const;
};

// Builds the data folder's item record. code, name and desc are Latin-1 literals, and the barcode
// column is filled only for a non-empty barcode.
inline support::TestDataFolder::Item Item::row() const {
    QVariant scanned;
    if (qstrlen(barcode) > 0)
        scanned = QString::fromLatin1(barcode);
    return {.id = QString::fromLatin1(code),
            .name = name,
            .desc = desc,
            .barcode = scanned,
            .stock = stock,
            .priceIn = priceIn,
            .priceOut = priceOut,
            .inactive = inactive,
            .regulated = regulated};
}

inline const Item kAmoxicillin{"660001", "AMOXICILLIN", "500MG CAPSULE", "", 100, 9.5, 10.10};
inline const Item kParacetamol{"660002", "PARACETAMOL", "500MG TABLET", "4800066000025", 50, 2.5,
                               3.5};
inline const Item kMorphine{"660003", "MORPHINE", "10MG/ML AMPULE", "", 20, 85, 86, false, true};
inline const Item kRetired{"660004", "RANITIDINE", "150MG TABLET", "", 40, 6.5, 7.5, true};
inline const Item kCeftriaxone{"660005", "CEFTRIAXONE", "1G VIAL", "", 5, 210, 250};
inline const Item kCefuroxime{"660006", "CEFUROXIME", "750MG VIAL", "", 100, 180, 200};
inline const Item kVitaminC{"660007", "ASCORBIC ACID", "500MG TABLET", "", 300, 4, 4.10};

// Patients of the tests.
inline const QString kOutPatient = QStringLiteral("66001A"); // an out-patient visit, from OPD
inline const QString kInPatient = QStringLiteral("2566001"); // admitted in room MW-660
// kHost is the machine name given to signIn, together with shift 2.
inline const QString kHost = QStringLiteral("PHARMA-09");

template <typename Window> class CashTest : public support::PharmacyTest {
protected:
    // Sign-in comes right after the base setup. On a fatal failure the rest is skipped, so no
    // data, clock or printer is set up for a test that will not run.
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn({.host = kHost, .shift = 2});
        if (HasFatalFailure())
            return;
        // The clock is pinned so that every run sees the same current time.
        clock.emplace(QDateTime(QDate(2026, 3, 12), QTime(14, 20, 5)));
        addData();
        slips.emplace(scratch.filePath("slips"));
        // Slips are laid out from the report files in the source tree's reports folder; TearDown
        // clears this setting again.
        SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
    }

    void TearDown() override {
        // Whatever a test left open closes without the close question.
        mdlMain::gblnExitConfirmed = true;
        // The window is destroyed first, while the clock and printer still exist.
        window.reset();
        clock.reset();
        slips.reset();
        SlipPrinting::setReportsFolder(QString());
        PharmacyTest::TearDown();
    }

    void addData() {
        for (const Item& item : {kAmoxicillin, kParacetamol, kMorphine, kRetired, kCeftriaxone,
                                 kCefuroxime, kVitaminC})
            addItem(item);
        folder.addRow("Build_File.tbcodoctor", {{"DoctorID", "6601"},
                                                {"LastName", "BAUTISTA"},
                                                {"FirstName", "MARIO"},
                                                {"MiddleName", "LUNA"},
                                                {"s2number", "S2-660001"}});
        folder.addRow("Build_File.tbCoRoom",
                      {{"RoomID", "MW-660"}, {"StationID", "MW"}, {"RoomClass", "WARD"}});
        folder.addRow("Build_File.tbCoCompany",
                      {{"AccountNum", "H6601"}, {"Company", "MEDICARD PHILS"}, {"Class", "H"}});
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", "660001"},
                                                {"LastName", "REYES"},
                                                {"FirstName", "ANA"},
                                                {"MiddleName", "LOPEZ"},
                                                {"MasterAccountCode", "H6601"}});
        folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", kOutPatient},
                                                    {"HospNum", "660001"},
                                                    {"AdmDate", "2026-03-12 09:00:00"},
                                                    {"StationID", "OPD"},
                                                    {"DoctorID", "6601"}});
        folder.addAdmission({.id = kInPatient,
                             .hospNum = "660002",
                             .last = "DELA CRUZ",
                             .first = "JUAN",
                             .middle = "BAUTISTA",
                             .admitted = "2026-03-08 10:00:00",
                             .room = "MW-660",
                             .station = "MW",
                             .doctor = "6601"});
        // Fixes the next assessment number so the references a test saves can be predicted;
        // nextAssessment in the entry fixture reads it back.
        folder.exec("UPDATE Billing.tbAssessmentNum SET AssessmentNum = 1234");
    }

    void addItem(const Item& item) { folder.addItem(item.row()); }

    // A pending out-patient request line of the OPD station.
    void addRequest(int number, const QString& item, double quantity,
                    const QString& status = QStringLiteral("P"),
                    const QString& patient = kOutPatient) {
        // number also sets the request's minute as number % 60, zero-padded. For example, 6600001
        // gives minute 01 and 6600002 minute 02, which keeps requests in order of number within an
        // hour.
        folder.addRow(
            "Station.tbnursecommunicationfile",
            {{"RequestNum", number},
             {"IdNum", patient},
             {"HospNum", "660001"},
             {"PatientType", "O"},
             {"ItemID", item},
             {"Quantity", quantity},
             {"DoctorID", "6601"},
             {"StationID", "OPD"},
             {"RecordStatus", status},
             {"RequestDate",
              QStringLiteral("2026-03-12 09:%1:00").arg(number % 60, 2, 10, QLatin1Char('0'))},
             {"UserID", "3001"}});
    }

    // Makes the window afresh and shows it as the active one.
    Window& showWindow() {
        // Assigning a new window destroys any earlier one. The wait for activation matters because
        // enter types without naming a widget; a failed wait is recorded, but the test goes on.
        window = std::make_unique<Window>();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    EntryGrid& entry() const { return window->entry(); }
    platform::FlexGrid& grid() const { return *window->entry().flexMSEntry(); }
    QString cell(int row, int col) const { return grid().TextMatrix(row, col); }
    template <typename T = QWidget> T* control(const char* name) const {
        // The template keyword is needed because findChild is called on a type that depends on
        // Window. The result is null when no child has that name and type.
        return window->template findChild<T*>(QString::fromLatin1(name));
    }
    QString text(const char* name) const {
        // A QLineEdit's text is read first; any other name is read as a QLabel.
        if (auto* box = control<QLineEdit>(name))
            return box->text();
        return control<QLabel>(name)->text();
    }
    bool enabled(const char* name) const { return control(name)->isEnabled(); }
    void click(const char* button) {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }
    // The editor counts as open only when the grid's txtEntry holds keyboard focus.
    bool editorFocused() const { return QApplication::focusWidget() == entry().txtEntry(); }

    // Types into the editor over the cell (replacing its text) and presses Enter.
    void enter(int row, int col, const QString& typed) {
        // PutTextBox opens the editor only when it is not already focused. selectAll then makes
        // the typing replace the editor's text rather than add to it.
        entry().SetCurrentCell(row, col);
        if (!editorFocused())
            entry().PutTextBox();
        entry().txtEntry()->selectAll();
        support::type(typed);
        support::press(Qt::Key_Return);
    }
    // A line keyed from its code cell: the code, Enter; the quantity, Enter.
    void keyLine(int row, const QString& code, const QString& quantity) {
        // The code is entered before the quantity, and each Enter commits its cell.
        enter(row, colCode, code);
        enter(row, colQuantity, quantity);
    }

    // Answers the over-stock dialog with a choice.
    void answerOverStock(const QString& choice) {
        // choice is captured by value, so the handler keeps it after answerOverStock returns. The
        // dialog receives the choice through its static setter and is accepted.
        modals.on<frmOverStock>([choice](frmOverStock&) {
            frmOverStock::setChoice(choice);
            return int(QDialog::Accepted);
        });
    }

    // The query must name its counted column n, as in SELECT count(*) AS n.
    int count(const QString& sql, const QVariantList& params = {}) {
        return folder.query(sql, params).field("n").toInt();
    }

    support::TestDataFolder folder;
    std::unique_ptr<Window> window;
    // clock and slips are optional so that SetUp can create them after sign-in and TearDown can
    // release them in its own order.
    std::optional<support::FixedClock> clock;
    std::optional<support::PdfPrinter> slips;
};

} // namespace cashtest
