/*
 * Checks table locations that are spliced into SQL text, and repoints one to another database:
 * isValidLocation allows at most three dot-separated plain names, where only the middle owner part
 * may be empty, and repointedLocation swaps the text before the first dot and checks the result
 * again.
 */
#include "platform/report/TableLocation.h"

#include "platform/report/ReportError.h"

#include <QStringList>

namespace platform::report {
namespace {
// Only ASCII letters, digits and '_' pass; isLetterOrNumber alone would also accept letters
// outside ASCII.
bool isName(const QString& part) {
    if (part.isEmpty())
        return false;
    for (QChar c : part)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != QLatin1Char('_'))
            return false;
    return true;
}
} // namespace

bool isValidLocation(const QString& location) {
    // An empty location splits into one empty part and is refused, and so is a trailing dot such
    // as "Db.".
    const QStringList parts = location.split(QLatin1Char('.'));
    if (parts.size() > 3)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // "Database..Table": the owner may be left out.
        const bool optional = parts.size() == 3 && i == 1;
        if (!(optional && parts.at(i).isEmpty()) && !isName(parts.at(i)))
            return false;
    }
    return true;
}

QString repointedLocation(const QString& location, const QString& database) {
    const QString source = QStringLiteral("Report.SetTableLocation");
    if (!isName(database))
        raise(QStringLiteral("\"%1\" is not a database name.").arg(database), source);
    const qsizetype dot = location.indexOf(QLatin1Char('.'));
    if (dot < 0)
        raise(
            QStringLiteral("The table location \"%1\" names no database, so it cannot be moved to "
                           "the database %2.")
                .arg(location, database),
            source);
    // "OtherDb..tbX" with "Inventory" becomes "Inventory..tbX", because the dots and everything
    // after them are kept.
    const QString moved = database + location.mid(dot);
    // Only the database name was checked above, so the kept remainder is checked as part of the
    // whole result.
    if (!isValidLocation(moved))
        raise(QStringLiteral("The table location \"%1\" is not valid.").arg(location), source);
    return moved;
}

} // namespace platform::report
