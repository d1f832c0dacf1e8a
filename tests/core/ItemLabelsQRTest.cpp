#include "ItemLabelsTest.h"

#include "platform/report/Barcode.h"

#include <QTimer>

namespace {
using namespace labeltest;

class ItemLabelsQRTest : public ItemLabelsTest {
protected:
    void SetUp() override {
        ItemLabelsTest::SetUp();
        optQRCode.setChecked(true);
        useBarcodePrinter();
    }

    QStringList tempPictures() const {
        return QDir(tempFolder()).entryList({"*"}, QDir::Files | QDir::Hidden);
    }

    // The modules of the QR picture printed in `area` (points), read at their centres: true dark.
    static QList<QList<bool>> readQR(const QImage& page, const QRectF& area, int modules,
                                     double dotsPerPoint) {
        QRect dark;
        const QRect region(
            QPoint(qRound(area.left() * dotsPerPoint), qRound(area.top() * dotsPerPoint)),
            QPoint(qRound(area.right() * dotsPerPoint), qRound(area.bottom() * dotsPerPoint)));
        for (int y = region.top(); y <= region.bottom(); ++y)
            for (int x = region.left(); x <= region.right(); ++x)
                if (page.constScanLine(y)[x] < 128)
                    dark |= QRect(x, y, 1, 1);
        QList<QList<bool>> matrix;
        const double module = double(dark.width()) / modules;
        for (int r = 0; r < modules; ++r) {
            QList<bool> row;
            for (int c = 0; c < modules; ++c)
                row.append(page.constScanLine(qRound(
                               dark.top() +
                               (r + 0.5) * module))[qRound(dark.left() + (c + 0.5) * module)] <
                           128);
            matrix.append(row);
        }
        return matrix;
    }

    static QList<QList<bool>> modulesOf(const QImage& symbol) {
        QList<QList<bool>> matrix;
        for (int y = 0; y < symbol.height(); ++y) {
            QList<bool> row;
            for (int x = 0; x < symbol.width(); ++x)
                row.append(symbol.constScanLine(y)[x] < 128);
            matrix.append(row);
        }
        return matrix;
    }
};

TEST_F(ItemLabelsQRTest, QRLabelAtItsDefaultPlaces) {
    addLine(kCeftriaxone.code, "2", "BID", "stat");
    QStringList seenWhileMaking;
    QTimer::singleShot(0, [&] { seenWhileMaking = tempPictures(); });

    ItemLabels::PrintBarcodes(controls);

    // The picture was made in a temporary file of the program's own, gone afterwards.
    ASSERT_EQ(seenWhileMaking.size(), 1);
    EXPECT_TRUE(seenWhileMaking.first().startsWith("QR_"));
    EXPECT_FALSE(seenWhileMaking.first().contains(kCeftriaxone.barcode));
    EXPECT_TRUE(tempPictures().isEmpty());
    ASSERT_FALSE(imgQR.pixmap().isNull());

    const QStringList labels = printedLabels();
    ASSERT_EQ(labels.size(), 2);
    const QString raw = support::pdfLines(labels[1], support::PdfLines::Raw);
    for (const char* line :
         {"DELA CRUZ, JUAN(45)", "Room: 3W - 301", "CEFTRIAXONE SODIUM", "lbl-unit desc of line 1",
          "Qty.: 2 of 2 Dosage / BID", "03/12/2026 08:15:00", "stat"})
        EXPECT_TRUE(raw.contains(line)) << line << "\n" << raw.toStdString();

    // Twips to points: name line at 580/980, the others at 990; generic name at 850, the
    // description at 1000.
    const QList<support::PrintedWord> w = pdfWords(labels[0]);
    EXPECT_NEAR(boxOf(w, "Room:").left(), 49.5, 0.3);
    EXPECT_NEAR(boxOf(w, "DELA").top(), 29, 1);
    EXPECT_LT(boxOf(w, "DELA").left(), 52);
    EXPECT_NEAR(boxOf(w, "CEFTRIAXONE").left(), 49.5, 0.3);
    EXPECT_NEAR(boxOf(w, "CEFTRIAXONE").top(), 42.5, 1);
    EXPECT_NEAR(boxOf(w, "lbl-unit").left(), 49.5, 0.3);
    EXPECT_NEAR(boxOf(w, "lbl-unit").top(), 50, 1);
    EXPECT_NEAR(boxOf(w, "stat").left(), 0, 0.3); // the remarks start at the left edge
    EXPECT_GT(boxOf(w, "CEFTRIAXONE").height(), boxOf(w, "DELA").height()); // 8 points against 6.5

    // The picture fills 912 twips across from 50, 500 down; its modules are the item's QR code.
    const double dots = 4; // 288 dpi
    const QImage page = renderPdf(labels[0], 288);
    const QImage symbol =
        platform::report::encodeBarcode(platform::report::Symbology::QrCode, kCeftriaxone.barcode);
    const QRectF area(2.5, 25, 45.6, 47.75);
    EXPECT_EQ(readQR(page, area, symbol.width(), dots), modulesOf(symbol));
}

TEST_F(ItemLabelsQRTest, StoredPlacesAndFontsServeEveryBlock) {
    platform::settings::SaveSetting("Printer", "top", "1200");
    platform::settings::SaveSetting("Printer", "left", "1100");
    addLine(kParacetamol.code, "1");
    ItemLabels::PrintBarcodes(controls);
    const QStringList labels = printedLabels();
    ASSERT_EQ(labels.size(), 1);
    const QList<support::PrintedWord> w = pdfWords(labels[0]);
    // One height for the three blocks, one left edge for the lines that set it.
    for (const char* word : {"DELA", "lbl-line"})
        EXPECT_NEAR(boxOf(w, word).top(), 60, 1) << word;
    EXPECT_NEAR(boxOf(w, "Room:").left(), 55, 0.3);
    EXPECT_NEAR(boxOf(w, "lbl-line").left(), 55, 0.3);
    EXPECT_NEAR(boxOf(w, "Qty.:").left(), 55, 0.3);
}

// Without a picture the run stops: both messages, no label for that line or any later line,
// and nothing half-drawn in the next job.
TEST_F(ItemLabelsQRTest, MissingPictureStopsTheRun) {
    const Item unreadable{"LBL-LONG", "TOO LONG", "for a QR code", nullptr, false};
    addItem(unreadable);
    folder.exec("UPDATE Inventory.tbInvMaster SET Barcode = ? WHERE ItemID = ?",
                {QString(8000, '7'), unreadable.code});
    addLine(kParacetamol.code, "1");
    addLine(unreadable.code, "1");
    addLine(kParacetamol.code, "1");
    messages.expect("QR code image failed to load.");
    messages.expect("QR Code not available for printing!");

    ItemLabels::PrintBarcodes(controls);

    EXPECT_EQ(printedLabels().size(), 1);
    EXPECT_TRUE(imgQR.pixmap().isNull()); // never the picture of an earlier label
    EXPECT_TRUE(tempPictures().isEmpty());
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[1].title, platform::applicationTitle());

