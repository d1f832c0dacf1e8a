/*
 * Writes the pharmacy stock card: charge-slip lines of discharged, admitted and out-patient
 * encounters, occasional credit-memo returns, and a closing block of today's charges. It then
 * inserts the number series that continue after them. makeStockCard first plans each slip as only
 * a time and an encounter, sorts the slips, and creates their lines while writing, so slip numbers
 * rise with time. Each encounter's LastCharge holds its latest charged line, which a later slip of
 * that encounter may return instead of charging. Lines that came from requests take numbers from
 * 400001 up, below those makeRequests uses.
 */
#include "hospitaladmin/demo/BaseDemo.h"

#include "hospitaladmin/BulkInsert.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace hospitaldb::base::demo {
namespace {

// Rounds half away from zero to cents: 12.375 becomes 1237.5, rounds to 1238, and gives 12.38.
double cardMoney(double value) {
    return std::round(value * 100.0) / 100.0;
}

struct Encounter {
    const Admission* patient;
    // True only for out-patient visits. It selects room OPD, patient type O, the 0.92 price and
    // account P0001.
    bool outPatient;
};

struct Slip {
    qint64 msecs;
    // Index into the encounters vector and into the matching LastCharge.
    int encounter;
};

struct LastCharge {
    // Slip number of that charge, reused by its credit memo line.
    QString refNum;
    // -1 means there is nothing to return: either no charge yet, or the last one was already
    // returned.
    int item = -1;
    double quantity = 0;
};

// Padded to eight digits, so the first slip is 00100000.
constexpr qint64 kFirstChargeSlip = 100000;
constexpr int kFirstCreditMemo = 4100;
const char* const kHosts[] = {"PHARMA-01", "PHARMA-02", "PHARMA-03"};
// Today's visits may fill the recent list up to one below this, leaving room for the late visit.
constexpr int kRecentSlips = 6;
constexpr int kRecentLines = 3;

// Who gets today's charges: the demo's open admission 2500004, today's first visits and the
// first visit of yesterday whose late charges billing allows.
std::vector<std::pair<const Admission*, bool>> recentPatients(const DemoContext& demo,
                                                              const World& world) {
    // Every admission with that id comes first, as an in-patient. Among out-patients, the first
    // visit of yesterday becomes late, and further visits of yesterday are skipped. Today's visits
    // are added while fewer than five entries are held. The late visit goes last, so with one such
    // admission the list holds at most six.
    std::vector<std::pair<const Admission*, bool>> patients;
    for (const Admission& a : world.admitted)
        if (a.id == QLatin1String("2500004"))
            patients.push_back({&a, false});
    const Admission* late = nullptr;
    for (const Admission& a : world.outPatients) {
        // Yesterday's visits are the ones whose late charges billing allows.
        if (!late && a.admitted.date() == demo.now.date().addDays(-1))
            late = &a;
        else if (a.admitted.date() == demo.now.date() && patients.size() < kRecentSlips - 1)
            patients.push_back({&a, true});
    }
    if (late)
        patients.push_back({late, true});
    return patients;
}

// When a recent charge was posted: for the admission, shortly before now; for a visit, half an
// hour after it, on its day and not after now.
QDateTime recentCharge(const DemoContext& demo, const Admission& a, bool outPatient) {
    // For a visit at 08:15 today with now at 08:20, the code computes min(08:45, 08:10) = 08:10,
    // which max lifts back to the arrival at 08:15.
    if (!outPatient)
        return demo.before(0, 600, 600);
    const QDateTime latest = a.admitted.date() == demo.now.date()
                                 ? demo.now.addSecs(-600)
                                 : QDateTime(a.admitted.date(), QTime(23, 59, 59));
    return std::max(a.admitted, std::min(a.admitted.addSecs(1800), latest));
}

// The doctor a line of the item names: the patient's own, unless the item is regulated and he has
// no S2 number; then a doctor who has one prescribed it, as the program refuses it otherwise.
QVariant prescriber(const Item& item, const Admission& patient, const World& world) {
    // Keeps the patient's doctor when the item is not regulated, when that doctor is licensed, or
    // when no licensed doctor exists. Otherwise the last two characters of the patient id choose
    // one: 37 with four doctors gives index 1, and a non-numeric tail gives 0.
    if (!item.regulated || world.licensedDoctors.contains(patient.doctorId) ||
        world.licensedDoctors.isEmpty())
        return patient.doctorId;
    return world.licensedDoctors.at(patient.id.right(2).toInt() % world.licensedDoctors.size());
}

} // namespace

