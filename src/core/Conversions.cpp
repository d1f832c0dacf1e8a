#include "core/Conversions.h"

namespace conv {

double leadingNumber(const QString& text) {
    QString number;
    bool digits = false, point = false, exponent = false;
    int i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text.at(i) == u' ' || text.at(i) == u'\t' ||
                                   text.at(i) == u'\n' || text.at(i) == u'\r'))
            ++i;
    };
    skipBlanks();
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        number += text.at(i++);
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r')
            continue;
        if (c.isDigit() && c.unicode() < 128) {
            number += c;
            digits = true;
        } else if (c == u'.' && !point && !exponent) {
            number += c;
            point = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && digits && !exponent) {
            // An exponent counts only when digits follow it.
            int j = i + 1;
            QString tail = QStringLiteral("e");
            if (j < text.size() && (text.at(j) == u'-' || text.at(j) == u'+'))
                tail += text.at(j++);
            if (j >= text.size() || !text.at(j).isDigit())
                break;
            number += tail;
            exponent = true;
            i = j - 1;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

namespace {
bool parseWhole(const QString& text, double* value) {
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && value)
        *value = v;
    return ok;
}
} // namespace

bool isNumeric(const QString& text) {
    return parseWhole(text, nullptr);
}

double numericValue(const QString& text) {
    double v = 0;
    return parseWhole(text, &v) ? v : 0;
}

bool toFlag(const QVariant& value, bool* ok) {
    bool readable = true;
    bool result = false;
    if (value.isNull()) {
        readable = false;
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
            result = value.toBool();
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            result = value.toLongLong() != 0;
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            result = value.toDouble() != 0;
            break;
        default: {
            const QString t = value.toString().trimmed();
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                result = true;
            else if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                result = false;
            else if (double v = 0; parseWhole(t, &v))
                result = v != 0;
            else
                readable = false;
        }
        }
    }
    if (ok)
        *ok = readable;
    return readable && result;
}

} // namespace conv
