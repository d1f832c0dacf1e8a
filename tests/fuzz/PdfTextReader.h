#pragma once

// A reader of the PDF format as a viewer reads a page's text for a search or a copy, sharing no
// code with the program's writer: objects where the cross-reference table says, values parsed
// (numbers, names, strings, arrays, dictionaries, references), the page's content streams read
// operator by operator (Tf chooses the font; Tj, TJ, ' and " show strings), each string cut into
// codes as its font's ToUnicode map's code space says and read through the map's bfchar and
// bfrange entries, in the order the page shows them. It takes what the format allows, not the
// writer's own way of writing it (how it numbers glyphs, spaces them, maps them). A code shown
// that its font's map does not hold is an error: a viewer guesses a character for it (the code's
// own number read as one), which may be a letter that was never drawn.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cctype>
#include <map>

namespace fuzz::pdf {

struct PdfValue {
    enum class Kind { Null, Number, Name, String, Array, Dictionary, Reference, Operator };
    Kind kind = Kind::Null;
    double number = 0;
    QByteArray text; // a name (without "/"), a string's bytes, an operator
    QList<PdfValue> items;
    std::map<QByteArray, PdfValue> entries;
    int reference = 0;

    const PdfValue& operator[](const QByteArray& key) const {
        static const PdfValue none;
        const auto it = entries.find(key);
        return it == entries.end() ? none : it->second;
    }
};

class PdfParser {
public:
    PdfParser(const QByteArray& bytes, qsizetype at) : b_(bytes), i_(at) {}
    bool atEnd() {
        skip();
        return i_ >= b_.size();
    }
    qsizetype position() const { return i_; }

    // The next value; `references` reads "12 0 R" as one.
    PdfValue next(bool references = true) {
        skip();
        PdfValue v;
        if (i_ >= b_.size())
            return v;
        const char c = b_[i_];
        if (c == '/') {
            v.kind = PdfValue::Kind::Name;
            for (++i_; i_ < b_.size() && !delimiter(b_[i_]) && !white(b_[i_]);)
                v.text += b_[i_++];
        } else if (c == '(') {
            v.kind = PdfValue::Kind::String;
            v.text = literal();
        } else if (c == '<' && at(1) == '<') {
            i_ += 2;
            v.kind = PdfValue::Kind::Dictionary;
            for (;;) {
                skip();
                if (i_ >= b_.size() || (b_[i_] == '>' && at(1) == '>'))
                    break;
                const PdfValue key = next();
                if (key.kind != PdfValue::Kind::Name)
                    break;
                v.entries[key.text] = next();
            }
            i_ += 2;
        } else if (c == '<') {
            v.kind = PdfValue::Kind::String;
            QByteArray hex;
            for (++i_; i_ < b_.size() && b_[i_] != '>'; ++i_)
                if (!white(b_[i_]))
                    hex += b_[i_];
            ++i_;
            if (hex.size() % 2)
                hex += '0';
            v.text = QByteArray::fromHex(hex);
        } else if (c == '[') {
            ++i_;
            v.kind = PdfValue::Kind::Array;
            for (;;) {
                skip();
                if (i_ >= b_.size() || b_[i_] == ']')
                    break;
                v.items.append(next());
            }
            ++i_;
        } else if (c == '+' || c == '-' || c == '.' ||
                   std::isdigit(static_cast<unsigned char>(c))) {
            v.kind = PdfValue::Kind::Number;
            const qsizetype start = i_;
            for (++i_; i_ < b_.size() && !delimiter(b_[i_]) && !white(b_[i_]);)
                ++i_;
            v.number = b_.mid(start, i_ - start).toDouble();
            // "12 0 R" is a reference.
            const qsizetype after = i_;
            PdfParser look(b_, i_);
            const PdfValue generation = references ? look.next(false) : PdfValue();
            const PdfValue r = references ? look.next(false) : PdfValue();
            if (generation.kind == PdfValue::Kind::Number && r.kind == PdfValue::Kind::Operator &&
                r.text == "R") {
                v.kind = PdfValue::Kind::Reference;
                v.reference = int(v.number);
                i_ = look.position();
            } else {
                i_ = after;
            }
        } else {
            v.kind = PdfValue::Kind::Operator;
            if (delimiter(c)) {
                v.text = QByteArray(1, c);
                ++i_;
            } else {
                while (i_ < b_.size() && !delimiter(b_[i_]) && !white(b_[i_]))
                    v.text += b_[i_++];
            }
        }
        return v;
    }

private:
    static bool white(char c) {
        return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == 0;
    }
    static bool delimiter(char c) { return QByteArrayView("()<>[]{}/%").contains(c); }
    char at(qsizetype k) const { return i_ + k < b_.size() ? b_[i_ + k] : 0; }
    void skip() {
        while (i_ < b_.size()) {
            if (white(b_[i_]))
                ++i_;
            else if (b_[i_] == '%')
                while (i_ < b_.size() && b_[i_] != '\n' && b_[i_] != '\r')
                    ++i_;
            else
                break;
        }
    }
    // A literal string: balanced parentheses, backslash escapes.
    QByteArray literal() {
        QByteArray out;
        int depth = 0;
        for (++i_; i_ < b_.size(); ++i_) {
            char c = b_[i_];
            if (c == '\\' && i_ + 1 < b_.size()) {
                c = b_[++i_];
                static const QByteArray from = "nrtbf", to = "\n\r\t\b\f";
                if (from.contains(c)) {
                    out += to[from.indexOf(c)];
                } else if (c >= '0' && c <= '7') {
                    int code = 0;
                    for (int k = 0; k < 3 && i_ < b_.size() && b_[i_] >= '0' && b_[i_] <= '7'; ++k)
                        code = code * 8 + (b_[i_++] - '0');
                    --i_;
                    out += char(code);
                } else if (c != '\n' && c != '\r') {
                    out += c;
                }
                continue;
            }
            if (c == '(')
                ++depth;
            if (c == ')' && depth-- == 0) {
                ++i_;
                return out;
            }
            out += c;
        }
        return out;
    }

