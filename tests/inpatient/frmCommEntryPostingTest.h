#pragma once

// Fixture of the ward-request window's scan and posting tests: the window's fixture with the
// employee, workstation, shift and hospital of a posting, the slips of the source tree and a PDF
// printer as the current printer, so that every slip and label printed can be read back; and a
// scanner that types into the window what a label's bars say.

#include "frmCommEntryTest.h"

#include "core/SlipPrinting.h"
#include "core/frmMessageBoxBarCode.h"
#include "core/frmShift.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/printing/Printers.h"
#include "suite/PickListDialog.h"
#include "support/Screenshot.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <optional>

namespace commentrytest {

inline constexpr int kSlipSeries = 100777; // the next dispensing charge slip, "00100777"

class WardPostingTest : public CommEntryTest {
protected:
    void SetUp() override {
        CommEntryTest::SetUp();
        mdlMain::gstrEmployeeCode = mdlMain::SessionComponent->EmployeeCode;
        mdlMain::gstrEmployeeName = mdlMain::SessionComponent->EmployeeName;
        mdlMain::gstrEmployeeInitial = mdlMain::SessionComponent->Initial;
        mdlMain::gstrHostID = QStringLiteral("PHARMA-07");
        mdlMain::gstrHospitalName = QStringLiteral("SAN LORENZO GENERAL HOSPITAL");
        mdlMain::gstrHospitalAddress = QStringLiteral("RIZAL AVENUE, SAN LORENZO");
        frmShift::setShift(2);
        platform::clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(9, 45, 10)));
        // Ceftriaxone is labelled once per vial.
        folder.exec("UPDATE Inventory.tbInvMaster SET LabelPerUnit = 1 WHERE ItemID = ?",
                    {kCeftriaxone.code});

        SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
        printer = {QStringLiteral("Ward"), scratch.filePath("printed")};
        platform::settings::SaveSetting(platform::printing::kPdfPrintersSection, printer.deviceName,
                                        printer.pdfFolder);
        platform::printing::setCurrentPrinter(printer);
    }

    void TearDown() override {
        platform::printing::resetCurrentPrinter();
        SlipPrinting::setReportsFolder({});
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
    // The drug list answered with the code typed into its search box ("" closes it).
    void answerPickList(const QString& code, int* rowsShown = nullptr) {
        modals.on("PickListDialog", [code, rowsShown](QDialog& d) {
            d.show();
            if (rowsShown)
                *rowsShown = static_cast<suite::PickListDialog&>(d).visibleRows();
            auto* search = d.findChild<QLineEdit*>("txtSearch");
            if (code.isEmpty()) {
                QTest::keyClick(search, Qt::Key_Escape);
            } else {
                search->setText(code);
                QTest::keyClick(search, Qt::Key_Return);
            }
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
    db::Recordset stockCard(const QString& patientId = kPatient) {
        return folder.query("SELECT * FROM Inventory.tbInvStockCard WHERE IdNum = ? "
                            "ORDER BY StockCardID",
                            {patientId});
    }

    // --- what was printed -----------------------------------------------------------------------

    // The PDF files of one document ("ChargeSlip", "ItemLabel", ...) in printing order.
    QStringList printed(const QString& document) const {
        QDir dir(printer.pdfFolder);
        QStringList files = dir.entryList({document + "-*.pdf"}, QDir::Files);
        const auto number = [](const QString& f) {
            static const QRegularExpression suffix("-\\d{3}(?:-(\\d+))?\\.pdf$");
            const auto m = suffix.match(f);
            return m.hasMatch() && !m.captured(1).isEmpty() ? m.captured(1).toInt() : 1;
        };
        std::sort(files.begin(), files.end(),
                  [&](const QString& a, const QString& b) { return number(a) < number(b); });
        for (QString& f : files)
            f = dir.filePath(f);
        return files;
    }
    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringLiteral("<%1 failed>").arg(program);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static QString pdfText(const QString& pdf) {
        return run("pdftotext", {"-layout", pdf, "-"}).simplified();
    }
    // Keeps a printed page where PHARMACY_SCREENSHOTS says, to look at it.
    static void keepForLooking(const QString& pdf, const QString& name) {
        const QString wanted = qEnvironmentVariable("PHARMACY_SCREENSHOTS");
        if (wanted.isEmpty() || pdf.isEmpty())
            return;
        const QString dir = QDir(wanted).filePath(QStringLiteral("wardposting"));
        QDir().mkpath(dir);
        const QString target = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        QFile::remove(target);
        QFile::copy(pdf, target);
    }

    // Keeps a picture of the window where PHARMACY_SCREENSHOTS says, to look at it.
    void keepWindowPicture(const QString& name) const {
        const QString wanted = qEnvironmentVariable("PHARMACY_SCREENSHOTS");
        if (wanted.isEmpty())
            return;
        const QString dir = QDir(wanted).filePath(QStringLiteral("wardposting"));
        QDir().mkpath(dir);
        EXPECT_TRUE(support::savePng(*window, QDir(dir).filePath(name + QStringLiteral(".png"))));
    }

    // What a scanner reads off a printed label: the Code 128 symbol between the patient line and
    // the item's name, decoded from the page's bars.
    QString readLabel(const QString& pdf) const;

    platform::printing::Printer printer;
};

// Decodes one row of Code 128 bars (dark runs and light runs, from the first dark pixel); nothing
// when the row is no valid symbol.
std::optional<QString> decodeCode128(const QList<int>& runs);

} // namespace commentrytest