    grid.setRowCount(1);
    addLine(kParacetamol.code, "1");
    ItemLabels::PrintBarcodes(controls);
    const QStringList labels = printedLabels();
    ASSERT_EQ(labels.size(), 2);
    EXPECT_EQ(pdfText(labels[1]).count("Room:"), 1);
}

TEST_F(ItemLabelsQRTest, TemporaryFolderUnusableMeansNoPicture) {
    ASSERT_FALSE(ItemLabels::LoadQRImage(kParacetamol.barcode, imgQR).isNull());
    QFile(scratch.filePath("file")).open(QIODevice::WriteOnly);
    for (const QString& unusable : {scratch.filePath("missing"), scratch.filePath("file")}) {
        qputenv("TMPDIR", unusable.toLocal8Bit());
        messages.expect("QR code image failed to load.");
        EXPECT_TRUE(ItemLabels::LoadQRImage(kParacetamol.barcode, imgQR).isNull());
        EXPECT_TRUE(imgQR.pixmap().isNull()); // not the picture made before
    }
    EXPECT_TRUE(QDir::current().entryList({"QR_*"}).isEmpty());
}

// The hidden "qr" button makes the pictures of the lines labelled once per line, cancelled ones
// included, and prints nothing.
TEST_F(ItemLabelsQRTest, TestButtonMakesPicturesOnly) {
    addLine(kParacetamol.code, "1", "CANCELLED");
    addLine(kCeftriaxone.code, "1");
    ItemLabels::TestQRCodes(controls);
    EXPECT_TRUE(printedLabels().isEmpty());
    EXPECT_TRUE(tempPictures().isEmpty());

    const QString expected = scratch.filePath("expected.bmp");
    ASSERT_TRUE(mdlMain::SessionComponent->utilityclasses.objBarcode.GenerateQR(
        expected, kParacetamol.barcode));
    EXPECT_EQ(imgQR.pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              QImage(expected).convertToFormat(QImage::Format_RGB32));
}

} // namespace
