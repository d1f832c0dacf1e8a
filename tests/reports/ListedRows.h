#pragma once

// What the lists of orders, notices and items should show, worked out here from plain reads of
// their tables by the rules the reports state (docs/REPORTS.md, "What each report's figures
// count"): which rows count is decided in this code, never by a statement like the report's own.

#include "support/TestDataFolder.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace reportstest {

struct Admission {
    QString id;
    QString station; // its name, else its code, else "(NO STATION)"
    QString room;
    QString name; // "LASTNAME, FIRSTNAME M."
    bool inHospital = false;
};
// Every admission, by its number.
QHash<QString, Admission> admissions(support::TestDataFolder& folder);

struct UnitDoseOrder {
    QString patient;
    QString item;
    double quantity = 0;
};
// The orders still active ('A') of the patients still in the hospital.
QList<UnitDoseOrder> activeUnitDoseOrders(support::TestDataFolder& folder,
                                          const QHash<QString, Admission>& admitted);

struct Notice {
    QString patient;
    QDate day;
    int pendingRequests = 0; // the patient's requests to the pharmacy still pending
};
// The discharge notices of the patients still in the hospital.
QList<Notice> noticesOfAdmitted(support::TestDataFolder& folder,
                                const QHash<QString, Admission>& admitted);

struct PharmacyItem {
    QString id;
    QString supplierId;
    QString supplier; // its name, or "NO SUPPLIER"
    double stock = 0;
    double critical = 0;
    double reorder = 0;
    bool active = false; // the item is not inactive and the pharmacy carries it
    bool atCriticalLevel() const { return active && stock <= critical; }
};
// Every item the pharmacy ("20") has a stock row for.
QList<PharmacyItem> pharmacyItems(support::TestDataFolder& folder);

} // namespace reportstest
