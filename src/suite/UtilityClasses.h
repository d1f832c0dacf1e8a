#pragma once

#include <QString>

namespace suite {

// Barcode pictures of the suite's helper classes.
class Barcode {
public:
    // Draws the QR code of `text` into a picture file at `path` (PNG for ".png", JPEG for
    // ".jpg"/".jpeg", a bitmap otherwise). False when the code or the file cannot be made.
    bool GenerateQR(const QString& path, const QString& text) const;
};

// The session's helper-class container.
class UtilityClasses {
public:
    int UseClasses = 0;
    void InitWithDB() { initialised_ = true; }
    bool initialised() const { return initialised_; }

    // The text before the first separator (all of it when the separator does not occur).
    QString GetWord(const QString& text, const QString& separator) const;

    Barcode objBarcode;

private:
    bool initialised_ = false;
};

} // namespace suite
