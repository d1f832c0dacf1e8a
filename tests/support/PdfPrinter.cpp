/*
 * Reads printed PDFs back through the poppler command-line tools and sets up a PDF printer of the
 * test's own. Text and word boxes come from pdftotext. A label is scanned by rendering its page
 * with pdftoppm, reading one pixel row across the bars and decoding that row as Code 128.
 * PdfPrinter records the current printer and its settings entry when built and puts them back when
 * destroyed. In between, prints orders the folder's PDFs by the moment in their names and by write
 * time, and newPrints hands out each file once by remembering the files already seen.
 */
#include "support/PdfPrinter.h"

#include "platform/Settings.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <tuple>

namespace support {
namespace {

// The standard output of a poppler tool; a note saying why when it failed.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    // Waits at most 30 seconds. A tool that fails or times out gives back its note as ordinary
    // text, so a caller sees that note where the PDF's text would be, not an error.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The widths (in modules) of bar, space, bar, space, bar, space of each Code 128 value.
const char* const kCode128[] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232"};
// Start and code-set symbols by their Code 128 values. While decoding, the current set is held as
// one of the three start values.
constexpr int kStartA = 103, kStartB = 104, kStartC = 105;
constexpr int kCodeC = 99, kCodeB = 100, kCodeA = 101;

// Where a print job's file stands in printing order. Its name is "<report>-<moment>[-<n>].pdf";
// within one moment the file written later comes later, and the numbering decides a tie.
struct PrintOrder {
    QString report;
    QString moment;
    std::filesystem::file_time_type written;
    int number = 1;

