// The Rich Text export and the file writing both exports share.

#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QSaveFile>
#include <cmath>

namespace platform::report {

namespace exporting {

void saveFile(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        raise(QStringLiteral("The file \"%1\" cannot be written: %2")
                  .arg(QDir::toNativeSeparators(path), file.errorString()),
              QStringLiteral("Report.Export"));
}

} // namespace exporting

namespace {

int twips(double points) {
    return int(std::lround(points * 20));
}

// Text for an RTF group: control characters escaped, everything outside ASCII as \uN? (a
// signed 16-bit number a UTF-16 unit, "?" for readers that do not know it).
QByteArray escaped(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out.append('\\');
            out.append(char(u));
        } else if (u == '\t') {
            out.append("\\tab ");
        } else if (u < 0x20) {
            out.append(' ');
        } else if (u < 0x80) {
            out.append(char(u));
        } else {
            out.append("\\u");
            out.append(QByteArray::number(qint16(u)));
            out.append('?');
        }
    }
    return out;
}

struct Run {
    const PageItem* item;
    const TextRun* run;
};

} // namespace

void writeRtf(const PageModel& model, const QString& path) {
    QStringList families;
    double left = model.pageSize.width();
    double top = model.pageSize.height();
    double textRight = 0; // the furthest any text reaches
    double textBottom = 0;
    QList<QList<Run>> pages;
    for (const Page& page : model.pages) {
        QList<Run> runs;
        for (const PageItem& item : page.items) {
            if (item.kind != ItemKind::Text)
                continue;
            if (!families.contains(item.font.family))
                families.append(item.font.family);
            for (const TextRun& run : item.runs) {
                if (run.text.isEmpty())
                    continue;
                runs.append({&item, &run});
                left = std::min(left, run.rect.left());
                top = std::min(top, run.rect.top());
                textRight = std::max(textRight, run.rect.right());
                textBottom = std::max(textBottom, run.rect.bottom());
            }
        }
        pages.append(runs);
    }
    if (families.isEmpty())
        families.append(QStringLiteral("Arial"));
    left = std::max(0.0, std::floor(left));
    top = std::max(0.0, std::floor(top));
    // The margins leave the text where it prints: no line wraps and no page runs over.
    const double marginRight = std::max(0.0, std::floor(model.pageSize.width() - textRight) - 1);
    const double marginBottom = std::max(0.0, std::floor(model.pageSize.height() - textBottom) - 1);

    QByteArray out;
    out.append("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < families.size(); ++i)
        out.append("{\\f" + QByteArray::number(i) + "\\fswiss " + escaped(families.at(i)) + ";}");
    out.append("}\n");
    out.append("{\\info{\\title " + escaped(model.title) + "}}\n");
    out.append("\\paperw" + QByteArray::number(twips(model.pageSize.width())) + "\\paperh" +
               QByteArray::number(twips(model.pageSize.height())) + "\\margl" +
               QByteArray::number(twips(left)) + "\\margr" +
               QByteArray::number(twips(marginRight)) + "\\margt" + QByteArray::number(twips(top)) +
               "\\margb" + QByteArray::number(twips(marginBottom)));
    if (model.orientation == QPageLayout::Landscape)
        out.append("\\landscape");
    out.append("\n");

    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            out.append("\\page\n");
        const auto lines =
            exporting::printedLines(pages.at(p), [](const Run& r) { return r.run->rect; });
        double bottom = top;
        for (const auto& line : lines) {
            // Each line is a paragraph of exactly its height, as far below the one before as it
            // prints; each run stands at a tab stop where it begins.
            const int before = std::max(0, twips(line.top - bottom));
            out.append("\\pard\\plain\\sb" + QByteArray::number(before) + "\\sa0\\sl-" +
                       QByteArray::number(std::max(1, twips(line.height))) + "\\slmult0");
            for (const Run& r : line.pieces)
                out.append("\\tx" + QByteArray::number(twips(r.run->rect.left() - left)));
            for (const Run& r : line.pieces) {
                const ReportFont& f = r.item->font;
                out.append("{\\f" + QByteArray::number(families.indexOf(f.family)) + "\\fs" +
                           QByteArray::number(int(std::lround(f.size * 2))));
                if (f.bold)
                    out.append("\\b");
                if (f.italic)
                    out.append("\\i");
                out.append(r.run->rect.left() - left > 0.5 ? "\\tab " : " ");
                out.append(escaped(r.run->text));
                out.append("}");
            }
            out.append("\\par\n");
            bottom = line.top + line.height;
        }
    }
    out.append("}\n");
    exporting::saveFile(path, out);
}

} // namespace platform::report
