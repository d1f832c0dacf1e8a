#pragma once

// Fixture of the ward-request window's scan and posting tests: the window's fixture with the
// employee, workstation, shift and hospital of a posting and a PDF printer as the current
// printer, so that every slip and label printed can be read back; and a scanner that types into
// the window what a label's bars say.

#include "frmCommEntryTest.h"

#include "core/frmMessageBoxBarCode.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "support/PdfPrinter.h"
#include "support/PickList.h"
#include "support/Screenshot.h"

#include <QAbstractButton>
#include <optional>

namespace commentrytest {

inline constexpr int kSlipSeries = 100777; // the next dispensing charge slip, "00100777"

class WardPostingTest : public CommEntryTest {
protected:
    void SetUp() override {
        workstation = {.host = "PHARMA-07",
                       .shift = 2,
                       .hospitalName = "SAN LORENZO GENERAL HOSPITAL",
                       .hospitalAddress = "RIZAL AVENUE, SAN LORENZO"};
        CommEntryTest::SetUp();
        if (HasFatalFailure())
            return;
        platform::clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(9, 45, 10)));
        // Ceftriaxone is labelled once per vial.
        folder.exec("UPDATE Inventory.tbInvMaster SET LabelPerUnit = 1 WHERE ItemID = ?",
                    {kCeftriaxone.code});
        printer.emplace(scratch.filePath("printed"), "Ward");
    }

    void TearDown() override {
        printer.reset();
        CommEntryTest::TearDown();
    }

    // A scanner: the code typed where the focus is, then Enter.
    void scan(const QString& code) {
        ASSERT_TRUE(editorFocused()) << "nothing to scan into";
        support::type(code);
        support::press(Qt::Key_Return);
    }
    void key(const QString& text) {
        support::type(text);
        support::press(Qt::Key_Return);
    }
    // A button of the window clicked.
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    QAbstractButton* button(const char* name) const { return control<QAbstractButton>(name); }

    // "CODE NOT ACCEPTED" answered with one of its buttons (cmdChange, cmdCancel, cmdRetry, the
    // "X" Command1).
    void answerCodeNotAccepted(const QString& buttonName) {
        modals.on<frmMessageBoxBarCode>([buttonName](frmMessageBoxBarCode& d) {
            d.show();
            d.findChild<QAbstractButton*>(buttonName)->click();
            return d.result();
        });
    }
    // The request of the standard patient worked off as the pharmacist does, from the keyboard:
    // line 1 and 2 scanned and issued, the generic line 3 delayed, line 4 (no barcode) confirmed
    // by its code and issued, the inactive line 5 cancelled (or delayed).
    void workRequest(const QString& line4Quantity = QStringLiteral("10"), bool delayLine5 = false) {
        open(kPatient, "ICU");
        workLines(line4Quantity, delayLine5);
    }
    // The same in the window open on the standard patient.
    void workLines(const QString& line4Quantity = QStringLiteral("10"), bool delayLine5 = false) {
        scan(kParacetamol.barcode);
        key("6");
        scan(kCeftriaxone.barcode);
        key("3");
        ASSERT_EQ(entry().Row(), 3);
        messages.expect("Are you sure to delay the request?", platform::vbYes);
        click("cmdDelayReq");
        support::press(Qt::Key_Down);
        ASSERT_EQ(entry().Row(), 4);
        ASSERT_TRUE(editorFocused());
        support::press(Qt::Key_Return); // the code as loaded confirms a line without barcode
        ASSERT_EQ(entry().Col(), int(Col::colIssued));
        key(line4Quantity);
        ASSERT_EQ(entry().Row(), 5);
        if (delayLine5) {
            messages.expect("Are you sure to delay the request?", platform::vbYes);
            click("cmdDelayReq");
        } else {
            messages.expect("Are you sure to cancel the request?", platform::vbYes);
            click("cmdCancel");
        }
        messages.verify();
    }

    // --- what was written -----------------------------------------------------------------------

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
    // The rows of a table (print lines, preview rows) kept for the patient.
    int patientRows(const QString& table) {
        return folder.query("SELECT COUNT(*) AS n FROM " + table + " WHERE IdNum = ?", {kPatient})
            .field("n")
            .toInt();
    }
    db::Recordset stockCard(const QString& patientId = kPatient) {
        return folder.query("SELECT * FROM Inventory.tbInvStockCard WHERE IdNum = ? "
                            "ORDER BY StockCardID",
                            {patientId});
    }

    // --- what was printed -----------------------------------------------------------------------

    // Keeps a printed page or a picture of the window where PHARMACY_SCREENSHOTS says, to look at.
    static void keepForLooking(const QString& pdf, const QString& name) {
        support::keepForLooking(pdf, name, "wardposting");
    }
    void keepWindowPicture(const QString& name) const {
        EXPECT_TRUE(support::keepPicture(*window, name, "wardposting"));
    }

    std::optional<support::PdfPrinter> printer;
};

} // namespace commentrytest
