// The PDF printers named in the settings file's section [PdfPrinters] (key = the printer's name,
// value = the folder its PDF files go to) as the printers' list reads them: every printer written
// there is offered under its name (in any order among them), writing into its folder as written
// (blanks around it left out; none written: the default PDF folder); it takes the place of a system
// printer of its name; the system's printers follow as they are; without any system printer the
// default "PDF" printer is offered unless the section names one so; findPrinter finds each by its
// name, letter case aside.
//
// The section is written as a person writes it, "Name = folder" a line, between other sections.
// Names and folders are those a person types: printable text without the settings file's own
// syntax (the "=" that ends a name, a "[" that begins one, a ";" that begins one or its folder or
// follows a blank, which begins a comment; in a name the escapes Qt's writer wrote names with,
// "%20" and "\" for "/"; quotes and backslashes in a folder, which read as the settings file's
// escapes). Commas, semicolons of their own, quotes in a name and "/" read as written.
//
// Input: every line "name=folder" (a line without "=" names a printer with no folder); lines
// whose name or folder a person could not type so are left out.

#include "FuzzSupport.h"

#include "platform/Settings.h"
#include "platform/printing/Printers.h"

#include <QDir>
#include <QFile>
#include <QPrinterInfo>

namespace {

using platform::printing::Printer;

bool printable(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || !c.isPrint() || (c.isSpace() && c != u' '))
            return false;
    }
    return true;
}

// Whether a ";" begins the text or follows a blank: a comment's beginning.
bool beginsAComment(const QString& text) {
    return text.startsWith(u';') || text.contains(QLatin1String(" ;"));
}

bool typedName(const QString& name) {
    static const QString syntax = QStringLiteral("=%\\");
    return !name.isEmpty() && name == name.trimmed() && printable(name) &&
           std::none_of(name.cbegin(), name.cend(), [](QChar c) { return syntax.contains(c); }) &&
           !name.startsWith(u'[') && !beginsAComment(name);
}

bool typedFolder(const QString& folder) {
    static const QString syntax = QStringLiteral("\"\\");
    return folder == folder.trimmed() && printable(folder) &&
           std::none_of(folder.cbegin(), folder.cend(),
                        [](QChar c) { return syntax.contains(c); }) &&
           !folder.startsWith(u'@') && !beginsAComment(folder);
}

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needGui();
    static int count = 0;
    const QString folder = fuzz::scratchFolder() + QStringLiteral("/printers%1").arg(++count);
    QDir().mkpath(folder);
    const QString defaultFolder = fuzz::scratchFolder() + QStringLiteral("/printed");
    platform::printing::setDefaultPdfFolder(defaultFolder);

    QList<Printer> written;
    for (const QString& line : fuzz::lines(fuzz::text(data, size), 40)) {
        const qsizetype equals = line.indexOf(u'=');
        const QString name = line.left(equals < 0 ? line.size() : equals).trimmed();
        const QString target = equals < 0 ? QString() : line.mid(equals + 1).trimmed();
        const bool again = std::any_of(written.cbegin(), written.cend(), [&](const Printer& p) {
            return p.deviceName.compare(name, Qt::CaseInsensitive) == 0;
        });
        if (typedName(name) && typedFolder(target) && !again)
            written.append({name, target});
    }
    QByteArray file = "[Session]\nDataFolder=/srv/pharmacy\n\n[PdfPrinters]\n";
    for (const Printer& p : std::as_const(written))
        file += (p.deviceName + QStringLiteral(" = ") + p.pdfFolder + u'\n').toUtf8();
    file += "\n[Printer]\nBarcode=1\n";
    const QString path = folder + QStringLiteral("/PharmacyDispensing.ini");
    {
        QFile out(path);
        fuzz::require(out.open(QIODevice::WriteOnly), "a scratch file", out.errorString());
        out.write(file);
    }
    platform::settings::setFilePath(path);

    const QStringList system = QPrinterInfo::availablePrinterNames();
    QList<Printer> expected;
    for (const QString& name : system)
        if (std::none_of(written.cbegin(), written.cend(), [&](const Printer& p) {
                return p.deviceName.compare(name, Qt::CaseInsensitive) == 0;
            }))
            expected.append({name, {}});
    for (const Printer& p : std::as_const(written))
        expected.append({p.deviceName, p.pdfFolder.isEmpty() ? defaultFolder : p.pdfFolder});
    const bool namedPdf = std::any_of(written.cbegin(), written.cend(), [](const Printer& p) {
        return p.deviceName.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0;
    });
    if (system.isEmpty() && !namedPdf)
        expected.append({QStringLiteral("PDF"), defaultFolder});

    // The section's printers in the order of their names, not as the file lists them.
    QList<Printer> listed = platform::printing::printers();
    const auto byName = [](const Printer& a, const Printer& b) {
        return a.deviceName < b.deviceName;
    };
    const qsizetype first = expected.size() - written.size() - (system.isEmpty() && !namedPdf);
    if (listed.size() == expected.size()) {
        std::sort(listed.begin() + first, listed.begin() + first + written.size(), byName);
        std::sort(expected.begin() + first, expected.begin() + first + written.size(), byName);
    }
    QStringList shown;
    for (const Printer& p : listed)
        shown << p.deviceName + QStringLiteral(" -> ") + p.pdfFolder;
    fuzz::check(listed == expected,
                "the printers are the system's and those the section names, as written",
                QString::fromUtf8(file) + QStringLiteral("\nlisted:\n") + shown.join(u'\n'));
    for (const Printer& p : std::as_const(expected)) {
        // The name with the case of its ASCII letters turned.
        QString turned = p.deviceName;
        for (QChar& c : turned)
            if (c.unicode() < 0x80 && c.isLetter())
                c = c.isUpper() ? c.toLower() : c.toUpper();
        const std::optional<Printer> found = platform::printing::findPrinter(turned);
        fuzz::check(found && *found == p, "a printer is found by its name, letter case aside",
                    p.deviceName);
    }
    QDir(folder).removeRecursively();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