    const QByteArray& b_;
    qsizetype i_;
};

class PdfDocument {
public:
    explicit PdfDocument(QByteArray bytes) : pdf_(std::move(bytes)) {}

    // The cross-reference table: every object it lists begins where it says.
    QString readObjects() {
        const qsizetype start = pdf_.lastIndexOf("startxref");
        if (start < 0 || !pdf_.trimmed().endsWith("%%EOF"))
            return QStringLiteral("no startxref or %%EOF at the end");
        PdfParser p(pdf_, start + 9);
        const qsizetype xref = qsizetype(p.next().number);
        PdfParser table(pdf_, xref);
        if (table.next().text != "xref")
            return QStringLiteral("startxref does not point at the table");
        // Sections of "first count" and their entries, up to the trailer.
        for (;;) {
            const PdfValue first = table.next();
            if (first.kind != PdfValue::Kind::Number)
                break;
            const int count = int(table.next().number);
            for (int k = 0; k < count; ++k) {
                const qsizetype offset = qsizetype(table.next().number);
                table.next();
                const QByteArray use = table.next().text;
                const int id = int(first.number) + k;
                if (use != "n")
                    continue;
                PdfParser object(pdf_, offset);
                const PdfValue number = object.next(), generation = object.next(),
                               word = object.next();
                if (number.kind == PdfValue::Kind::Reference || word.text != "obj" ||
                    int(number.number) != id)
                    return QStringLiteral("object %1 is not where the table says").arg(id);
                offsets_[id] = object.position();
            }
        }
        PdfParser trailer(pdf_, pdf_.indexOf("trailer", xref) + 7);
        trailer_ = trailer.next();
        return {};
    }

