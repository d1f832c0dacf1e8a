/*
 * Reads reference data from the test database into plain values that report tests compare against.
 * It covers admissions with their station and patient names, active unit-dose orders and discharge
 * notices for patients still in hospital, and the pharmacy's items at location 20. Each reader
 * runs its query and copies the rows out, and byKey maps column 0 to column 1. The map admissions
 * returns is the input activeUnitDoseOrders and noticesOfAdmitted filter by.
 */
#include "ListedRows.h"

#include "platform/db/Recordset.h"

namespace reportstest {
namespace {

// Parses the first ten characters as an ISO date. Text that does not parse gives an invalid QDate.
QDate dayOf(const QVariant& value) {
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}

// The rows of a query, kept beyond the recordset.
QVector<QVector<QVariant>> rowsOf(support::TestDataFolder& folder, const QString& sql) {
    return folder.query(sql).rows();
}

// QHash::insert replaces an existing key, so a repeated key keeps its last row's value.
QHash<QString, QString> byKey(support::TestDataFolder& folder, const QString& sql) {
    QHash<QString, QString> values;
    for (const auto& r : rowsOf(folder, sql))
        values.insert(r.at(0).toString(), r.at(1).toString());
    return values;
}

} // namespace

QHash<QString, Admission> admissions(support::TestDataFolder& folder) {
    const QHash<QString, QString> stations =
        byKey(folder, QStringLiteral("SELECT StationID, Station FROM Build_File.tbCoStation"));
    QHash<QString, QStringList> names;
    for (const auto& r : rowsOf(folder, QStringLiteral("SELECT HospNum, LastName, FirstName, "
                                                       "MiddleName FROM Patient_Data.tbMaster")))
        names.insert(r.at(0).toString(),
                     {r.at(1).toString(), r.at(2).toString(), r.at(3).toString()});
    QHash<QString, Admission> all;
    for (const auto& r :
         rowsOf(folder, QStringLiteral("SELECT IDNum, HospNum, StationID, RoomID, DischargeDate "
                                       "FROM Patient_Data.tbPatient"))) {
        Admission a;
        a.id = r.at(0).toString();
        const QString code = r.at(2).toString();
        // An empty station name falls back to the code. An empty code gives "(NO STATION)".
        a.station = stations.value(code).isEmpty() ? code : stations.value(code);
        if (a.station.isEmpty())
            a.station = QStringLiteral("(NO STATION)");
        a.room = r.at(3).toString();
        // A missing master row yields three empty strings, giving the name ", ". A middle name
        // adds its initial, for example "DIZON, PAZ" with middle name "CRUZ" becomes "DIZON, PAZ
        // C.".
        const QStringList name = names.value(r.at(1).toString(), {{}, {}, {}});
        a.name = name.at(0) + QStringLiteral(", ") + name.at(1);
        if (!name.at(2).isEmpty())
            a.name += QStringLiteral(" ") + name.at(2).left(1) + QStringLiteral(".");
        // A patient counts as in hospital only while DischargeDate is null.
        a.inHospital = r.at(4).isNull();
        all.insert(a.id, a);
    }
    return all;
}

QList<UnitDoseOrder> activeUnitDoseOrders(support::TestDataFolder& folder,
                                          const QHash<QString, Admission>& admitted) {
    QList<UnitDoseOrder> orders;
    for (const auto& r :
         rowsOf(folder, QStringLiteral("SELECT IdNum, ItemID, Quantity, RecordStatus "
                                       "FROM Station.tbNurseUnitDose"))) {
        const QString patient = r.at(0).toString();
        // Keeps only orders with status "A" whose patient is in hospital. A patient missing from
        // admitted gets a default-constructed Admission.
        if (r.at(3).toString() == QLatin1String("A") && admitted.value(patient).inHospital)
            orders.append({patient, r.at(1).toString(), r.at(2).toDouble()});
    }
    return orders;
}

QList<Notice> noticesOfAdmitted(support::TestDataFolder& folder,
                                const QHash<QString, Admission>& admitted) {
    QHash<QString, int> pending;
    // Counts each patient's pharmacy ("PH") communications with status "P".
    for (const auto& r : rowsOf(folder, QStringLiteral("SELECT IdNum, RevenueID, RecordStatus FROM "
                                                       "Station.tbnursecommunicationfile")))
        if (r.at(1).toString() == QLatin1String("PH") && r.at(2).toString() == QLatin1String("P"))
            ++pending[r.at(0).toString()];
    QList<Notice> notices;
    for (const auto& r : rowsOf(
             folder, QStringLiteral("SELECT IDNum, NoticeDate FROM Station.tbDischargeNotice"))) {
        const QString patient = r.at(0).toString();
        if (admitted.value(patient).inHospital)
            notices.append({patient, dayOf(r.at(1)), pending.value(patient)});
    }
    return notices;
}

QList<PharmacyItem> pharmacyItems(support::TestDataFolder& folder) {
    const QHash<QString, QString> suppliers = byKey(
        folder, QStringLiteral("SELECT SupplierID, SupplierName FROM Inventory.tbInvSupplier"));
    QHash<QString, QStringList> masters; // item -> status, supplier
    for (const auto& r : rowsOf(folder, QStringLiteral("SELECT ItemID, ItemStatus, SupplierID FROM "
                                                       "Inventory.tbInvMaster")))
        masters.insert(r.at(0).toString(), {r.at(1).toString(), r.at(2).toString()});
    QList<PharmacyItem> items;
    for (const auto& r :
         rowsOf(folder, QStringLiteral("SELECT ItemID, LocationID, StockOnHand, CriticalLevel, "
                                       "ReorderQuantity, ItemStatus FROM Inventory.tbinvent"))) {
        // Only rows at location 20 are listed.
        if (r.at(1).toString() != QLatin1String("20"))
            continue;
        PharmacyItem item;
        item.id = r.at(0).toString();
        const auto master = masters.constFind(item.id);
        item.supplierId = master == masters.constEnd() ? QString() : master->at(1);
        item.supplier = suppliers.value(item.supplierId);
        if (item.supplier.isEmpty())
            item.supplier = QStringLiteral("NO SUPPLIER");
        item.stock = r.at(2).toDouble();
        item.critical = r.at(3).toDouble();
        item.reorder = r.at(4).toDouble();
        // '1' marks an inactive item; '0' an item the location carries.
        item.active = master != masters.constEnd() && master->at(0) != QLatin1String("1") &&
                      r.at(5).toString() == QLatin1String("0");
        items.append(item);
    }
    return items;
}

} // namespace reportstest
