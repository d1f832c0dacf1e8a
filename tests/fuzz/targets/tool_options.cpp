// What pharmacy-db reads from its command line beyond the words themselves: the server's URL
// from the file --server-file names or the environment variable --server-env names, and the
// counts of its options (--patients, --connections, ...). Held against readers written here:
//   - a file's URL is its first line as a text editor writes it (UTF-8, a byte order mark before
//     it, its end at a line feed, a carriage return or both), blanks around it left out; a file
//     whose first line holds nothing is refused with a message that names the file;
//   - a variable's URL is its value, blanks around it left out; an empty one is refused naming
//     the variable;
//   - a count is decimal digits, a sign and blanks around them allowed, from 0 to the option's
//     largest; anything else is refused;
//   - an option given as "--option=value" is "--option" and "value" (split at its first "="),
//     every other argument as it is; an option that takes no value given one, or an empty value,
//     is refused, saying which option and never its value.
//
// Input: the first byte picks what is read (file, variable, count, command line); the rest is the
// file's bytes, the variable's value, the count's text (line 1) and its largest (line 2, digits),
// or the arguments, a line each (the options that take no value are --demo and --supervisor).

#include "FuzzSupport.h"

#include "pharmacydb/ToolOptions.h"

#include <QFile>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The text as the tools take it: blanks (as Qt counts them) around it left out.
QString withoutBlanksAround(const QString& text) {
    qsizetype start = 0, end = text.size();
    while (start < end && text[start].isSpace())
        ++start;
    while (end > start && text[end - 1].isSpace())
        --end;
    return text.mid(start, end - start);
}

void checkFile(const QByteArray& bytes) {
    const QString path = fuzz::scratchFolder() + QStringLiteral("/server-url");
    {
        QFile file(path);
        fuzz::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "a scratch file");
        file.write(bytes);
    }
    QByteArray line = bytes;
    if (line.startsWith("\xEF\xBB\xBF"))
        line = line.mid(3);
    for (qsizetype i = 0; i < line.size(); ++i)
        if (line[i] == '\n' || line[i] == '\r') {
            line.truncate(i);
            break;
        }
    const QString expected = withoutBlanksAround(QString::fromUtf8(line));
    QString url;
    const bool read = hospitaldb::tool::serverUrl(QStringLiteral("--server-file"), path, url);
    fuzz::check(read == !expected.isEmpty(), "a file is refused when its first line holds nothing",
                url);
    if (read) {
        fuzz::check(url == expected, "the URL is the file's first line",
                    QStringLiteral("\"%1\", expected \"%2\"").arg(url, expected));
        return;
    }
    fuzz::check(url.contains(path), "the refusal names the file", url);
}

void checkVariable(const QByteArray& bytes) {
    static const char name[] = "PHARMACY_FUZZ_SERVER_URL";
    // A variable holds its value up to a NUL.
    const QByteArray value =
        bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    qputenv(name, value);
    const QString expected = withoutBlanksAround(QString::fromUtf8(value));
    QString url;
    const bool read =
        hospitaldb::tool::serverUrl(QStringLiteral("--server-env"), QLatin1String(name), url);
    qunsetenv(name);
    fuzz::check(read == !expected.isEmpty(), "a variable is refused when it holds nothing", url);
    if (read)
        fuzz::check(url == expected, "the URL is the variable's value",
                    QStringLiteral("\"%1\", expected \"%2\"").arg(url, expected));
    else
        fuzz::check(url.contains(QLatin1String(name)), "the refusal names the variable", url);
}

// A count as written: blanks, a sign, decimal digits, blanks; its value when it is one.
std::optional<qint64> writtenCount(const QString& text) {
    const QString t = withoutBlanksAround(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        negative = t[i++] == u'-';
    if (i == t.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < u'0' || t[i] > u'9')
            return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt; // past any count
        value = value * 10 + (t[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

void checkCount(const QString& input) {
    const QStringList parts = fuzz::lines(input, 2);
    // An argument of a command line ends at a NUL.
    const QString text = parts.value(0).section(QChar(0), 0, 0);
    bool given = false;
    const qint64 max = std::clamp<qint64>(parts.value(1).toLongLong(&given), 0, 4294967295LL);
    const qint64 largest = given ? max : 1000;
    qint64 value = -1;
    const bool read = hospitaldb::tool::readCount(text, largest, value);
    const std::optional<qint64> expected = writtenCount(text);
    const bool inRange = expected && *expected >= 0 && *expected <= largest;
    fuzz::check(read == inRange, "a count from 0 to the largest is taken, nothing else",
                QStringLiteral("\"%1\" up to %2: %3").arg(text).arg(largest).arg(read));
    if (read)
        fuzz::check(value == *expected, "a count is the number written",
                    QStringLiteral("\"%1\": %2").arg(text).arg(value));
}

void checkCommandLine(const QString& input) {
    const QStringList flags = {QStringLiteral("--demo"), QStringLiteral("--supervisor")};
    const QStringList given = fuzz::lines(input);
    QStringList expected;
    QString refusedOption, refusedValue;
    for (const QString& argument : given) {
        const qsizetype equals = argument.indexOf(u'=');
        if (!argument.startsWith(QLatin1String("--")) || equals < 0) {
            expected << argument;
            continue;
        }
        const QString option = argument.left(equals), value = argument.mid(equals + 1);
        if (flags.contains(option) || value.isEmpty()) {
            refusedOption = option;
            refusedValue = value;
            break;
        }
        expected << option << value;
    }
    QStringList arguments = given;
    QString problem;
    const bool split = hospitaldb::tool::splitOptionValues(arguments, flags, problem);
    fuzz::check(split == refusedOption.isEmpty(),
                "a flag given a value, or an empty value, is refused, nothing else",
                given.join(u'|') + QStringLiteral(": ") + problem);
    if (split) {
        fuzz::check(arguments == expected, "--option=value is --option and value",
                    arguments.join(u'|') + QStringLiteral(", expected ") + expected.join(u'|'));
        return;
    }
    // The refusal's own words, as it says them of a value that is no secret.
    QString words = refusedOption;
    for (const QString& harmless : {refusedOption + QStringLiteral("=x"), refusedOption + u'='}) {
        QStringList one{harmless};
        QString said;
        hospitaldb::tool::splitOptionValues(one, flags, said);
        words += u'\n' + said;
    }
    bool quoted = false;
    const qsizetype run = std::min<qsizetype>(4, refusedValue.size());
    for (qsizetype i = 0; run > 0 && i + run <= refusedValue.size(); ++i)
        quoted = quoted || (problem.contains(refusedValue.mid(i, run)) &&
                            !words.contains(refusedValue.mid(i, run)));
    fuzz::check(problem.contains(refusedOption) && !quoted,
                "a refusal names the option and never its value", problem);
}

void judgeInput(const uint8_t* data, size_t size) {
    fuzz::needCore();
    if (size == 0)
        return;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (data[0] % 4) {
    case 0:
        checkFile(rest);
        break;
    case 1:
        checkVariable(rest);
        break;
    case 2:
        checkCount(fuzz::text(data + 1, size - 1));
        break;
    default:
        checkCommandLine(fuzz::text(data + 1, size - 1));
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