// The posted history: charge slips of past and present patients and out-patient visits, with a
// few returns, in time order under rising slip numbers; then the number series continue after
// the last numbers used.
void makeStockCard(db::Connection& c, DemoContext& demo, World& world) {
    // The last few lines are today's charges that can still be returned (below).
    const auto recentFor = recentPatients(demo, world);
    // recent is three lines per recent patient, capped at a fifth of all lines. For example, six
    // patients with 50 lines give min(18, 10) = 10.
    const qint64 recent =
        std::min<qint64>(qint64(recentFor.size()) * kRecentLines, demo.size.stockCardLines / 5);
    // History and recent lines add up to stockCardLines when the planned slips suffice.
    const qint64 wanted = demo.size.stockCardLines - recent;
    qint64 nextSlip = kFirstChargeSlip;
    int nextCreditMemo = kFirstCreditMemo;

    // OUTM items are never charged, but inactive items may be.
    std::vector<const Item*> chargeable;
    for (const Item& item : world.items)
        if (item.classification != QLatin1String("OUTM"))
            chargeable.push_back(&item);

    std::vector<Encounter> encounters;
    for (const Admission& a : world.discharged)
        encounters.push_back({&a, false});
    // encounters holds discharged, then admitted, then out-patient encounters; firstCurrent and
    // firstVisit mark where each group starts.
    const size_t firstCurrent = encounters.size();
    for (const Admission& a : world.admitted)
        encounters.push_back({&a, false});
    const size_t firstVisit = encounters.size();
    for (const Admission& a : world.outPatients)
        encounters.push_back({&a, true});

    // Without wanted lines, encounters or chargeable items, no history is written, but the series
    // rows below are inserted in every case.
    if (wanted > 0 && !encounters.empty() && !chargeable.empty()) {
        // Slips first (time and patient only), sorted by time; lines are made while writing.
        // About three lines a slip; some slips are one-line returns, so plan more than enough.
        const qint64 slipCount = wanted * 2 / 5 + 16;
        std::vector<Slip> slips;
        slips.reserve(size_t(slipCount));
        const qint64 nowMs = demo.now.toMSecsSinceEpoch();
        for (qint64 s = 0; s < slipCount; ++s) {
            const double kind = demo.real(0, 1);
            size_t e;
            // A kind below 0.80 takes a discharged encounter, below 0.95 an admitted one, and
            // otherwise an out-patient visit. An empty group passes its share to the next test,
            // and the last fallback takes any encounter.
            if (kind < 0.80 && firstCurrent > 0)
                e = size_t(demo.between(0, int(firstCurrent) - 1));
            else if (kind < 0.95 && firstVisit > firstCurrent)
                e = firstCurrent + size_t(demo.between(0, int(firstVisit - firstCurrent) - 1));
            else if (encounters.size() > firstVisit)
                e = firstVisit + size_t(demo.between(0, int(encounters.size() - firstVisit) - 1));
            else
                e = size_t(demo.between(0, int(encounters.size()) - 1));
            const Admission& a = *encounters[e].patient;
            const qint64 from = a.admitted.toMSecsSinceEpoch();
            // A slip falls between admission and discharge. An undischarged visit spans at most
            // four hours and never runs past now, while a current admission runs to now. The
            // window is at least 1 ms, and the chosen time is cut to whole seconds.
            const qint64 to = a.discharged.isValid()     ? a.discharged.toMSecsSinceEpoch()
                              : encounters[e].outPatient ? std::min(nowMs, from + 4 * 3600 * 1000LL)
                                                         : nowMs;
            const qint64 at =
                from + qint64(demo.real(0, 1) * double(std::max<qint64>(to - from, 1)));
            slips.push_back({at - at % 1000, int(e)});
        }
        // Sorting before any slip number is assigned makes slip numbers rise with time.
        std::sort(slips.begin(), slips.end(),
                  [](const Slip& a, const Slip& b) { return a.msecs < b.msecs; });

        // A large history is written without its indexes, which are built once at the end.
        std::optional<DeferredIndexes> indexes;
        // Indexes are dropped only for histories of 50000 lines or more, and they are rebuilt
        // after the flush below.
        if (wanted >= 50000)
            indexes.emplace(c, QStringLiteral("Inventory"), QStringLiteral("tbInvStockCard"));
        BulkInsert card(c, QStringLiteral("Inventory.tbInvStockCard"),
                        {QStringLiteral("HospNum"),       QStringLiteral("IdNum"),
                         QStringLiteral("ItemID"),        QStringLiteral("TransDate"),
                         QStringLiteral("RefNum"),        QStringLiteral("Quantity"),
                         QStringLiteral("QtyIssued"),     QStringLiteral("Amount"),
                         QStringLiteral("UnitCost"),      QStringLiteral("UserID"),
                         QStringLiteral("DosageID"),      QStringLiteral("DoctorID"),
                         QStringLiteral("LocationID"),    QStringLiteral("RevenueID"),
                         QStringLiteral("RoomID"),        QStringLiteral("Shift"),
                         QStringLiteral("SummaryCode"),   QStringLiteral("LineCode"),
                         QStringLiteral("TransMark"),     QStringLiteral("CreditFlag"),
                         QStringLiteral("RequestNum"),    QStringLiteral("PatientType"),
                         QStringLiteral("RequestSource"), QStringLiteral("TransactionKind"),
                         QStringLiteral("CreditMemoNum"), QStringLiteral("RequestItemID"),
                         QStringLiteral("Lotnumber"),     QStringLiteral("HostID"),
                         QStringLiteral("AccountNum")});
        std::vector<LastCharge> last(encounters.size());
        qint64 written = 0;
        const QString step = QStringLiteral("Writing the stock card");
        // Progress is reported every 8192 lines and at the line reaching stockCardLines, which
        // counts the recent lines too.
        const auto countLine = [&] {
            if (++written % 8192 == 0 || written == demo.size.stockCardLines)
                demo.tell(step, written, demo.size.stockCardLines);
        };
        demo.tell(step, 0, demo.size.stockCardLines);
        // The requests the history served, from 400001 up; the kept ones follow (makeRequests).
        qint64 requestNum = 400000;
        const QString pharmacy = QStringLiteral("20");
        const QString revenue = QStringLiteral("PH");
        for (const Slip& slip : slips) {
            // Planned slips left over once wanted lines exist are dropped.
            if (written >= wanted)
                break;
            const Encounter& enc = encounters[size_t(slip.encounter)];
            const Admission& a = *enc.patient;
            const QDateTime when = QDateTime::fromMSecsSinceEpoch(slip.msecs);
            const QString at = iso(when);
            const int shift = shiftOf(when);
            const QString user = demo.pick(world.pharmacists);
            const QString host = QString::fromLatin1(demo.pick(kHosts));
            const QVariant patientType =
                enc.outPatient ? QVariant(QStringLiteral("O")) : QVariant();
            const QString room = enc.outPatient ? QStringLiteral("OPD") : a.roomId;
            LastCharge& previous = last[size_t(slip.encounter)];

            // Now and then the patient returns part of an earlier charge: a credit memo line.
            if (previous.item >= 0 && demo.chance(0.05)) {
                // A return replaces this slip's charge. It keeps the slip's time but reuses the
                // returned charge's refNum, takes no slip number, and draws the next credit memo,
                // so 4100 becomes CM004100. Half the last quantity comes back, rounded down but at
                // least 1: 7 gives 3, and 1 gives 1. The amount uses full priceIn even for
                // out-patients.
                const Item& item = *chargeable[size_t(previous.item)];
                const double back = std::max(1.0, std::floor(previous.quantity / 2));
                card.add({a.hospNum,
                          a.id,
                          item.id,
                          at,
                          previous.refNum,
                          back,
                          previous.quantity,
                          cardMoney(back * item.priceIn),
                          item.unitCost,
                          user,
                          QVariant(),
                          prescriber(item, a, world),
                          pharmacy,
                          revenue,
                          room,
                          shift,
                          QStringLiteral("PC"),
                          QStringLiteral("PC"),
                          QVariant(),
                          QStringLiteral("C"),
                          QVariant(),
                          patientType,
                          QVariant(),
                          2,
                          QStringLiteral("CM") +
                              QString::number(nextCreditMemo++).rightJustified(6, QLatin1Char('0')),
                          QVariant(),
                          QVariant(),
                          host,
                          QVariant()});
                // Each charge can be returned only once.
                previous.item = -1;
                countLine();
                continue;
            }

            const QString refNum = QString::number(nextSlip++).rightJustified(8, QLatin1Char('0'));
            // Unit-dose slips are in-patient only; other slips come from a request when
            // demo.chance(0.7) holds. Each request line takes its own request number.
            const bool unitDose = !enc.outPatient && demo.chance(0.1);
            const bool fromRequest = !unitDose && demo.chance(0.7);
            // The cap ends the history at exactly wanted lines.
            const int count = int(std::min<qint64>(demo.between(1, 5), wanted - written));
            for (int l = 0; l < count; ++l) {
                const int index = demo.between(0, int(chargeable.size()) - 1);
                const Item& item = *chargeable[size_t(index)];
                const double quantity = item.injectable ? demo.between(1, 3) : demo.between(1, 20);
                // Out-patients pay 92 percent of priceIn, rounded to cents, so 12.50 gives 11.50.
                const double price = enc.outPatient ? cardMoney(item.priceIn * 0.92) : item.priceIn;
                card.add({a.hospNum,
                          a.id,
                          item.id,
                          at,
                          refNum,
                          quantity,
                          0.0,
                          cardMoney(quantity * price),
                          item.unitCost,
                          user,
                          item.supply ? QVariant() : QVariant(demo.pick(world.dosages)),
                          prescriber(item, a, world),
                          pharmacy,
                          revenue,
                          room,
                          shift,
                          revenue,
                          revenue,
                          unitDose ? QVariant(QStringLiteral("UD")) : QVariant(),
                          QVariant(),
                          fromRequest ? QVariant(QString::number(++requestNum)) : QVariant(),
                          patientType,
                          unitDose      ? QVariant(2)
                          : fromRequest ? QVariant(1)
                                        : QVariant(),
                          QVariant(),
                          QVariant(),
                          fromRequest ? QVariant(item.id) : QVariant(),
                          demo.chance(0.4)
                              ? QVariant(QStringLiteral("L%1").arg(demo.between(100000, 999999)))
                              : QVariant(),
                          host,
                          enc.outPatient ? QVariant(QStringLiteral("P0001")) : QVariant()});
                // After the loop, previous holds the slip's last line, which is the line a later
                // return of this encounter refers to.
                previous = {refNum, index, quantity};
                countLine();
            }
        }
        // Today's charges of a few patients, each a slip of three items, some from a lot.
        qint64 left = recent;
        // Recent lines stop once left reaches 0. With 10 lines and six patients, the first three
        // patients get three lines each and the fourth gets one.
        for (const auto& [patient, outPatient] : recentFor) {
            const Admission& a = *patient;
            const QDateTime when = recentCharge(demo, a, outPatient);
            const QString refNum = QString::number(nextSlip++).rightJustified(8, QLatin1Char('0'));
            for (int l = 0; l < kRecentLines && left > 0; ++l, --left) {
                const Item& item = *chargeable[size_t(demo.between(0, int(chargeable.size()) - 1))];
                // Quantities are fixed: 2 for injectables and 10 otherwise. Only the first line
                // carries a lot number.
                const double quantity = item.injectable ? 2 : 10;
                const double price = outPatient ? cardMoney(item.priceIn * 0.92) : item.priceIn;
                card.add({a.hospNum,
                          a.id,
                          item.id,
                          iso(when),
                          refNum,
                          quantity,
                          0.0,
                          cardMoney(quantity * price),
                          item.unitCost,
                          demo.pick(world.pharmacists),
                          item.supply ? QVariant() : QVariant(demo.pick(world.dosages)),
                          prescriber(item, a, world),
                          QStringLiteral("20"),
                          QStringLiteral("PH"),
                          outPatient ? QStringLiteral("OPD") : a.roomId,
                          shiftOf(when),
                          QStringLiteral("PH"),
                          QStringLiteral("PH"),
                          QVariant(),
                          QVariant(),
                          QVariant(),
                          outPatient ? QVariant(QStringLiteral("O")) : QVariant(),
                          QVariant(),
                          QVariant(),
                          QVariant(),
                          QVariant(),
                          l == 0 ? QVariant(QStringLiteral("L%1").arg(demo.between(100000, 999999)))
                                 : QVariant(),
                          QString::fromLatin1(kHosts[0]),
                          outPatient ? QVariant(QStringLiteral("P0001")) : QVariant()});
                countLine();
            }
        }
        // The flush comes before the rebuild, so the rebuilt indexes cover every line.
        card.flush();
        if (indexes) {
            demo.tell(QStringLiteral("Indexing the stock card"), 0, 0);
            indexes->rebuild();
        }
    }

    const QString series = QStringLiteral("INSERT INTO Inventory.tbPharmaSeries (SeriesID, Prefix, "
                                          "NextNumber, Digits) VALUES (?, ?, ?, ?)");
    // nextSlip and nextCreditMemo are already the first unused numbers. Without a history they
    // remain 100000 and 4100.
    c.execute(series, {QStringLiteral("DispensingChargeSlip"), QString(), nextSlip, 8});
    c.execute(series, {QStringLiteral("CreditMemo"), QStringLiteral("CM"), nextCreditMemo, 6});
    c.execute(series, {QStringLiteral("AdjustmentSlip"), QStringLiteral("AS"), 1200, 6});
}

} // namespace hospitaldb::base::demo
