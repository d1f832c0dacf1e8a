/*
 * Converts dates between the database's ISO text and the program's "MM/dd/yyyy" forms, in both
 * directions. Reading goes in three steps: a value that already holds a QDate or QDateTime is used
 * as it is; text is first tried with readIso, which checks the fixed-width ISO forms character by
 * character; only then is it tried against a list of Qt formats. Any year before 1 is refused.
 * parseDate and parseDateTime call each other only across the 10-character boundary, so neither
 * loops back into the other.
 */
#include "platform/db/Dates.h"

namespace db {

QString isoDate(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString isoDateTime(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString mdy(const QDate& date) {
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

QString mdyTime(const QDateTime& moment) {
    return moment.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
}

namespace {
// The number the digits at [at, at + count) of the text make; -1 where one is no digit.
int digits(QStringView t, qsizetype at, qsizetype count) {
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}
} // namespace

bool readIso(QStringView t, QDate& date, QTime& time) {
    const qsizetype size = t.size();
    // The length picks the form: 10 is a date alone, 16 adds hh:mm, 19 adds :ss, and 23 adds .zzz.
    // The checks on t[4] and t[7] are in range because every accepted length is at least 10.
    if ((size != 10 && size != 16 && size != 19 && size != 23) || t[4] != u'-' || t[7] != u'-')
        return false;
    const int year = digits(t, 0, 4), month = digits(t, 5, 2), day = digits(t, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return false;
    int hour = 0, minute = 0, second = 0, ms = 0;
    if (size > 10) {
        // A "T" between date and time is accepted only in the 19-character form; the 16- and
        // 23-character forms need a space there.
        const bool t19 = size == 19 && t[10] == u'T';
        if ((t[10] != u' ' && !t19) || t[13] != u':')
            return false;
        hour = digits(t, 11, 2);
        minute = digits(t, 14, 2);
        if (size >= 19) {
            if (t[16] != u':')
                return false;
            second = digits(t, 17, 2);
        }
        if (size == 23) {
            if (t[19] != u'.')
                return false;
            ms = digits(t, 20, 3);
        }
        if (hour < 0 || minute < 0 || second < 0 || ms < 0)
            return false;
    }
    // The digits alone let through values such as month 13, day 31 in a 30-day month, or hour 24;
    // QDate and QTime refuse them. On failure `date` and `time` are left untouched.
    const QDate d(year, month, day);
    const QTime moment(hour, minute, second, ms);
    if (!d.isValid() || !moment.isValid())
        return false;
    date = d;
    time = moment;
    return true;
}

QDateTime parseDateTime(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString t = value.toString().trimmed();
    // The database's own form first: read straight, not tried against every form.
    QDate date;
    QTime time;
    if (readIso(t, date, time))
        return QDateTime(date, time);
    static const char* formats[] = {
        "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm",
        "MM/dd/yyyy hh:mm:ss", "M/d/yyyy h:mm:ss",        "MM/dd/yyyy hh:mm",    "M/d/yyyy h:mm"};
    // Qt reads a sign before a year ("-9999"): a year before the first is no date of ours.
    for (const char* f : formats) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid() && d.date().year() >= 1)
            return d;
    }
    // Longer text that no format read is not cut down to its date. parseDate calls back into
    // parseDateTime only for text over 10 characters, so the two never recurse into each other.
    if (t.size() > 10)
        return {};
    const QDate d = parseDate(t);
    return d.isValid() ? d.startOfDay() : QDateTime();
}

QDate parseDate(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString t = value.toString().trimmed();
    QDate date;
    QTime time;
    if (readIso(t, date, time))
        return date;
    static const char* formats[] = {"yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy"};
    for (const char* f : formats) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid() && d.year() >= 1)
            return d;
    }
    if (t.size() > 10) {
        const QDateTime dt = parseDateTime(t);
        if (dt.isValid())
            return dt.date();
    }
    return {};
}

QString toIso(const QString& programText) {
    const QString t = programText.trimmed();
    // A date written alone is at most 10 characters ("MM/dd/yyyy"), so longer text is read as a
    // moment. Unreadable input comes back untrimmed, exactly as it was given.
    if (t.size() <= 10) {
        const QDate d = parseDate(t);
        return d.isValid() ? isoDate(d) : programText;
    }
    const QDateTime dt = parseDateTime(t);
    return dt.isValid() ? isoDateTime(dt) : programText;
}

} // namespace db
