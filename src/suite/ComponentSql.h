#pragma once

#include <QString>

// SQL pieces the data components share. They hold no values: every value is bound.
namespace suite::sql {

// "LASTNAME, FIRSTNAME M." of a row of Patient_Data.tbMaster or Build_File.tbcodoctor under the
// alias `a`; empty when the row is missing.
inline QString personName(const QString& a) {
    return QStringLiteral("CASE WHEN %1.LastName IS NULL AND %1.FirstName IS NULL THEN '' ELSE "
                          "ifnull(%1.LastName, '') || ', ' || ifnull(%1.FirstName, '') || "
                          "CASE WHEN ifnull(%1.MiddleName, '') = '' THEN '' ELSE ' ' || "
                          "substr(%1.MiddleName, 1, 1) || '.' END END")
        .arg(a);
}

// An ISO moment as the program shows it, "mm/dd/yyyy hh:mm:ss" (NULL stays NULL).
inline QString mdyTime(const QString& column) {
    return QStringLiteral("strftime('%m/%d/%Y %H:%M:%S', %1)").arg(column);
}

// An ISO moment as "mm/dd/yyyy hh:mm", for narrow list columns.
inline QString mdyMinutes(const QString& column) {
    return QStringLiteral("strftime('%m/%d/%Y %H:%M', %1)").arg(column);
}

// An ISO date as "mm/dd/yyyy".
inline QString mdy(const QString& column) {
    return QStringLiteral("strftime('%m/%d/%Y', %1)").arg(column);
}

} // namespace suite::sql
