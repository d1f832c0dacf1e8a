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

QDateTime parseDateTime(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    const QString t = value.toString().trimmed();
    static const char* formats[] = {
        "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd hh:mm",
        "MM/dd/yyyy hh:mm:ss", "M/d/yyyy h:mm:ss",        "MM/dd/yyyy hh:mm",    "M/d/yyyy h:mm"};
    for (const char* f : formats) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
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
    static const char* formats[] = {"yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy"};
    for (const char* f : formats) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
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
    if (t.size() <= 10) {
        const QDate d = parseDate(t);
        return d.isValid() ? isoDate(d) : programText;
    }
    const QDateTime dt = parseDateTime(t);
    return dt.isValid() ? isoDateTime(dt) : programText;
}

} // namespace db
