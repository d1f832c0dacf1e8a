#pragma once

// Fixture of the item-label tests: a logged-on session on a temporary hospital, a "Barcode" PDF
// printer and the window controls the labels are made from.

#include "core/entrygrid/ItemLabels.h"
#include "core/mdlMain.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/printing/Printers.h"
#include "support/PdfPrinter.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

#include <QButtonGroup>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <optional>

namespace labeltest {

// Items of the label tests: barcode, one label per unit, generic name.
struct Item {
    const char* code;
    const char* name;
    const char* desc;
    const char* barcode; // nullptr: NULL in the item master
    bool perUnit;
};
inline const Item kCeftriaxone{"LBL-UNIT", "CEFTRIAXONE", "1g vial", "4800011112223", true};
inline const Item kParacetamol{"LBL-LINE", "PARACETAMOL", "500mg tablet", "4800011112230", false};
inline const Item kNoBarcode{"LBL-NONE", "COTTON BALLS", "50s", "", false};
inline const Item kNullBarcode{"LBL-NULL", "GAUZE PAD", "4x4", nullptr, true};

using support::boxOf;
using support::darkRuns;
using support::pdfText;
using support::pdfWords;
using support::renderPdf;

class ItemLabelsTest : public support::PharmacyTest {
protected:
    support::TestDataFolder folder;
    QTableWidget grid{1, 14};
    QLabel name{" dela Cruz, Juan"};
    QLabel age{" 45 "};
    QLabel room{" 3W - 301 "};
    QRadioButton optBarcode{"Print Barcode"};
    QRadioButton optQRCode{"Print QrCode"};
    QButtonGroup layoutChoice;
    QLabel imgQR;
    ItemLabels::Controls controls{grid, name, age, room, optQRCode, imgQR};
    std::optional<support::PdfPrinter> barcodePrinter;

    void SetUp() override {
        PharmacyTest::SetUp();
        // One moment for every label, so that their files are numbered in printing order.
        platform::clock::setFixed(QDateTime(QDate(2026, 3, 12), QTime(9, 30)));
        platform::printing::setDefaultPdfFolder(scratch.filePath("printed"));
        platform::printing::resetCurrentPrinter();
        previousTmp_ = qgetenv("TMPDIR");
        QDir().mkpath(tempFolder());
        qputenv("TMPDIR", tempFolder().toLocal8Bit());
        layoutChoice.addButton(&optBarcode);
        layoutChoice.addButton(&optQRCode);
        optBarcode.setChecked(true);

        support::signIn();
        if (HasFatalFailure())
            return;

        folder.addRow("Inventory.tbForGeneric",
                      {{"GenericID", 90001}, {"GenericName", "Ceftriaxone sodium"}});
        for (const Item& item : {kCeftriaxone, kParacetamol, kNoBarcode, kNullBarcode})
            addItem(item);
        folder.exec("UPDATE Inventory.tbInvMaster SET GenericID = 90001 WHERE ItemID = ?",
                    {kCeftriaxone.code});
    }

    void TearDown() override {
        barcodePrinter.reset();
        platform::printing::resetCurrentPrinter();
        platform::printing::setDefaultPdfFolder({});
        qputenv("TMPDIR", previousTmp_);
        PharmacyTest::TearDown();
    }

    QString tempFolder() const { return scratch.filePath("tmp"); }

    void addItem(const Item& item) {
        folder.addItem({.id = item.code,
                        .name = item.name,
                        .desc = item.desc,
                        .barcode = item.barcode,
                        .labelPerUnit = item.perUnit});
    }

    // The "Barcode" PDF printer, made the application's printer.
    void useBarcodePrinter() { barcodePrinter.emplace(scratch.filePath("labels"), "Barcode"); }

    // A request line: code, description, dosage, quantity, remarks, request date.
    void addLine(const QString& code, const QString& quantity,
                 const QString& dosage = QStringLiteral("TID"),
                 const QString& remarks = QStringLiteral("after meals")) {
        const int row = grid.rowCount();
        grid.setRowCount(row + 1);
        const auto set = [&](int column, const QString& text) {
            grid.setItem(row, column, new QTableWidgetItem(text));
        };
        set(1, code);
        set(2, QStringLiteral("%1 Desc Of Line %2").arg(code).arg(row));
        set(3, dosage);
        set(4, quantity);
        set(8, remarks);
        set(13, QStringLiteral("03/12/2026 08:15:00"));
    }

    // The labels printed on the "Barcode" printer, in the order they were printed.
    QStringList printedLabels() const { return barcodePrinter->prints(); }

private:
    QByteArray previousTmp_;
};

// Runs measured in dots as whole modules of `module` dots.
inline QList<int> inModules(const QList<int>& dots, double module) {
    QList<int> out;
    for (int w : dots)
        out.append(qRound(w / module));
    return out;
}

} // namespace labeltest
