// The date readers and the date formats: db::readIso (what the database writes), parseDate and
// parseDateTime (ISO or "mm/dd/yyyy[ hh:mm:ss]", typed or stored), toIso, and the report's date
// patterns. readIso is held against a reader of its own written here from its documented forms;
// every date read is written back in each form and read again.
//
// Input: line 1 the text read, line 2 a date pattern.

#include "FuzzSupport.h"

#include "platform/db/Dates.h"
#include "platform/report/FieldFormat.h"

#include <QRegularExpression>

namespace {

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : days[month - 1];
}

// What readIso must read: "yyyy-MM-dd", then " hh:mm", ":ss", ".zzz" (or "Thh:mm:ss"), digits
// where digits stand, a date of the calendar (year 1 on) and a time of the day.
struct IsoParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
};

std::optional<IsoParts> referenceIso(const QString& t) {
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{4})-([0-9]{2})-([0-9]{2})(?:( "
                       "|T)([0-9]{2}):([0-9]{2})(?::([0-9]{2})(?:\\.([0-9]{3}))?)?)?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const QString separator = m.captured(4);
    const bool seconds = m.capturedLength(7) > 0;
    const bool millis = m.capturedLength(8) > 0;
    // "T" only in the form with seconds and without milliseconds.
    if (separator == QLatin1String("T") && (!seconds || millis))
        return std::nullopt;
    IsoParts p{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
               m.captured(5).toInt(), m.captured(6).toInt(), m.captured(7).toInt(),
               m.captured(8).toInt()};
    if (p.year < 1 || p.month < 1 || p.month > 12 || p.day < 1 || p.day > daysIn(p.year, p.month))
        return std::nullopt;
    if (p.hour > 23 || p.minute > 59 || p.second > 59)
        return std::nullopt;
    return p;
}

void checkIso(const QString& t) {
    QDate date;
    QTime time;
    const bool read = db::readIso(t, date, time);
    const std::optional<IsoParts> expected = referenceIso(t);
    fuzz::check(read == expected.has_value(), "readIso reads its forms and nothing else",
                QStringLiteral("\"%1\": read %2").arg(t).arg(read));
    if (!read)
        return;
    const IsoParts& e = *expected;
    fuzz::check(date == QDate(e.year, e.month, e.day) &&
                    time == QTime(e.hour, e.minute, e.second, e.ms),
                "readIso reads the digits written", t);
}

// A date read is the same date written in every form and read again.
void checkDate(const QDate& d, const QString& from) {
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return;
    const QString context = QStringLiteral("\"%1\" read as %2").arg(from, d.toString(Qt::ISODate));
    fuzz::check(db::parseDate(db::isoDate(d)) == d, "parseDate(isoDate)", context);
    fuzz::check(db::parseDate(db::mdy(d)) == d, "parseDate(mdy)", context);
    fuzz::check(db::toIso(db::mdy(d)) == db::isoDate(d), "toIso(mdy) is isoDate", context);
    const platform::report::FieldFormat mdy(QStringLiteral("mm/dd/yyyy"));
    fuzz::check(mdy.apply(QVariant(db::isoDate(d))) == db::mdy(d), "the report's mm/dd/yyyy is mdy",
                context);
}

void checkMoment(const QDateTime& moment, const QString& from) {
    if (!moment.isValid() || moment.date().year() < 1000 || moment.date().year() > 9999)
        return;
    const QTime t = moment.time();
    // The database's moments keep whole seconds.
    const QDateTime whole(moment.date(), QTime(t.hour(), t.minute(), t.second()));
    const QString context =
        QStringLiteral("\"%1\" read as %2").arg(from, moment.toString(Qt::ISODateWithMs));
    fuzz::check(db::parseDateTime(db::isoDateTime(whole)) == whole, "parseDateTime(isoDateTime)",
                context);
    fuzz::check(db::parseDateTime(db::mdyTime(whole)) == whole, "parseDateTime(mdyTime)", context);
    fuzz::check(db::toIso(db::mdyTime(whole)) == db::isoDateTime(whole),
                "toIso(mdyTime) is isoDateTime", context);
    fuzz::check(db::parseDate(db::isoDateTime(whole)) == whole.date(),
                "parseDate of a moment is its day", context);
    const platform::report::FieldFormat format(QStringLiteral("mm/dd/yyyy hh:nn:ss"));
    fuzz::check(format.apply(QVariant(db::isoDateTime(whole))) == db::mdyTime(whole),
                "the report's mm/dd/yyyy hh:nn:ss is mdyTime", context);
}

void judgeInput(const uint8_t* data, size_t size) {
    const QString t = fuzz::text(data, size);
    const QStringList parts = fuzz::lines(t, 2);
    const QString read = parts.value(0);

    checkIso(read);
    checkIso(read.trimmed());

    const QDate date = db::parseDate(QVariant(read));
    checkDate(date, read);
    const QDateTime moment = db::parseDateTime(QVariant(read));
    checkMoment(moment, read);
    if (moment.isValid())
        fuzz::check(!date.isValid() || date == moment.date(),
                    "parseDate and parseDateTime read the same day", read);
    // Text that is no date stays as it is on its way to the database.
    const QString iso = db::toIso(read);
    fuzz::check(iso == read || db::parseDateTime(iso).isValid(),
                "toIso gives a date or the text unchanged", read);

    // Any date pattern on any value: written or left as it is.
    const platform::report::FieldFormat format(parts.value(1).left(200));
    (void)format.apply(QVariant(read));
    if (moment.isValid())
        (void)format.apply(QVariant(moment));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::run(data, size, judgeInput);
}
