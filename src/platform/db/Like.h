#pragma once

#include <QString>

namespace db {

// LIKE patterns for typed text, bound as values: the text matches only itself, its "%" and "_"
// being plain characters. Every statement that binds one writes `LIKE ? ESCAPE '!'`.

// The text anywhere in the value.
inline QString likeContaining(const QString& text) {
    QString escaped = text;
    escaped.replace(QLatin1Char('!'), QStringLiteral("!!"))
        .replace(QLatin1Char('%'), QStringLiteral("!%"))
        .replace(QLatin1Char('_'), QStringLiteral("!_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace db
