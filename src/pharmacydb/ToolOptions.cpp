#include "pharmacydb/ToolOptions.h"

#include <QFile>

#include <limits>

namespace hospitaldb::tool {

bool serverUrl(const QString& option, const QString& value, QString& url) {
    if (option == QLatin1String("--server")) {
        url = value;
        return true;
    }
    if (option == QLatin1String("--server-env")) {
        url = qEnvironmentVariable(value.toLocal8Bit().constData()).trimmed();
        if (!url.isEmpty())
            return true;
        url = QStringLiteral("the environment variable %1 holds no URL.").arg(value);
        return false;
    }
    QFile file(value);
    if (!file.open(QIODevice::ReadOnly)) {
        url = QStringLiteral("cannot read %1: %2.").arg(value, file.errorString());
        return false;
    }
    // The first line as an editor writes it: ended by a line feed, a carriage return or both,
    // perhaps after a byte order mark. A URL is far shorter than what is read of it.
    QByteArray line = file.read(64 * 1024);
    if (line.startsWith("\xEF\xBB\xBF"))
        line.remove(0, 3);
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line.at(i) == '\n' || line.at(i) == '\r') {
            line.truncate(i);
            break;
        }
    url = QString::fromUtf8(line).trimmed();
    if (url.isEmpty()) {
        url = QStringLiteral("%1 holds no URL on its first line.").arg(value);
        return false;
    }
    return true;
}

bool splitOptionValues(QStringList& arguments, const QStringList& flags, QString& problem) {
    QStringList split;
    for (const QString& argument : std::as_const(arguments)) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (!argument.startsWith(QLatin1String("--")) || equals < 0) {
            split << argument;
            continue;
        }
        const QString option = argument.left(equals);
        if (flags.contains(option)) {
            problem = QStringLiteral("%1 takes no value.").arg(option);
            return false;
        }
        if (equals + 1 == argument.size()) {
            problem = QStringLiteral("%1 needs a value.").arg(option);
            return false;
        }
        split << option << argument.mid(equals + 1);
    }
    arguments = split;
    return true;
}

bool readCount(const QString& text, qint64 max, qint64& value) {
    // Read here rather than by the locale's number reader, which takes some blanks around a
    // number and refuses others.
    const QString t = text.trimmed();
    qsizetype at = 0;
    const bool negative = at < t.size() && t[at] == u'-';
    if (at < t.size() && (t[at] == u'+' || t[at] == u'-'))
        ++at;
    if (at == t.size())
        return false;
    value = 0;
    for (; at < t.size(); ++at) {
        if (t[at] < u'0' || t[at] > u'9')
            return false;
        const qint64 digit = t[at].unicode() - u'0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return false;
        value = value * 10 + digit;
        if (value > max)
            return false;
    }
    return !negative || value == 0;
}

} // namespace hospitaldb::tool