    PdfValue object(int id) const {
        const auto it = offsets_.find(id);
        if (it == offsets_.end())
            return {};
        PdfParser p(pdf_, it->second);
        return p.next();
    }
    // A value, its reference followed.
    PdfValue resolved(const PdfValue& v) const {
        return v.kind == PdfValue::Kind::Reference ? object(v.reference) : v;
    }

    // A stream's data, inflated when its filter says so.
    QByteArray stream(const PdfValue& ref) const {
        if (ref.kind != PdfValue::Kind::Reference)
            return {};
        const auto it = offsets_.find(ref.reference);
        if (it == offsets_.end())
            return {};
        PdfParser p(pdf_, it->second);
        const PdfValue dictionary = p.next();
        const qsizetype keyword = pdf_.indexOf("stream", p.position());
        qsizetype at = keyword + 6;
        if (at < pdf_.size() && pdf_[at] == '\r')
            ++at;
        if (at < pdf_.size() && pdf_[at] == '\n')
            ++at;
        QByteArray data = pdf_.mid(at, qsizetype(resolved(dictionary["Length"]).number));
        if (resolved(dictionary["Filter"]).text == "FlateDecode") {
            QByteArray sized(4, '\0');
            qToBigEndian<quint32>(quint32(data.size() * 16 + 4096), sized.data());
            data = qUncompress(sized + data);
        }
        return data;
    }

    const PdfValue& trailer() const { return trailer_; }

private:
    QByteArray pdf_;
    std::map<int, qsizetype> offsets_;
    PdfValue trailer_;
};

// A font's ToUnicode map: the code lengths of its code space and its codes' texts.
struct ToUnicode {
    QList<std::pair<QByteArray, QByteArray>> space; // low and high bytes of each range
    std::map<QByteArray, QString> texts;

