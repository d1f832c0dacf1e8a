#include "suite/PreviousOutPatientListComponent.h"

#include "platform/db/Connection.h"
#include "suite/ComponentValues.h"
#include "suite/PickListDialog.h"

#include <QHash>

#include <algorithm>
#include <numeric>

namespace suite {

namespace {

// One patient of the master file, with the name the list shows and sorts by.
struct Patient {
    QString hospNum;
    QString lastName;
    QString firstName;
    QString name;
    bool lastNull = true;
};

// The name as the suite writes it: "Last, First M."; empty when both names are missing.
QString personName(const QVariant& last, const QVariant& first, const QVariant& middle) {
    if (last.isNull() && first.isNull())
        return {};
    QString name = last.toString() + QStringLiteral(", ") + first.toString();
    const QString m = middle.toString();
    if (!m.isEmpty())
        name += QLatin1Char(' ') + m.left(1) + QLatin1Char('.');
    return name;
}

} // namespace

// The two tables are read unsorted and ordered here: one sort of a hundred thousand patients in
// memory is several times faster than the database's sort of the union of visits and patients.
QString PreviousOutPatientListComponent::ShowList(const QVariant& searchText) {
    MasterOrRegistered = false;
    db::Connection& c = connection();

    const db::Recordset masters =
        c.open(QStringLiteral("SELECT HospNum, LastName, FirstName, MiddleName "
                              "FROM Patient_Data.tbMaster"));
    QVector<Patient> patients;
    patients.reserve(masters.rows().size());
    QHash<QString, int> byHospNum;
    byHospNum.reserve(masters.rows().size());
    for (const QVector<QVariant>& r : masters.rows()) {
        Patient p{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(),
                  personName(r.at(1), r.at(2), r.at(3)), r.at(1).isNull()};
        byHospNum.insert(p.hospNum, int(patients.size()));
        patients.append(std::move(p));
    }

    // Each patient's visits, latest first; visits of a number missing from the master file sort
    // before every patient, by their number.
    struct Visit {
        QString code;
        QString hospNum;
        QString date;
    };
    const db::Recordset visitRows = c.open(QStringLiteral("SELECT IDNum, HospNum, AdmDate "
                                                          "FROM Patient_Data.tbOutPatient"));
    QVector<QVector<Visit>> visitsOf(patients.size());
    QVector<Visit> orphans;
    for (const QVector<QVariant>& r : visitRows.rows()) {
        Visit v{r.at(0).toString(), r.at(1).toString(), r.at(2).toString().left(10)};
        const auto found = byHospNum.constFind(v.hospNum);
        (found == byHospNum.cend() ? orphans : visitsOf[*found]).append(std::move(v));
    }
    const auto latestFirst = [](const Visit& a, const Visit& b) {
        return a.date != b.date ? a.date > b.date : a.code < b.code;
    };
    std::sort(orphans.begin(), orphans.end(), [&](const Visit& a, const Visit& b) {
        return a.hospNum != b.hospNum ? a.hospNum < b.hospNum : latestFirst(a, b);
    });

    QVector<int> order(patients.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const Patient& x = patients.at(a);
        const Patient& y = patients.at(b);
        if (x.lastNull != y.lastNull)
            return x.lastNull;
        if (x.lastName != y.lastName)
            return x.lastName < y.lastName;
        if (x.firstName != y.firstName)
            return x.firstName < y.firstName;
        return x.hospNum < y.hospNum;
    });

    PickList list;
    list.title = QStringLiteral("Previous Out-Patients");
    list.headers = {QStringLiteral("Number"), QStringLiteral("Patient Name"),
                    QStringLiteral("Hospital No."), QStringLiteral("Visit Date"),
                    QStringLiteral("Record")};
    list.widths = {80, 240, 90, 80, 80};
    list.searchColumns = {1, 2};
    list.searchText = searchText.toString();
    list.rows.reserve(patients.size() + visitRows.rows().size());
    // What a pick gives back: the number, and whether it is a master-file patient.
    QStringList codes;
    codes.reserve(list.rows.capacity());
    QVector<bool> fromMaster;
    fromMaster.reserve(list.rows.capacity());
    const QString visitText = QStringLiteral("Visit");
    const QString masterText = QStringLiteral("Master file");
    // Visits share few dates: each is written once.
    QHash<QString, QString> shownDates;
    const auto addVisit = [&](const Visit& v, const QString& name) {
        auto shown = shownDates.find(v.date);
        if (shown == shownDates.end())
            shown = shownDates.insert(v.date, mdyFromIso(v.date));
        list.rows.append({{v.code, name, v.hospNum, *shown, visitText}});
        codes.append(v.code);
        fromMaster.append(false);
    };
    for (const Visit& v : std::as_const(orphans))
        addVisit(v, QString());
    for (int i : std::as_const(order)) {
        const Patient& p = patients.at(i);
        QVector<Visit>& visits = visitsOf[i];
        std::sort(visits.begin(), visits.end(), latestFirst);
        for (const Visit& v : std::as_const(visits))
            addVisit(v, p.name);
        list.rows.append({{p.hospNum, p.name, p.hospNum, QString(), masterText}});
        codes.append(p.hospNum);
        fromMaster.append(true);
    }

    const int picked = PickListDialog::pickRow(std::move(list));
    if (picked < 0)
        return {};
    MasterOrRegistered = fromMaster.at(picked);
    return codes.at(picked);
}

} // namespace suite
