#pragma once

#include <QString>

// SQL pieces the data components share. They hold no values: every value is bound.
namespace suite::sql {

// "LASTNAME, FIRSTNAME M." of a row of Patient_Data.tbMaster or Build_File.tbcodoctor under the
// alias `a`; empty when the row is missing.
inline QString personName(const QString& a) {
    return QStringLiteral("CASE WHEN %1.LastName IS NULL AND %1.FirstName IS NULL THEN '' ELSE "
                          "coalesce(%1.LastName, '') || ', ' || coalesce(%1.FirstName, '') || "
                          "CASE WHEN coalesce(%1.MiddleName, '') = '' THEN '' ELSE ' ' || "
                          "substr(%1.MiddleName, 1, 1) || '.' END END")
        .arg(a);
}

// ISO text cut with substr, the same on every engine: "yyyy-MM-dd hh:mm:ss", a date alone read
// as midnight; NULL and text that is no ISO date give NULL.
inline QString isoCut(const QString& column, const QString& pieces) {
    return QStringLiteral("CASE WHEN %1 LIKE '____-__-__%' THEN %2 END")
        .arg(column, pieces.arg(column));
}

// An ISO moment as the program shows it, "mm/dd/yyyy hh:mm:ss".
inline QString mdyTime(const QString& column) {
    return isoCut(column, QStringLiteral("substr(%1, 6, 2) || '/' || substr(%1, 9, 2) || '/' || "
                                         "substr(%1, 1, 4) || substr(%1 || ' 00:00:00', 11, 9)"));
}

// An ISO moment as "mm/dd/yyyy hh:mm", for narrow list columns.
inline QString mdyMinutes(const QString& column) {
    return isoCut(column, QStringLiteral("substr(%1, 6, 2) || '/' || substr(%1, 9, 2) || '/' || "
                                         "substr(%1, 1, 4) || substr(%1 || ' 00:00:00', 11, 6)"));
}

// An ISO date as "mm/dd/yyyy".
inline QString mdy(const QString& column) {
    return isoCut(column, QStringLiteral("substr(%1, 6, 2) || '/' || substr(%1, 9, 2) || '/' || "
                                         "substr(%1, 1, 4)"));
}

} // namespace suite::sql
