#include "platform/db/Backend.h"

namespace db::sqltext {
namespace {

bool startsName(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool continuesName(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Walks SQL text and hands every stretch outside quotes and comments to `plain`, character by
// character; quoted text and comments go to `other` unchanged.
template <typename Plain, typename Other> void walk(const QString& sql, Plain plain, Other other) {
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int start = i++;
            while (i < n && sql.at(i) != c)
                ++i;
            ++i; // the closing quote ('' inside a literal closes and reopens it)
            other(QStringView(sql).mid(start, std::min(i, n) - start));
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const int start = i;
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
            other(QStringView(sql).mid(start, i - start));
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int start = i;
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            other(QStringView(sql).mid(start, i - start));
        } else {
            i = plain(i);
        }
    }
}

} // namespace

QString numberedPlaceholders(const QString& sql, int* count) {
    QString out;
    out.reserve(sql.size() + 16);
    int number = 0;
    walk(
        sql,
        [&](int i) {
            const QChar c = sql.at(i);
            if (c == QLatin1Char('?'))
                out += QLatin1Char('$') + QString::number(++number);
            else
                out += c;
            return i + 1;
        },
        [&](QStringView text) { out += text; });
    if (count)
        *count = number;
    return out;
}

QHash<QString, QString> spellings(const QString& sql) {
    QHash<QString, QString> names;
    walk(
        sql,
        [&](int i) {
            if (!startsName(sql.at(i)))
                return i + 1;
            int end = i + 1;
            while (end < sql.size() && continuesName(sql.at(end)))
                ++end;
            const QString name = sql.mid(i, end - i);
            const QString lower = name.toLower();
            if (!names.contains(lower))
                names.insert(lower, name);
            return end;
        },
        [](QStringView) {});
    return names;
}

QString qualifiedCalls(const QString& sql, const QSet<QString>& functions, const QString& schema) {
    QString out;
    out.reserve(sql.size() + 32);
    const int n = int(sql.size());
    walk(
        sql,
        [&](int i) {
            if (!startsName(sql.at(i)) || (i > 0 && continuesName(sql.at(i - 1)))) {
                out += sql.at(i);
                return i + 1;
            }
            int end = i + 1;
            while (end < n && continuesName(sql.at(end)))
                ++end;
            int before = i - 1;
            while (before >= 0 && sql.at(before).isSpace())
                --before;
            int after = end;
            while (after < n && sql.at(after).isSpace())
                ++after;
            const bool call = after < n && sql.at(after) == QLatin1Char('(');
            const bool named = before >= 0 && sql.at(before) == QLatin1Char('.');
            if (call && !named && functions.contains(sql.mid(i, end - i).toLower()))
                out += schema + QLatin1Char('.');
            out += QStringView(sql).mid(i, end - i);
            return end;
        },
        [&](QStringView text) { out += text; });
    return out;
}

} // namespace db::sqltext
