/*
 * Generates the demo's nurse requests to the pharmacy and its unit-dose orders. makeRequests
 * writes history batches, issued (I) or returned (R), then pending (P) ones; each batch shares one
 * patient, station, time, nurse and doctor over one to five lines. The out-patient walk-through
 * lines from walkThroughRequest come last, so they take the highest request numbers. Only after
 * these rows are flushed is stock lowered for one item of each first special-station request.
 * Unit-dose orders for every third admitted patient then follow in a second bulk insert.
 */
#include "hospitaladmin/demo/BaseDemo.h"

#include "hospitaladmin/BulkInsert.h"
#include "platform/db/Connection.h"

#include <cmath>
#include <utility>

namespace hospitaldb::base::demo {
namespace {

// Four of the eleven entries are empty, so a blank remark is the most frequent single pick.
const char* const kRemarks[] = {"",
                                "",
                                "",
                                "",
                                "STAT",
                                "PLS. SEND ASAP",
                                "FOR OR USE",
                                "START NOW",
                                "CONTINUE",
                                "FOR TAKE HOME",
                                "RESTOCK E-CART"};

// The checks run in this order, so an injectable supply gets the injectable amount. Tablets and
// capsules usually get between(1, 30), and get a bulk between(51, 90) when demo.chance(0.05)
// holds.
double quantityFor(DemoContext& demo, const Item& item) {
    if (item.injectable)
        return demo.between(1, 4);
    if (item.supply)
        return demo.between(1, 10);
    if (item.description.contains(QLatin1String("tablet")) ||
        item.description.contains(QLatin1String("capsule")))
        return demo.chance(0.05) ? demo.between(51, 90) : demo.between(1, 30);
    return demo.between(1, 2);
}

// Falls back to any admitted patient when the ward has none. Either way the result refers into
// world.admitted, which notCleared needs.
const Admission& patientOfWard(DemoContext& demo, const World& world, const QString& ward) {
    std::vector<const Admission*> found;
    for (const Admission& a : world.admitted)
        if (a.stationId == ward)
            found.push_back(&a);
    return found.empty() ? demo.pick(world.admitted) : *demo.pick(found);
}

// The pharmacy clears a patient only when nothing of theirs is pending: a pending request of a
// cleared patient goes to the next patient of the ward who is not cleared (chosen without the
// demo's chance, so that the rest of the hospital stays as it is).
const Admission* notCleared(const World& world, const Admission* patient) {
    // patient must point into world.admitted, because its index comes from pointer subtraction.
    // The scan runs in ring order after it: with five patients and at 3 it visits indices 4, 0, 1,
    // 2. It prefers an uncleared patient of the same ward, then the first uncleared one elsewhere,
    // and keeps the cleared patient when all are cleared.
    if (!patient->cleared)
        return patient;
    const size_t count = world.admitted.size();
    const size_t at = size_t(patient - world.admitted.data());
    const Admission* other = nullptr;
    for (size_t k = 1; k < count; ++k) {
        const Admission& next = world.admitted[(at + k) % count];
        if (next.cleared)
            continue;
        if (next.stationId == patient->stationId)
            return &next;
        if (!other)
            other = &next;
    }
    return other ? other : patient;
}

// The request of the README's out-patient: three lines from the emergency room, an item with a
// barcode, a generic and an item without barcode, the last one from another doctor. The items
// are the first ones fit for it, chosen without the demo's chance.
struct WalkThroughLine {
    const Item* item;
    // A generic line names the item's genericId instead of its id and carries no Amount.
    bool generic;
    double quantity;
    const char* dosage;
    int doctor; // index into the doctors
};
// Gives no lines without a walk-through out-patient or with fewer than two doctors, since the
// third line names doctors[1]. Unfit items are skipped before the position test, while n still
// counts every item.
std::vector<WalkThroughLine> walkThroughRequest(const World& world) {
    if (world.walkThroughOutPatient.id.isEmpty() || world.doctors.size() < 2)
        return {};
    const Item* withBarcode = nullptr;
    const Item* withoutBarcode = nullptr;
    const Item* ofGeneric = nullptr;
    for (size_t n = 0; n < world.items.size(); ++n) {
        const Item& item = world.items[n];
        if (!item.active || item.regulated || item.supply || item.injectable ||
            item.classification == QLatin1String("OUTM"))
            continue;
        // Every fifteenth item from the fifth on carries no barcode.
        if (n % 15 == 4) {
            // Positions 4, 19, 34 and so on fill the barcode-less slot; when the item at such a
            // position is unfit, a later such position is used.
            if (!withoutBarcode)
                withoutBarcode = &item;
        } else if (!withBarcode) {
            withBarcode = &item;
        } else if (!ofGeneric && item.genericId != withBarcode->genericId) {
            ofGeneric = &item;
        }
    }
    // An empty slot drops the whole walk-through, and the loop over it below then writes nothing.
    if (!withBarcode || !withoutBarcode || !ofGeneric)
        return {};
    return {{withBarcode, false, 9, "TID", 0},
            {ofGeneric, true, 6, "BID", 0},
            {withoutBarcode, false, 1, "OD", 1}};
}

} // namespace

void makeRequests(db::Connection& c, DemoContext& demo, World& world) {
    if (world.admitted.empty() || world.items.empty())
        return;
    // OUTM items are never requested. An inactive item joins only when its demo.chance(0.4) draw
    // holds.
    std::vector<const Item*> requestable;
    for (const Item& item : world.items)
        if (item.classification != QLatin1String("OUTM") && (item.active || demo.chance(0.4)))
            requestable.push_back(&item);

    BulkInsert rows(
        c, QStringLiteral("Station.tbnursecommunicationfile"),
        {QStringLiteral("RequestNum"), QStringLiteral("IdNum"), QStringLiteral("HospNum"),
         QStringLiteral("PatientType"), QStringLiteral("ItemID"), QStringLiteral("IsGeneric"),
         QStringLiteral("Quantity"), QStringLiteral("DosageID"), QStringLiteral("DoctorID"),
         QStringLiteral("StationID"), QStringLiteral("RevenueID"), QStringLiteral("RecordStatus"),
         QStringLiteral("RequestDate"), QStringLiteral("UserID"), QStringLiteral("Remarks"),
         QStringLiteral("Amount"), QStringLiteral("ReferenceNum"), QStringLiteral("IssuedDate"),
         QStringLiteral("IssuedBy")});

    // Requests already served or withdrawn, then the pending ones; numbers rise with time.
    const std::vector<WalkThroughLine> walkThrough = walkThroughRequest(world);
    // history and total count lines, not batches. For example, 100 pending gives 25 past and 125
    // in all, and 20 pending gives the floor of 10 and 30 in all.
    const int history = std::max(10, demo.size.pendingRequests / 4);
    const int total = history + demo.size.pendingRequests;
    // After every request the stock card's history served (numbered from 400001 up, at most one
    // a line), so that no history line names a request kept here.
    qint64 requestNum =
        std::max<qint64>(700000, (400000 + demo.size.stockCardLines) / 100000 * 100000 + 100000);
    // As a requestNum example, 450000 stock card lines give 900000, so requests start at 900001,
    // above the last history number 850000. Up to 299999 lines give the floor of 700000.
    int written = 0;
    qsizetype forced = 0;
    static const QStringList kFirstStations = {"OR", "ER", "DR", "ICU", "NIC"};
    // One item of each of those first requests: its stock is left one request above its critical
    // level, so that dispensing that request brings it there.
    std::vector<std::pair<QString, double>> oneRequestAboveCritical;
    for (int batch = 0; written < total; ++batch) {
        const bool past = written < history;
        // Batches 4, 9, 14 and so on belong to out-patients when there are any. They may fall in
        // the history or the pending part and never use a forced station.
        const bool outPatient = !world.outPatients.empty() && batch % 5 == 4;
        const Admission* patient = nullptr;
        QString station;
        bool firstFromStation = false;
        if (outPatient) {
            patient = &demo.pick(world.outPatients);
            station = patient->stationId;
        } else if (!past && forced < kFirstStations.size()) {
            // The first pending requests come from every special station.
            station = kFirstStations.at(forced++);
            firstFromStation = true;
            // DR draws from OBW, OR from SW and ER from MW; ICU and NIC use their own ward.
            patient = &patientOfWard(demo, world,
                                     station == QLatin1String("DR")   ? QStringLiteral("OBW")
                                     : station == QLatin1String("OR") ? QStringLiteral("SW")
                                     : station == QLatin1String("ER") ? QStringLiteral("MW")
                                                                      : station);
        } else {
            // Wards ask for their own patients; the OR and the ER also send requests, and the
            // delivery room for the mothers of the OB ward.
            patient = &demo.pick(world.admitted);
            station = patient->stationId;
            const bool critical =
                station == QLatin1String("ICU") || station == QLatin1String("NIC");
            // ICU and NIC are never redirected. Other stations' requests go, when demo.chance(0.3)
            // holds, to DR (OBW patients only, on a further even chance) or else to OR or ER.
            if (!critical && demo.chance(0.3))
                station = station == QLatin1String("OBW") && demo.chance(0.5)
                              ? QStringLiteral("DR")
                              : demo.pick(QStringList{"OR", "ER"});
        }
        // Past requests may still name cleared patients, and out-patients are never moved.
        if (!past && !outPatient)
            patient = notCleared(world, patient);
        const QDateTime when =
            past ? demo.now.addDays(-demo.between(1, 6)).addSecs(-demo.between(0, 80000))
                 : demo.now.addSecs(-demo.between(120, 30 * 3600));
        const QString nurse = demo.pick(world.nurses);
        const QString doctor =
            outPatient || demo.chance(0.8) ? patient->doctorId : demo.pick(world.doctors);
        const QString status = past
                                   ? (demo.chance(0.85) ? QStringLiteral("I") : QStringLiteral("R"))
                                   : QStringLiteral("P");
        // The cap makes the history end at exactly history lines and the loop end at total. For
        // example, history 25, written 23 and a draw of 5 give 2 lines.
        const int lines = std::min(demo.between(1, 5), (past ? history : total) - written);
        for (int l = 0; l < lines; ++l) {
            const Item& item = *demo.pick(requestable);
            const bool generic = !item.supply && demo.chance(0.08);
            const double quantity = quantityFor(demo, item);
            const bool issued = status == QLatin1String("I");
            // At most one line per first-from-station batch is kept. If no line is active,
            // non-generic and not a supply, that station's stock stays as it is.
            if (firstFromStation && !generic && item.active && !item.supply) {
                oneRequestAboveCritical.emplace_back(item.id, quantity);
                firstFromStation = false;
            }
            // Issued batches share a ReferenceNum built from the batch index, so batch 7 gives
            // 00090007. Each issued line gets an issue time between(300, 5400) seconds after the
            // request.
            rows.add(
                {++requestNum, patient->id, patient->hospNum,
                 outPatient ? QStringLiteral("O") : QStringLiteral("I"),
                 generic ? QString::number(item.genericId) : item.id, generic ? 1 : 0, quantity,
                 item.supply ? QString() : demo.pick(world.dosages), doctor, station,
                 QStringLiteral("PH"), status, iso(when), nurse,
                 QString::fromLatin1(demo.pick(kRemarks)),
                 generic ? QVariant() : QVariant(std::round(quantity * item.priceIn * 100) / 100),
                 issued
                     ? QVariant(QString::number(90000 + batch).rightJustified(8, QLatin1Char('0')))
                     : QVariant(),
                 issued ? QVariant(iso(when.addSecs(demo.between(300, 5400)))) : QVariant(),
                 issued ? QVariant(demo.pick(world.pharmacists)) : QVariant()});
            ++written;
        }
    }
    // The second argument of demo.before drops by 60 seconds per line: 1800, 1740, 1680.
    const Admission& opd = world.walkThroughOutPatient;
    int minute = 0;
    for (const WalkThroughLine& l : walkThrough) {
        rows.add({++requestNum, opd.id, opd.hospNum, QStringLiteral("O"),
                  l.generic ? QString::number(l.item->genericId) : l.item->id, l.generic ? 1 : 0,
                  l.quantity, QString::fromLatin1(l.dosage), world.doctors.at(l.doctor),
                  QStringLiteral("ER"), QStringLiteral("PH"), QStringLiteral("P"),
                  iso(demo.before(0, 1800 - 60 * minute++, kLongestVisit)), world.nurses.value(0),
                  QString(),
                  l.generic ? QVariant()
                            : QVariant(std::round(l.quantity * l.item->priceIn * 100) / 100),
                  QVariant(), QVariant(), QVariant()});
    }
    // Runs after the flush. StockOnHand at location 20 becomes CriticalLevel plus the request's
    // quantity, e.g. 50 + 6 = 56. A repeated item keeps its last update.
    rows.flush();
    for (const auto& [item, quantity] : oneRequestAboveCritical)
        c.execute(QStringLiteral("UPDATE Inventory.tbinvent SET StockOnHand = CriticalLevel + ? "
                                 "WHERE ItemID = ? AND LocationID = '20'"),
                  {quantity, item});

    // Unit-dose orders of a third of the patients; some were already issued today.
    BulkInsert doses(
        c, QStringLiteral("Station.tbNurseUnitDose"),
        {QStringLiteral("IdNum"), QStringLiteral("ItemID"), QStringLiteral("DosageID"),
         QStringLiteral("Quantity"), QStringLiteral("Amount"), QStringLiteral("Remark"),
         QStringLiteral("DoctorID"), QStringLiteral("StationID"), QStringLiteral("StartDate"),
         QStringLiteral("RecordStatus"), QStringLiteral("DateIssued"), QStringLiteral("IssuedBy")});
    // Drawn from requestable, so OUTM items stay out. Unit doses also need active, non-supply,
    // non-regulated tablets or capsules.
    std::vector<const Item*> oral;
    for (const Item* item : requestable)
        if (item->active && !item->supply && !item->regulated &&
            (item->description.contains(QLatin1String("tablet")) ||
             item->description.contains(QLatin1String("capsule"))))
            oral.push_back(item);
    for (size_t i = 0; i < world.admitted.size() && !oral.empty(); i += 3) {
        const Admission& a = world.admitted[i];
        const int count = demo.between(1, 3);
        for (int k = 0; k < count; ++k) {
            const Item& item = *demo.pick(oral);
            const double quantity = demo.between(1, 4);
            // Only the first order of patients at indices 0, 6, 12 and so on is issued today. A
            // third order, when drawn, is discontinued (R).
            const bool issuedToday = i % 6 == 0 && k == 0;
            const bool discontinued = k == 2;
            // DateIssued is today for today's issue, else yesterday for patients admitted before
            // today, else empty. IssuedBy is set only for today's issue.
            doses.add({a.id, item.id, demo.pick(world.dosages), quantity,
                       std::round(quantity * item.priceIn * 100) / 100, QString(), a.doctorId,
                       a.stationId, isoDay(a.admitted.date()),
                       discontinued ? QStringLiteral("R") : QStringLiteral("A"),
                       issuedToday ? QVariant(isoDay(demo.now.date()))
                       : a.admitted.date() < demo.now.date()
                           ? QVariant(isoDay(demo.now.date().addDays(-1)))
                           : QVariant(),
                       issuedToday ? QVariant(demo.pick(world.pharmacists)) : QVariant()});
        }
    }
    doses.flush();
}

} // namespace hospitaldb::base::demo
