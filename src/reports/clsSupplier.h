#pragma once

#include <QString>
#include <memory>

class clsTerms;

namespace db {
class Connection;
}

// One supplier of Inventory.tbInvSupplier. The senior-citizen report finds the supplier typed
// through SearchSupplier; the record can also store itself and carries its payment terms.
class clsSupplier {
public:
    clsSupplier();
    ~clsSupplier();

    QString PDEANumber;    // column PDEANum, read and stored only while switch "80" is on
    QString LPermitNumber; // held in memory only
    QString Remarks;       // held in memory only
    double DTDay = 0;      // held in memory only
    QString DOHSupplierCode;
    QString ContactPerson;
    bool VATSupplier = false; // column isVAT
    bool FreeGoods = false;
    QString TelNum;
    QString Status; // "I" inactive
    QString Address3;
    QString Address2;
    QString Address1;
    QString SupplierType;
    QString SupplierName; // stored as given
    QString SupplierID;   // numeric text
    QString TIN;
    double SSL = 0;
    double DT = 0; // column POMonthsToDeliver

    // The connection Update stores on and the terms record is given.
    void setActiveConnection(db::Connection* connection) { connection_ = connection; }

    // Finds a supplier through the code lookup (a single match without showing it) and loads
    // it. False, the record unchanged, when nothing was chosen.
    bool SearchSupplier(const QString& text);
    // Loads the supplier of that id (the id already loaded: nothing is read; a blank id empties
    // the record). False, with the record emptied, when there is none. Reads on the session's
    // connection; a failure reaches the caller.
    bool LoadSupplier(const QString& supplierId);
    // Stores the record: a new id (the largest plus one, taken inside the write lock, and put
    // into SupplierID) when its id is not in the table, else the row of its id. Needs the terms
    // record (read Terms once, or set it) and the connection. True once stored; any failure
    // (a failing statement, no connection, no terms record) reaches the caller as its AppError.
    bool Update();

    // The supplier's payment terms, loaded on first use; setTerms attaches a given record.
    clsTerms& Terms();
    void setTerms(std::shared_ptr<clsTerms> terms) { terms_ = std::move(terms); }

private:
    void reset();

    qint16 termsId_ = 0;
    std::shared_ptr<clsTerms> terms_;
    db::Connection* connection_ = nullptr;
};
