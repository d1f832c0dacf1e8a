// Scanned barcodes and QR text: what a scanner reads off a printed label or a report's barcode
// is what was printed on it. Any text goes into the report's barcodes (Code 128, Code 39, QR) and
// into the item label's QR picture; a text a symbology cannot carry is refused with a message
// that names the symbology, and a text of ASCII characters (what item barcodes and slip numbers
// are) is read back by a scanner's decoder (zbar, which shares nothing with the encoder) as the
// text itself, byte for byte; Code 39 carries capitals only and prints small letters as capitals.
//
// Input: the text printed (the first byte also picks the report's symbology).

#include "FuzzSupport.h"

#include "platform/AppError.h"
#include "platform/report/Barcode.h"
#include "suite/UtilityClasses.h"

#include <QImage>
#include <zbar.h>

using namespace platform::report;
using namespace zbar;

namespace {

struct Scanned {
    zbar_symbol_type_t type = ZBAR_NONE;
    QByteArray data;
};

// What a scanner reads off a picture (grayscale), every symbol in it.
QList<Scanned> scan(const QImage& picture) {
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray pixels;
    pixels.reserve(qsizetype(gray.width()) * gray.height());
    for (int y = 0; y < gray.height(); ++y)
        pixels.append(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    // The bytes as printed, not what a character set guess makes of them.
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, unsigned(gray.width()), unsigned(gray.height()));
    zbar_image_set_data(image, pixels.constData(), unsigned(pixels.size()), nullptr);
    zbar_scan_image(scanner, image);
    QList<Scanned> found;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s))
        found.append({zbar_symbol_get_type(s),
                      QByteArray(zbar_symbol_get_data(s), int(zbar_symbol_get_data_length(s)))});
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return found;
}

// A report's symbol as it prints: `scale` pixels a module, a quiet zone around it, linear symbols
// as tall as a label's.
QImage printed(const QImage& symbol, bool linear) {
    const int scale = 3;
    const int quiet = 12 * scale;
    const int height = linear ? 50 : symbol.height() * scale;
    QImage out(symbol.width() * scale + 2 * quiet, height + 2 * quiet, QImage::Format_Grayscale8);
    out.fill(255);
    for (int y = 0; y < height; ++y) {
        const uchar* from = symbol.constScanLine(linear ? 0 : y / scale);
        uchar* to = out.scanLine(quiet + y);
        for (int x = 0; x < symbol.width() * scale; ++x)
            to[quiet + x] = from[x / scale];
    }
    return out;
}

zbar_symbol_type_t zbarType(Symbology s) {
    switch (s) {
    case Symbology::Code128:
        return ZBAR_CODE128;
    case Symbology::Code39:
        return ZBAR_CODE39;
    case Symbology::QrCode:
        return ZBAR_QRCODE;
    }
    return ZBAR_NONE;
}

void checkScannedAs(const QList<Scanned>& found, zbar_symbol_type_t type, const QByteArray& bytes,
                    const char* what, const QString& text) {
    fuzz::check(
        found.size() == 1 && found.first().type == type && found.first().data == bytes, what,
        QStringLiteral("printed \"%1\" (%2), scanned %3 symbols: \"%4\"")
            .arg(text, QString::fromLatin1(bytes.toHex()))
            .arg(found.size())
            .arg(found.isEmpty() ? QString() : QString::fromLatin1(found.first().data.toHex())));
}

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needGui();
    const QString text = fuzz::text(data, size).left(300);
    const QByteArray bytes = text.toUtf8();
    bool ascii = !text.isEmpty();
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    const Symbology symbology = Symbology(size > 0 ? data[0] % 3 : 0);

    // A report's barcode item.
    try {
        const QImage symbol = encodeBarcode(symbology, text);
        const bool linear = symbology != Symbology::QrCode;
        fuzz::check(linear ? symbol.height() == 1 : symbol.height() == symbol.width(),
                    "a linear symbol is one row, a QR code a square", text);
        if (ascii)
            checkScannedAs(scan(printed(symbol, linear)), zbarType(symbology),
                           symbology == Symbology::Code39 ? bytes.toUpper() : bytes,
                           "a report's barcode scans as its text", text);
    } catch (const platform::AppError& e) {
        fuzz::check(e.description().contains(symbologyName(symbology)),
                    "a text a barcode cannot carry is refused with a word", e.description());
    }

    // An item label's QR picture.
    if (!text.isEmpty()) {
        // Made for any text; read back for ASCII.
        const QString path = fuzz::scratchFolder() + QStringLiteral("/label.bmp");
        if (suite::Barcode().GenerateQR(path, text)) {
            const QImage label(path);
            fuzz::check(!label.isNull(), "the label's QR picture can be read", text);
            if (ascii)
                checkScannedAs(scan(label), ZBAR_QRCODE, bytes,
                               "a label's QR code scans as its text", text);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
