#pragma once

// Fixture of the item-label tests: a logged-on session on a temporary hospital, a "Barcode" PDF
// printer, the window controls the labels are made from, and readers for the printed labels.

#include "core/mdlMain.h"
#include "core/entrygrid/ItemLabels.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/printing/Printers.h"
#include "support/PharmacyTest.h"
#include "support/TestDataFolder.h"

#include <QButtonGroup>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <algorithm>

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

// A printed word and its box (points), as pdftotext reads it.
struct Word {
    QString text;
    QRectF box;
};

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
    QString barcodeFolder;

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

        ASSERT_TRUE(mdlMain::CreateComponents());
        mdlMain::SessionComponent->PasswordDeptCode = "15";
        QString why;
        ASSERT_TRUE(mdlMain::SessionComponent->logOn(support::TestDataFolder::kDemoEmployee,
                                                     support::TestDataFolder::kDemoPassword, why))
            << why.toStdString();
        ASSERT_TRUE(mdlMain::ConnectAll());

        folder.addRow("Inventory.tbForGeneric",
                      {{"GenericID", 90001}, {"GenericName", "Ceftriaxone sodium"}});
        for (const Item& item : {kCeftriaxone, kParacetamol, kNoBarcode, kNullBarcode})
            addItem(item);
        folder.exec("UPDATE Inventory.tbInvMaster SET GenericID = 90001 WHERE ItemID = ?",
                    {kCeftriaxone.code});
    }

    void TearDown() override {
        platform::printing::resetCurrentPrinter();
        platform::printing::setDefaultPdfFolder({});
        qputenv("TMPDIR", previousTmp_);
        PharmacyTest::TearDown();
    }

    QString tempFolder() const { return scratch.filePath("tmp"); }

    void addItem(const Item& item) {
        folder.addRow("Inventory.tbInvMaster",
                      {{"ItemID", item.code},
                       {"ItemName", item.name},
                       {"ItemDesc", item.desc},
                       {"Barcode", item.barcode ? QVariant(item.barcode) : QVariant()},
                       {"LabelPerUnit", item.perUnit ? 1 : 0}});
    }

    // The "Barcode" PDF printer, made the application's printer.
    void useBarcodePrinter() {
        barcodeFolder = scratch.filePath("labels");
        platform::settings::SaveSetting(platform::printing::kPdfPrintersSection, "Barcode",
                                        barcodeFolder);
        platform::printing::setCurrentPrinter({"Barcode", barcodeFolder});
    }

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

    // The labels printed on the "Barcode" printer, in the order they were printed (same moment,
    // so the names differ only by their number).
    QStringList printedLabels() const {
        QStringList files = QDir(barcodeFolder).entryList({"*.pdf"}, QDir::Files);
        const auto number = [](const QString& f) {
            static const QRegularExpression suffix("-\\d{3}-(\\d+)\\.pdf$");
            const auto m = suffix.match(f);
            return m.hasMatch() ? m.captured(1).toInt() : 1;
        };
        std::sort(files.begin(), files.end(),
                  [&](const QString& a, const QString& b) { return number(a) < number(b); });
        for (QString& f : files)
            f = QDir(barcodeFolder).filePath(f);
        return files;
    }

    static QString run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    // The label's text with runs of blanks made one.
    static QString text(const QString& pdf) {
        return run("pdftotext", {"-layout", pdf, "-"}).simplified();
    }

    static QList<Word> words(const QString& pdf) {
        QList<Word> list;
        static const QRegularExpression word(
            R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
        auto it = word.globalMatch(run("pdftotext", {"-bbox", pdf, "-"}));
        while (it.hasNext()) {
            const auto m = it.next();
            list.append({m.captured(5),
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
        }
        return list;
    }

    // The label as a picture of `dpi` dots per inch, without smoothing.
    QImage render(const QString& pdf, int dpi) const {
        const QString stem = scratch.filePath("render");
        run("pdftoppm", {"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no", "-png",
                         "-singlefile", pdf, stem});
        return QImage(stem + ".png").convertToFormat(QImage::Format_Grayscale8);
    }

private:
    QByteArray previousTmp_;
};

// Widths of the alternating dark and light runs of one row of a picture, from its first dark
// pixel at or after `from` to its last dark pixel.
inline QList<int> runs(const QImage& picture, int y, int from = 0) {
    QList<int> widths;
    const uchar* line = picture.constScanLine(y);
    int x = from;
    while (x < picture.width() && line[x] >= 128)
        ++x;
    int last = picture.width() - 1;
    while (last > x && line[last] >= 128)
        --last;
    while (x <= last) {
        const bool dark = line[x] < 128;
        int end = x;
        while (end <= last && (line[end] < 128) == dark)
            ++end;
        widths.append(end - x);
        x = end;
    }
    return widths;
}

// Runs measured in dots as whole modules of `module` dots.
inline QList<int> inModules(const QList<int>& dots, double module) {
    QList<int> out;
    for (int w : dots)
        out.append(qRound(w / module));
    return out;
}

} // namespace labeltest
