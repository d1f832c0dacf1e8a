/*
 * Builds the list of printers the program offers by merging the system's printers with PDF
 * printers named in the settings, where a PDF printer shadows a system printer of the same name.
 * When the system has no printer, a default PDF printer is added. Callers read the list through
 * printers(), defaultPrinter() and findPrinter(), and each call rebuilds it from the system and
 * the settings. A chosen printer is kept in module state until it is reset, and defaultPdfFolder()
 * is the fallback folder for any PDF printer whose folder is left blank.
 */
#include "platform/printing/Printers.h"

#include "platform/Settings.h"

#include <QDir>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace platform::printing {
namespace {
// Empty means no override, so defaultPdfFolder() uses the application data location.
QString folderOverride;
// Unset until setCurrentPrinter(); while unset, currentPrinter() works out the default printer
// afresh on each call.
std::optional<Printer> current;

QList<Printer> systemPrinters() {
    QList<Printer> list;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        list.append({name, {}});
    return list;
}

QList<Printer> pdfPrinters() {
    QList<Printer> list;
    for (const auto& [name, written] :
         settings::GetAllSettings(QLatin1String(kPdfPrintersSection))) {
        // A blank or whitespace-only folder falls back to the default folder, so every PDF printer
        // in the list has a non-empty folder and isPdf() is true for it.
        const QString folder = written.trimmed();
        list.append({name, folder.isEmpty() ? defaultPdfFolder() : folder});
    }
    return list;
}

// Returns the first printer whose device name matches ignoring letter case, so "pdf" finds "PDF".
std::optional<Printer> byName(const QList<Printer>& list, const QString& name) {
    for (const Printer& p : list)
        if (p.deviceName.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return std::nullopt;
}
} // namespace

QString defaultPdfFolder() {
    if (!folderOverride.isEmpty())
        return folderOverride;
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
        .filePath(QStringLiteral("printed"));
}

void setDefaultPdfFolder(const QString& folder) {
    folderOverride = folder;
}

QList<Printer> printers() {
    const QList<Printer> pdf = pdfPrinters();
    QList<Printer> list;
    const QList<Printer> system = systemPrinters();
    for (const Printer& p : system)
        if (!byName(pdf, p.deviceName))
            list.append(p);
    list.append(pdf);
    // The check ignores letter case, so a settings entry "pdf" already counts as the default PDF
    // printer.
    if (system.isEmpty() && !byName(list, QLatin1String(kDefaultPdfPrinterName)))
        list.append({QLatin1String(kDefaultPdfPrinterName), defaultPdfFolder()});
    return list;
}

// Tries in turn the system default by name, the first non-PDF printer, the "PDF" printer, then the
// first entry. If the system default is "Office" and the settings also name a PDF printer
// "Office", the PDF one is returned, because it replaced the system entry in the list.
Printer defaultPrinter() {
    const QList<Printer> list = printers();
    const QString systemDefault = QPrinterInfo::defaultPrinterName();
    if (!systemDefault.isEmpty())
        if (auto p = byName(list, systemDefault))
            return *p;
    for (const Printer& p : list)
        if (!p.isPdf())
            return p;
    if (auto p = byName(list, QLatin1String(kDefaultPdfPrinterName)))
        return *p;
    // An empty list yields a null Printer, with an empty device name.
    return list.isEmpty() ? Printer() : list.first();
}

std::optional<Printer> findPrinter(const QString& deviceName) {
    return byName(printers(), deviceName);
}

Printer currentPrinter() {
    return current ? *current : defaultPrinter();
}

void setCurrentPrinter(const Printer& printer) {
    current = printer;
}

void resetCurrentPrinter() {
    current.reset();
}

} // namespace platform::printing
