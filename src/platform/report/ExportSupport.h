#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>
#include <algorithm>

// What the exports share: reading the printed lines off a page and writing the file.
namespace platform::report::exporting {

// One printed line: the pieces (text items or runs) whose tops lie together, left to right.
template <typename Piece> struct Line {
    double top = 0;
    double height = 0;
    QList<Piece> pieces;
};

// The text with every lone half of a two-unit character (a surrogate without its partner, which
// no reader of the files takes) as U+FFFD, the replacement character.
inline QString wholeCharacters(const QString& text) {
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        if (out[i].isHighSurrogate() && i + 1 < out.size() && out[i + 1].isLowSurrogate())
            ++i;
        else if (out[i].isSurrogate())
            out[i] = QChar::ReplacementCharacter;
    }
    return out;
}

// The first `units` UTF-16 units of a text, one fewer where the cut would split a two-unit
// character.
inline QString leftWhole(const QString& text, qsizetype units) {
    if (text.size() <= units)
        return text;
    if (units > 0 && text.at(units - 1).isHighSurrogate() && text.at(units).isLowSurrogate())
        --units;
    return text.left(std::max<qsizetype>(0, units));
}

// Groups pieces into printed lines, top to bottom; `rectOf(piece)` gives where one prints.
// Pieces of one line stand a point or two apart at most; the next line starts at least half a
// line lower.
template <typename Piece, typename RectOf>
QList<Line<Piece>> printedLines(QList<Piece> pieces, RectOf rectOf) {
    std::stable_sort(pieces.begin(), pieces.end(), [&](const Piece& a, const Piece& b) {
        return rectOf(a).top() < rectOf(b).top();
    });
    QList<Line<Piece>> lines;
    for (const Piece& piece : std::as_const(pieces)) {
        const QRectF r = rectOf(piece);
        const bool sameLine =
            !lines.isEmpty() && r.top() < lines.last().top + std::max(3.0, lines.last().height / 2);
        if (!sameLine)
            lines.append({r.top(), r.height(), {}});
        Line<Piece>& line = lines.last();
        line.height = std::max(line.height, r.bottom() - line.top);
        line.pieces.append(piece);
    }
    for (Line<Piece>& line : lines)
        std::stable_sort(
            line.pieces.begin(), line.pieces.end(),
            [&](const Piece& a, const Piece& b) { return rectOf(a).left() < rectOf(b).left(); });
    return lines;
}

// The file an export writes, piece by piece: it takes the file's place only at commit(), so a
// failure leaves no half-written file. Raises AppError with the reason when it cannot be written.
class OutputFile {
public:
    explicit OutputFile(const QString& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const QByteArray& bytes);
    void commit();

private:
    [[noreturn]] void fail();
    QSaveFile file_;
};

// A temporary file in which an export keeps what it has read off the pages until it can write
// the file; removed with the object.
class ScratchFile {
public:
    ScratchFile();
    QIODevice* device() { return &file_; }
    // Back to its start, to read what was written.
    void rewind();

private:
    QTemporaryFile file_;
};

} // namespace platform::report::exporting