    // A name that does not match leaves report and moment empty and number at 1, so such a file
    // sorts before every named one. A failed read of its write time is ignored.
    explicit PrintOrder(const QString& file) {
        static const QRegularExpression name(
            QStringLiteral("^(.*)-(\\d{8}-\\d{6}-\\d{3})(?:-(\\d+))?\\.pdf$"));
        const QRegularExpressionMatch m = name.match(QFileInfo(file).fileName());
        if (m.hasMatch()) {
            report = m.captured(1);
            moment = m.captured(2);
            if (!m.captured(3).isEmpty())
                number = m.captured(3).toInt();
        }
        std::error_code ignored;
        written = std::filesystem::last_write_time(file.toStdString(), ignored);
    }
    // Orders by moment first, then write time, then numbering, with the report only breaking a
    // last tie. The moment is fixed-width digits, so comparing it as a string orders it as its
    // digits do.
    auto key() const { return std::tie(moment, written, number, report); }
};

} // namespace

QString pdfText(const QString& pdf) {
    return pdfLines(pdf).simplified();
}

QString pdfLines(const QString& pdf, PdfLines how) {
    return run(QStringLiteral("pdftotext"),
               {how == PdfLines::Raw ? QStringLiteral("-raw") : QStringLiteral("-layout"), pdf,
                QStringLiteral("-")});
}

QList<PrintedWord> pdfWords(const QString& pdf) {
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">([^<]*)</word>)re"));
    QList<PrintedWord> words;
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, "-"});
    for (auto it = word.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        // The tool writes XML: its five entities stand for the characters printed.
        QString text = m.captured(5);
        // &amp; is replaced last, so an escaped entity such as &amp;lt; comes out as the text &lt;
        // instead of being unescaped twice into <.
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        // The box runs from the word's minimum corner to its maximum corner, in points.
        words.append({text, QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                   QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QRectF boxOf(const QList<PrintedWord>& words, const QString& text) {
    // The first matching word wins, so a text printed twice gives the box where it is first read.
    for (const PrintedWord& w : words)
        if (w.text == text)
            return w.box;
    ADD_FAILURE() << "no printed word " << text.toStdString();
    return {};
}

QString notPrintedInOrder(const QString& pdf, const QString& text) {
    const QList<PrintedWord> words = pdfWords(pdf);
    const QStringList wanted = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype found = 0;
    // Matches the wanted words greedily in order and skips any others. For "A B C" against printed
    // A, X, C, B it finds A, then B, and returns "C" because no C follows that B.
    for (const PrintedWord& w : words)
        if (found < wanted.size() && w.text == wanted.at(found))
            ++found;
    return wanted.mid(found).join(QLatin1Char(' '));
}

QImage renderPdf(const QString& pdf, int dpi) {
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    // Smoothing is off for text and vectors so that bar edges stay sharp. A failed run writes no
    // PNG, and the image returned is then null.
    run(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-aa", "no", "-aaVector", "no",
                                     "-png", "-singlefile", pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

QList<int> darkRuns(const QImage& picture, int y, int from) {
    QList<int> widths;
    const uchar* line = picture.constScanLine(y);
    // Pixels below 128 count as dark. Light pixels are skipped from `from` and trimmed from the
    // end, so the list starts and ends with a dark run: light, light, dark, dark, dark, light,
    // dark, dark, light read from 0 gives [3, 1, 2]. An all-light row gives no runs.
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

std::optional<QString> decodeCode128(const QList<int>& runs) {
    // Start, data, check: six runs of 11 modules each; the stop: seven runs of 13.
    if (runs.size() < 19 || (runs.size() - 7) % 6 != 0)
        return std::nullopt;
    // Symbols counts the start, data and check symbols, so 19 runs are a start and a check with no
    // data.
    const int symbols = int(runs.size() - 7) / 6;
    double total = 0;
    for (int w : runs)
        total += w;
    // The module width is the mean over every bar and space. A start, one data symbol and a check
    // (25 runs) span 3 × 11 + 13 = 46 modules, so a row 184 pixels wide gives 4 pixels a module.
    const double module = total / (11.0 * symbols + 13);
    QList<int> values;
    for (int s = 0; s < symbols; ++s) {
        QString pattern;
        for (int i = 0; i < 6; ++i)
            pattern += QString::number(qRound(runs.at(s * 6 + i) / module));
        const auto it = std::find(std::begin(kCode128), std::end(kCode128), pattern);
        if (it == std::end(kCode128))
            return std::nullopt;
        values << int(it - std::begin(kCode128));
    }
    // The check is the start value plus each data value weighted by its position from 1, modulo
    // 103. It must equal the last value.
    int check = values.first();
    for (int i = 1; i < values.size() - 1; ++i)
        check += i * values.at(i);
    if (check % 103 != values.last())
        return std::nullopt;

    QString text;
    // The start symbol picks the first code set. Code-set symbols switch it for the symbols that
    // follow.
    int set = values.first();
    if (set != kStartA && set != kStartB && set != kStartC)
        return std::nullopt;
    for (int i = 1; i < values.size() - 1; ++i) {
        const int v = values.at(i);
        if (v == kCodeC || v == kCodeB || v == kCodeA) {
            set = v == kCodeC ? kStartC : v == kCodeB ? kStartB : kStartA;
        } else if (set == kStartC) {
            // In set C each value stands for two digits, so 5 gives "05".
            text += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
        } else {
            // Set B maps value v to the character v + 32, so 33 gives 'A'. Set A does the same
            // below 64 and maps 64 and above to v - 64.
            text += QChar(set == kStartB ? v + 32 : (v < 64 ? v + 32 : v - 64));
        }
    }
    return text;
}

QString scanLabel(const QString& pdf) {
    // Between the bottom of the patient line and the top of the item's name run the bars.
    double patientBottom = 0;
    double nameTop = 0;
    for (const PrintedWord& w : pdfWords(pdf)) {
        if (patientBottom == 0 || w.box.top() < patientBottom + 1)
            patientBottom = std::max(patientBottom, w.box.bottom());
        else if (nameTop == 0)
            nameTop = w.box.top();
    }
    if (nameTop <= patientBottom)
        return QString();

    const int dpi = 576;
    const QImage page = renderPdf(pdf, dpi);
    if (page.isNull())
        return QString();
    // The row halfway between the two is converted from points, 72 to the inch, to pixels. A gap
    // from 100 to 120 points is read at 110 × 576 / 72 = 880.
    const int y = qRound((patientBottom + nameTop) / 2 * dpi / 72);
    return decodeCode128(darkRuns(page, y)).value_or(QString());
}

void keepForLooking(const QString& pdf, const QString& name, const QString& subfolder) {
    const QString folder = lookingFolder(subfolder);
    // Nothing is kept when lookingFolder gives no folder or when there is no PDF.
    if (folder.isEmpty() || pdf.isEmpty())
        return;
    const QString target = QDir(folder).filePath(name + QStringLiteral(".pdf"));
    // QFile::copy does not overwrite an existing file, so an earlier copy of the same name is
    // removed first.
    QFile::remove(target);
    QFile::copy(pdf, target);
}

// The previous current printer, and whether it was the default, are read before this printer is
// made current, and the settings file's path is kept for the destructor. previousWasDefault_ reads
// previousCurrent_, which is declared and so initialised before it.
PdfPrinter::PdfPrinter(const QString& folder, const QString& name)
    : printer_{name, folder}, previousCurrent_(platform::printing::currentPrinter()),
      previousWasDefault_(previousCurrent_ == platform::printing::defaultPrinter()),
      settingsFile_(platform::settings::filePath()) {
    const QString section = QLatin1String(platform::printing::kPdfPrintersSection);
    // An entry already held under this printer's name is kept so the destructor can write it back.
    for (const auto& [key, value] : platform::settings::GetAllSettings(section))
        if (key == name)
            previousEntry_ = value;
    platform::settings::SaveSetting(section, name, folder);
    makeCurrent();
    // PDFs already in the folder count as seen, so newPrints reports only what is printed after
    // setup.
    for (const QString& file : prints())
        seen_.insert(file);
}

PdfPrinter::~PdfPrinter() {
    if (previousWasDefault_)
        platform::printing::resetCurrentPrinter();
    else
        platform::printing::setCurrentPrinter(previousCurrent_);
    // A settings file whose folder is gone already stays gone (writing it would make it again).
    if (!QFileInfo(settingsFile_).absoluteDir().exists())
        return;
    // The file it was named in, whichever the settings name now.
    const QString current = platform::settings::filePath();
    // The entry is restored in the file in use at setup, and then the path is set back to
    // whichever file is in use now.
    platform::settings::setFilePath(settingsFile_);
    const QString section = QLatin1String(platform::printing::kPdfPrintersSection);
    // Puts back the entry held before, or removes the one this printer added.
    if (previousEntry_)
        platform::settings::SaveSetting(section, printer_.deviceName, *previousEntry_);
    else
        platform::settings::DeleteSetting(section, printer_.deviceName);
    platform::settings::setFilePath(current);
}

void PdfPrinter::makeCurrent() const {
    platform::printing::setCurrentPrinter(printer_);
}

QStringList PdfPrinter::prints(const QString& report) const {
    // The report filter compares the report part of each name. A file whose name does not match
    // the pattern is therefore listed only when no report is asked for.
    const QDir dir(printer_.pdfFolder);
    std::vector<std::pair<PrintOrder, QString>> files;
    for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
        PrintOrder order(dir.filePath(name));
        if (report.isEmpty() || order.report == report)
            files.emplace_back(std::move(order), dir.filePath(name));
    }
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.first.key() < b.first.key(); });
    QStringList list;
    for (const auto& file : files)
        list << file.second;
    return list;
}

QStringList PdfPrinter::newPrints() {
    // Every new file is marked seen whatever the caller does with it, so each file is returned by
    // one call only.
    QStringList fresh;
    for (const QString& file : prints())
        if (!seen_.contains(file))
            fresh << file;
    for (const QString& file : fresh)
        seen_.insert(file);
    return fresh;
}

QString PdfPrinter::newPrintText() {
    const QStringList fresh = newPrints();
    // Zero or several new files give a note such as "<2 files printed>" in place of a text, and
    // those files are still marked seen.
    if (fresh.size() != 1)
        return QStringLiteral("<%1 files printed>").arg(fresh.size());
    return pdfText(fresh.first());
}

QString PdfPrinter::last() const {
    // Printing order decides which file is last: the latest moment, then the latest write time,
    // then the highest number.
    const QStringList all = prints();
    if (all.isEmpty()) {
        ADD_FAILURE() << "nothing was printed on " << printer_.deviceName.toStdString();
        return {};
    }
    return all.last();
}

QString PdfPrinter::lastText() const {
    const QString file = last();
    return file.isEmpty() ? QString() : pdfText(file);
}

QList<PrintedWord> PdfPrinter::lastWords() const {
    const QString file = last();
    return file.isEmpty() ? QList<PrintedWord>() : pdfWords(file);
}

QStringList PdfPrinter::texts() const {
    QStringList list;
    for (const QString& file : prints())
        list << pdfText(file);
    return list;
}

} // namespace support