    // The string's codes read as text; a code the map does not hold reads as nothing here, and
    // goes into `unmapped` (another reader guesses a character for it, one never drawn).
    QString read(const QByteArray& bytes, QList<QByteArray>* unmapped = nullptr) const {
        QString out;
        for (qsizetype i = 0; i < bytes.size();) {
            qsizetype length = 0;
            for (const auto& [low, high] : space) {
                const QByteArray code = bytes.mid(i, low.size());
                if (code.size() == low.size() && code >= low && code <= high) {
                    length = low.size();
                    break;
                }
            }
            if (length == 0)
                length = space.isEmpty() ? 2 : space.first().first.size();
            const auto it = texts.find(bytes.mid(i, length));
            if (it != texts.end())
                out += it->second;
            else if (unmapped)
                unmapped->append(bytes.mid(i, length));
            i += length;
        }
        return out;
    }
};

inline QString utf16BigEndian(const QByteArray& bytes) {
    QString out;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out += QChar(char16_t((quint8(bytes[i]) << 8) | quint8(bytes[i + 1])));
    return out;
}

// The next code after `code` (its bytes as a big-endian number one higher).
inline QByteArray nextCode(QByteArray code) {
    for (qsizetype i = code.size() - 1; i >= 0; --i) {
        code[i] = char(quint8(code[i]) + 1);
        if (code[i] != 0)
            break;
    }
    return code;
}

// Runs `apply(operator, operands)` for every operator of a content stream or CMap, in order.
template <typename Apply> void forEachOperator(const QByteArray& program, Apply apply) {
    PdfParser p(program, 0);
    QList<PdfValue> operands;
    while (!p.atEnd()) {
        PdfValue v = p.next();
        if (v.kind != PdfValue::Kind::Operator) {
            operands.append(std::move(v));
            continue;
        }
        apply(v.text, std::as_const(operands));
        operands.clear();
    }
}

inline ToUnicode readToUnicode(const QByteArray& cmap) {
    ToUnicode map;
    forEachOperator(cmap, [&](const QByteArray& op, const QList<PdfValue>& operands) {
        if (op == "endcodespacerange")
            for (qsizetype k = 0; k + 1 < operands.size(); k += 2)
                map.space.append({operands[k].text, operands[k + 1].text});
        else if (op == "endbfchar")
            for (qsizetype k = 0; k + 1 < operands.size(); k += 2)
                map.texts[operands[k].text] = utf16BigEndian(operands[k + 1].text);
        else if (op == "endbfrange")
            for (qsizetype k = 0; k + 2 < operands.size(); k += 3) {
                QByteArray code = operands[k].text;
                const QByteArray high = operands[k + 1].text;
                const PdfValue& to = operands[k + 2];
                for (int n = 0; code <= high && code.size() == high.size() && n < 65536; ++n) {
                    if (to.kind == PdfValue::Kind::Array) {
                        if (n < to.items.size())
                            map.texts[code] = utf16BigEndian(to.items[n].text);
                    } else {
                        // The destination's last unit counts up along the range.
                        QString text = utf16BigEndian(to.text);
                        if (!text.isEmpty())
                            text.back() = QChar(char16_t(text.back().unicode() + n));
                        map.texts[code] = text;
                    }
                    const QByteArray after = nextCode(code);
                    if (after <= code)
                        break;
                    code = after;
                }
            }
    });
    return map;
}

// The text of the document's first page, in the order drawn.
inline QString pageText(const PdfDocument& pdf, QString& error) {
    const PdfValue catalog = pdf.resolved(pdf.trailer()["Root"]);
    PdfValue page = pdf.resolved(catalog["Pages"]);
    while (page["Type"].text == "Pages")
        page = pdf.resolved(pdf.resolved(page["Kids"]).items.value(0));
    if (page["Type"].text != "Page") {
        error = QStringLiteral("no page");
        return {};
    }
    const PdfValue fonts = pdf.resolved(pdf.resolved(page["Resources"])["Font"]);
    std::map<QByteArray, ToUnicode> maps;
    for (const auto& [name, ref] : fonts.entries)
        maps[name] = readToUnicode(pdf.stream(pdf.resolved(ref)["ToUnicode"]));
    QByteArray content;
    const PdfValue contents = page["Contents"];
    if (contents.kind == PdfValue::Kind::Array)
        for (const PdfValue& part : contents.items)
            content += pdf.stream(part) + '\n';
    else
        content = pdf.stream(contents);

    QString text;
    const ToUnicode* font = nullptr;
    forEachOperator(content, [&](const QByteArray& op, const QList<PdfValue>& operands) {
        const auto show = [&](const PdfValue& s) {
            if (s.kind != PdfValue::Kind::String)
                return;
            QList<QByteArray> unmapped;
            if (!font)
                error = QStringLiteral("a string shown before a font is chosen");
            else
                text += font->read(s.text, &unmapped);
            if (!unmapped.isEmpty())
                error = QStringLiteral("the code <%1> is shown through no entry of its font's map "
                                       "to text")
                            .arg(QString::fromLatin1(unmapped.first().toHex()));
        };
        if (op == "Tf" && operands.size() >= 2) {
            const auto it = maps.find(operands[operands.size() - 2].text);
            if (it == maps.end())
                error = QStringLiteral("the font %1 is not among the page's resources")
                            .arg(QString::fromLatin1(operands[operands.size() - 2].text));
            font = it == maps.end() ? nullptr : &it->second;
        } else if ((op == "Tj" || op == "'" || op == "\"") && !operands.isEmpty()) {
            show(operands.last());
        } else if (op == "TJ" && !operands.isEmpty()) {
            for (const PdfValue& item : operands.last().items)
                show(item);
        }
    });
    return text;
}

// The text of a PDF file's first page, in the order its content shows it; what went wrong in
// reading it into `error`.
inline QString firstPageText(const QByteArray& file, QString& error) {
    PdfDocument pdf(file);
    error = pdf.readObjects();
    return error.isEmpty() ? pageText(pdf, error) : QString();
}

} // namespace fuzz::pdf
