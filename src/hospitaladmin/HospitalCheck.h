#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace hospitaldb {

// One thing the check of a hospital found, as it may be shown.
struct CheckFinding {
    enum class Kind {
        Sound,          // as it should be
        Fault,          // damaged, or a posting not whole
        EarlierVersion, // made by an earlier version: the program brings it up when it opens it
        NotChecked,     // the log-in that runs the check may not read it (a workstation's)
        ServerSetup,    // the server lets a workstation do more than the hospital gives it: for
                        // the server's superuser to mend as docs/DATABASE.md's setup says
    };
    Kind kind = Kind::Sound;
    QString text;
};

struct CheckReport {
    QList<CheckFinding> findings;
    // How many findings are of that kind.
    int faults(CheckFinding::Kind kind) const;
    // Whether nothing but sound findings were made.
    bool sound() const;
};

// The first few of what a check found, to look at first ("a; b; c; d; e; and 3 more").
QString firstFewFound(QStringList items);

// Checks the hospital that the connection opens, on either engine: the engine's own integrity
// check of every database; the version of every database's schema; and that every posting is
// whole: the lines of a station request's posting stand under the number its request was issued
// under and no request is posted twice, every print line belongs to a posted slip or an
// assessment, and every number series is past the numbers it has given. Reads only.
CheckReport checkHospital(db::Connection& connection);

// Judges the hospital's settings file (hospital.ini) as the check judges a database, adding what
// it found to `report`: a fault, naming the file, when the log-on cannot use it (missing, no
// cipher key or seed, a key not of the form a hospital's is made in, a key or seed changed since
// pharmacy-db wrote it), or when the key and seed do not fit every password of the password table
// (each was enciphered with a seed, which leads it, and deciphers into what the log-on types):
// another hospital's file when they fit none, a damaged one when they fit some, the employees
// they do not fit named. `passwords` (may be null) opens the hospital whose password table is
// read; the owner's connection, since no workstation reads passwords (a log-in that may not
// read them leaves that NotChecked).
void checkHospitalSettings(const QString& file, db::Connection* passwords, CheckReport& report);

// Why the settings file `file` does not fit the hospital the connection opens, before a password
// enciphered with its key is written there, as it may be shown (empty: it fits): a file the
// log-on cannot use, or one whose key and seed do not fit every password already there (as
// checkHospitalSettings judges them). The rows a new password replaces (`replacedId`, of
// `replacedDepartment` when given) count only when no other employee has a password. Throws
// AppError when the password table cannot be read.
QString settingsMisfit(const QString& file, db::Connection& connection,
                       const QString& replacedId = {}, const QString& replacedDepartment = {});

} // namespace hospitaldb
