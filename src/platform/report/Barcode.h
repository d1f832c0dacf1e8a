#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace platform::report {

enum class Symbology { Code128, Code39, QrCode };

// "code128", "code39", "qr" (any letter case); nothing for other names.
std::optional<Symbology> symbologyFromName(const QString& name);
QString symbologyName(Symbology symbology);

// The symbol of `data` as a picture of one pixel per module, black on white, without quiet
// zones: one row for linear symbols, a square for QR. Data the symbology cannot carry (a
// lower-case letter is fine for Code 39, a '~' is not) raises an AppError with zint's reason.
QImage encodeBarcode(Symbology symbology, const QString& data);

} // namespace platform::report
