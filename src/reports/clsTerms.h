#pragma once

#include <QString>

namespace db {
class Connection;
}

// One set of payment terms of Inventory.tbInvTerms: code, description, number of days, status
// ("I" inactive). A supplier record makes one for its terms; it can also be found through the
// code lookup and stored.
class clsTerms {
public:
    QString Status;
    QString Description;     // column Terms
    qint16 NumberOfDays = 0; // column NoDays

    // The connection of every statement of the record. Without one every statement fails.
    void setActiveConnection(db::Connection* connection) { connection_ = connection; }

    qint16 Code() const { return code_; }
    void setCode(qint16 code) { code_ = code; }

    // Loads the terms of that code, or, when a description is given, of that description. True
    // when the record holds them (the code already loaded, or a code of 0, which empties the
    // record); false, with the record emptied, when there are none. A failure is raised as the
    // application error 9999 from "clsTerms:LoadTerms Method".
    bool LoadTerms(qint16 TermsID, const QString& TermDesc);
    // Finds terms through the code lookup (a single match without showing it) and loads them.
    // False, the record unchanged, when nothing was chosen.
    bool SearchTerms(const QString& text);
    // Stores the record: a new code (the one the database gives the new row, put into Code)
    // when its code is not in the table, else the row of its code. True once stored; a
    // failure raises the record's application error 9999 from "clsTerms:Update Method".
    bool Update();

private:
    void reset();
    db::Connection& connection() const;

    qint16 code_ = 0;
    db::Connection* connection_ = nullptr;
};
