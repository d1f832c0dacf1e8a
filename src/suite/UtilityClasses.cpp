/*
 * Holds two helpers. GetWord cuts a text at its first separator. GenerateQR encodes UTF-8 text as
 * a QR symbol with zint, copies zint's RGB raster into a QImage and saves it in a format chosen
 * from the file's suffix. The zint symbol is owned by a unique_ptr with SymbolDeleter, so every
 * early return frees it.
 */
#include "suite/UtilityClasses.h"

#include <QFileInfo>
#include <QImage>
#include <memory>
#include <zint.h>

namespace suite {
namespace {
// Pixels per module: large enough for a label printer and a hand scanner to read.
constexpr float kModuleScale = 2.0f;
// Blank modules around the symbol, as the QR standard asks.
constexpr int kQuietZone = 4;

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// The suffix is compared without case, so "Label.PNG" is saved as PNG. ".gif", or no suffix at
// all, gives a bitmap whatever the name says.
const char* formatFor(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return "PNG";
    if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        return "JPEG";
    return "BMP";
}
} // namespace

QString UtilityClasses::GetWord(const QString& text, const QString& separator) const {
    // An empty separator returns the whole text. Otherwise the text is cut at the first match:
    // GetWord("Ward 3A", " ") gives "Ward".
    if (separator.isEmpty())
        return text;
    const int at = text.indexOf(separator);
    return at < 0 ? text : text.left(at);
}

bool Barcode::GenerateQR(const QString& path, const QString& text) const {
    if (path.isEmpty() || text.isEmpty())
        return false;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol)
        return false;
    symbol->symbology = BARCODE_QRCODE;
    // UNICODE_MODE matches the UTF-8 bytes passed below, so non-ASCII text is encoded as written.
    symbol->input_mode = UNICODE_MODE;
    symbol->scale = kModuleScale;
    symbol->whitespace_width = kQuietZone;
    symbol->whitespace_height = kQuietZone;
    const QByteArray data = text.toUtf8();
    // The length is passed explicitly rather than relying on a terminator, and the last argument
    // is zint's rotation angle, 0 here.
    const int rc = ZBarcode_Encode_and_Buffer(
        symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()),
        0);
    // Results below ZINT_ERROR are warnings and still yield a picture; a missing or empty raster
    // is also treated as a failure.
    if (rc >= ZINT_ERROR || !symbol->bitmap || symbol->bitmap_width <= 0 ||
        symbol->bitmap_height <= 0)
        return false;

    // zint's raster is packed RGB, three bytes a pixel.
    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB32);
    const unsigned char* px = symbol->bitmap;
    for (int y = 0; y < symbol->bitmap_height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // px runs on three bytes per pixel across all rows, which takes the rows as packed with no
        // padding between them.
        for (int x = 0; x < symbol->bitmap_width; ++x, px += 3)
            line[x] = qRgb(px[0], px[1], px[2]);
    }
    return image.save(path, formatFor(path));
}

} // namespace suite
