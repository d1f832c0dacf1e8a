#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// The database keeps dates as ISO text ("yyyy-MM-dd hh:mm:ss", dates alone "yyyy-MM-dd") so that
// they sort and compare; the program shows and passes "mm/dd/yyyy" and "mm/dd/yyyy hh:mm:ss".
QString isoDate(const QDate& date);
QString isoDateTime(const QDateTime& moment);
QString mdy(const QDate& date);           // "MM/dd/yyyy"
QString mdyTime(const QDateTime& moment); // "MM/dd/yyyy hh:mm:ss"

// Reads a date or moment written either way (ISO or "mm/dd/yyyy[ hh:mm:ss]"); invalid when it
// is neither.
QDateTime parseDateTime(const QVariant& value);
QDate parseDate(const QVariant& value);

// The ISO forms the database writes ("yyyy-MM-dd", "yyyy-MM-dd hh:mm", "yyyy-MM-dd hh:mm:ss",
// "yyyy-MM-dd hh:mm:ss.zzz", "yyyy-MM-ddThh:mm:ss") read straight from their digits, without
// the time zone: false for any other text or a date or time that does not exist (a date alone
// gives midnight).
bool readIso(QStringView text, QDate& date, QTime& time);

// A program-format date or moment converted for the database; an unreadable text stays as it is.
QString toIso(const QString& programText);

} // namespace db
