// The Rich Text export and the file writing both exports share.

#include "platform/report/Export.h"
#include "platform/report/ExportSupport.h"
#include "platform/report/ReportError.h"

#include <QDataStream>
#include <QDir>
#include <QSaveFile>
#include <cmath>

namespace platform::report {

namespace exporting {

OutputFile::OutputFile(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly))
        fail();
}

OutputFile::~OutputFile() = default;

void OutputFile::write(const QByteArray& bytes) {
    if (file_.write(bytes) != bytes.size())
        fail();
}

void OutputFile::commit() {
    if (!file_.commit())
        fail();
}

void OutputFile::fail() {
    const QString reason = file_.errorString();
    file_.cancelWriting();
    raise(QStringLiteral("The file \"%1\" cannot be written: %2")
              .arg(QDir::toNativeSeparators(file_.fileName()), reason),
          QStringLiteral("Report.Export"));
}

ScratchFile::ScratchFile() {
    if (!file_.open())
        raise(QStringLiteral("No scratch file for the export: %1").arg(file_.errorString()),
              QStringLiteral("Report.Export"));
}

void ScratchFile::rewind() {
    if (!file_.flush() || !file_.seek(0))
        raise(QStringLiteral("The export's scratch file failed: %1").arg(file_.errorString()),
              QStringLiteral("Report.Export"));
}

} // namespace exporting

namespace {

int twips(double points) {
    return int(std::lround(points * 20));
}

// Text for an RTF group: control characters escaped, everything outside ASCII as \uN? (a
// signed 16-bit number a UTF-16 unit, "?" for readers that do not know it; a character of two
// units as its two, a lone half of one as U+FFFD).
QByteArray escaped(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : exporting::wholeCharacters(text)) {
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

// A printed piece of text as the body of the file needs it, kept in a scratch file between
// reading the pages and writing the file (the margins come from every page's text).
struct Piece {
    double left = 0;
    int family = 0;
    double size = 0;
    bool bold = false;
    bool italic = false;
    QString text;
};

} // namespace

void streamRtf(PageSource& pages, const QString& path) {
    const PageModel& model = pages.description();
    QStringList families;
    double left = model.pageSize.width();
    double top = model.pageSize.height();
    double textRight = 0; // the furthest any text reaches
    double textBottom = 0;

    // The pages' printed lines, one page at a time, into the scratch file.
    exporting::ScratchFile lines;
    QDataStream out(lines.device());
    for (int p = 0; p < pages.pageCount(); ++p) {
        QList<Run> runs;
        for (const PageItem& item : pages.page(p).items) {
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
        const auto printed =
            exporting::printedLines(runs, [](const Run& r) { return r.run->rect; });
        out << qint32(printed.size());
        for (const auto& line : printed) {
            out << line.top << line.height << qint32(line.pieces.size());
            for (const Run& r : line.pieces) {
                const ReportFont& f = r.item->font;
                out << r.run->rect.left() << qint32(families.indexOf(f.family)) << f.size << f.bold
                    << f.italic << r.run->text;
            }
        }
    }
    lines.rewind();

    if (families.isEmpty())
        families.append(QStringLiteral("Arial"));
    left = std::max(0.0, std::floor(left));
    top = std::max(0.0, std::floor(top));
    // The margins leave the text where it prints: no line wraps and no page runs over.
    const double marginRight = std::max(0.0, std::floor(model.pageSize.width() - textRight) - 1);
    const double marginBottom = std::max(0.0, std::floor(model.pageSize.height() - textBottom) - 1);

    exporting::OutputFile file(path);
    QByteArray head;
    head.append("{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl");
    for (qsizetype i = 0; i < families.size(); ++i)
        head.append("{\\f" + QByteArray::number(i) + "\\fswiss " + escaped(families.at(i)) + ";}");
    head.append("}\n");
    head.append("{\\info{\\title " + escaped(model.title) + "}}\n");
    head.append("\\paperw" + QByteArray::number(twips(model.pageSize.width())) + "\\paperh" +
                QByteArray::number(twips(model.pageSize.height())) + "\\margl" +
                QByteArray::number(twips(left)) + "\\margr" +
                QByteArray::number(twips(marginRight)) + "\\margt" +
                QByteArray::number(twips(top)) + "\\margb" +
                QByteArray::number(twips(marginBottom)));
    if (model.orientation == QPageLayout::Landscape)
        head.append("\\landscape");
    head.append("\n");
    file.write(head);

    QDataStream in(lines.device());
    QByteArray body;
    for (int p = 0; p < pages.pageCount(); ++p) {
        if (p > 0)
            body.append("\\page\n");
        qint32 lineCount = 0;
        in >> lineCount;
        double bottom = top;
        for (qint32 l = 0; l < lineCount; ++l) {
            double lineTop = 0;
            double lineHeight = 0;
            qint32 pieceCount = 0;
            in >> lineTop >> lineHeight >> pieceCount;
            QList<Piece> pieces(pieceCount);
            for (Piece& piece : pieces) {
                qint32 family = 0;
                in >> piece.left >> family >> piece.size >> piece.bold >> piece.italic >>
                    piece.text;
                piece.family = family;
            }
            // Each line is a paragraph of exactly its height, as far below the one before as it
            // prints; each run stands at a tab stop where it begins.
            const int before = std::max(0, twips(lineTop - bottom));
            body.append("\\pard\\plain\\sb" + QByteArray::number(before) + "\\sa0\\sl-" +
                        QByteArray::number(std::max(1, twips(lineHeight))) + "\\slmult0");
            for (const Piece& piece : std::as_const(pieces))
                body.append("\\tx" + QByteArray::number(twips(piece.left - left)));
            for (const Piece& piece : std::as_const(pieces)) {
                body.append("{\\f" + QByteArray::number(piece.family) + "\\fs" +
                            QByteArray::number(int(std::lround(piece.size * 2))));
                if (piece.bold)
                    body.append("\\b");
                if (piece.italic)
                    body.append("\\i");
                body.append(piece.left - left > 0.5 ? "\\tab " : " ");
                body.append(escaped(piece.text));
                body.append("}");
            }
            body.append("\\par\n");
            bottom = lineTop + lineHeight;
        }
        file.write(body);
        body.clear();
    }
    file.write("}\n");
    file.commit();
}

void writeRtf(const PageModel& model, const QString& path) {
    ModelPages pages(model);
    streamRtf(pages, path);
}

} // namespace platform::report
