#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace platform::printing {

// The number of every error the printers raise.
inline constexpr long kPrinterError = 3701;

// A printer the program can print on: one of the system's printers, or a PDF printer that
// writes each print job as a new PDF file into its folder.
struct Printer {
    QString deviceName;
    QString pdfFolder; // empty for a system printer

    bool isPdf() const { return !pdfFolder.isEmpty(); }
    bool isNull() const { return deviceName.isEmpty(); }
    friend bool operator==(const Printer&, const Printer&) = default;
};

// The settings section that names PDF printers: key = printer name, value = folder.
inline constexpr char kPdfPrintersSection[] = "PdfPrinters";
// The device name of the PDF printer that stands in when the system has no printer.
inline constexpr char kDefaultPdfPrinterName[] = "PDF";

// The system's printers, then the PDF printers named in the settings (one of those replaces a
// system printer of the same name); when the system has no printer, the default PDF printer
// "PDF" writing into defaultPdfFolder() is added unless the settings name one "PDF" already.
QList<Printer> printers();

// The system's default printer (its first printer when none is marked default); without
// system printers, the "PDF" printer.
Printer defaultPrinter();

// The printer of that device name, letter case aside.
std::optional<Printer> findPrinter(const QString& deviceName);

// The printer the program prints on until told otherwise (the default printer at first).
Printer currentPrinter();
void setCurrentPrinter(const Printer& printer);
void resetCurrentPrinter();

// The folder of the default PDF printer: "printed" in the user's data folder
// (tests point it at a temporary folder).
QString defaultPdfFolder();
void setDefaultPdfFolder(const QString& folder);

} // namespace platform::printing
