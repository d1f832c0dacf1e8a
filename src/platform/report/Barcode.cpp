/*
 * Turns text into a barcode picture through the zint library. A Symbology is mapped to zint's
 * constant, and the text is encoded as UTF-8 into zint's RGB bitmap, which is then reduced to a
 * black-and-white grayscale QImage. Symbology names convert both ways for definition files. Every
 * failure is raised with the source "Barcode".
 */
#include "platform/report/Barcode.h"

#include "platform/report/ReportError.h"

#include <memory>
#include <zint.h>

namespace platform::report {
namespace {
// Lets unique_ptr free the zint symbol on every exit, including when raise() leaves the function.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

int zintSymbology(Symbology s) {
    switch (s) {
    case Symbology::Code128:
        return BARCODE_CODE128;
    case Symbology::Code39:
        return BARCODE_CODE39;
    case Symbology::QrCode:
        return BARCODE_QRCODE;
    }
    // Only reached for a value outside the enumerators; such a value encodes as Code 128.
    return BARCODE_CODE128;
}
} // namespace

std::optional<Symbology> symbologyFromName(const QString& name) {
    // Surrounding spaces and letter case are ignored, so " QR " gives QrCode.
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("code128"))
        return Symbology::Code128;
    if (n == QLatin1String("code39"))
        return Symbology::Code39;
    if (n == QLatin1String("qr"))
        return Symbology::QrCode;
    return std::nullopt;
}

QString symbologyName(Symbology symbology) {
    switch (symbology) {
    case Symbology::Code128:
        return QStringLiteral("code128");
    case Symbology::Code39:
        return QStringLiteral("code39");
    case Symbology::QrCode:
        return QStringLiteral("qr");
    }
    return {};
}

QImage encodeBarcode(Symbology symbology, const QString& data) {
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        raise(QStringLiteral("The barcode library could not start."), QStringLiteral("Barcode"));
    symbol->symbology = zintSymbology(symbology);
    symbol->input_mode = UNICODE_MODE;
    symbol->scale = 0.5f; // one pixel per module
    // No human-readable text is drawn, so the bitmap holds only the symbol itself.
    symbol->show_hrt = 0;
    symbol->height = 1;
    const QByteArray bytes = data.toUtf8();
    // The last argument is the rotation angle; 0 keeps the symbol upright.
    const int rc = ZBarcode_Encode_and_Buffer(
        symbol.get(), reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()),
        0);
    // Codes below ZINT_ERROR are warnings and still produce a usable bitmap; only errors or an
    // empty bitmap raise.
    if (rc >= ZINT_ERROR || !symbol->bitmap || symbol->bitmap_width <= 0 ||
        symbol->bitmap_height <= 0)
        raise(QStringLiteral("The %1 barcode cannot carry \"%2\": %3")
                  .arg(symbologyName(symbology), data, QString::fromUtf8(symbol->errtxt)),
              QStringLiteral("Barcode"));

    // Linear symbols repeat one row; keep just that row.
    const int rows = symbology == Symbology::QrCode ? symbol->bitmap_height : 1;
    QImage picture(symbol->bitmap_width, rows, QImage::Format_Grayscale8);
    const unsigned char* px = symbol->bitmap; // packed RGB, three bytes a pixel
    for (int y = 0; y < rows; ++y) {
        uchar* line = picture.scanLine(y);
        for (int x = 0; x < symbol->bitmap_width; ++x)
            line[x] = px[(y * symbol->bitmap_width + x) * 3] < 128 ? 0 : 255;
    }
    return picture;
}

} // namespace platform::report
