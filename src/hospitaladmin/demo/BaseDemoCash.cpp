/*
 * Writes the demo's cash side. Nine fixed assessments each add one to three billing lines. The
 * paid in-patient's lines also become transcribed prescription orders, and the dispensed one
 * becomes cash stock-card rows. Rows are buffered in BulkInsert and flushed together. After that
 * come the next-number rows, the in-patient's doctor's orders and statements of account for recent
 * discharges. It reads the items, pharmacists, nurses, dosages and admissions that earlier steps
 * put in World, so it must run after them.
 */
#include "hospitaladmin/demo/BaseDemo.h"

#include "hospitaladmin/BulkInsert.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <cmath>

namespace hospitaldb::base::demo {
namespace {

// Rounds to cents, e.g. 3.456 → 345.6 → 346 → 3.46.
double cashMoney(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Paid and Dispensed get a receipt number and paid date. Revoked is marked "R" and Dispensed "Y".
// Unpaid has no status.
enum class Stage { Unpaid, Paid, Revoked, Dispensed };

// The earliest an assessment's orders are made before the demo's hour: five hours and a quarter.
constexpr qint64 kLongestAssessment = 5 * 3600 + 900;

// Either patient is set (an in-patient or out-patient row) or walkIn names the buyer. daysAgo
// picks the day counted back from the demo's.
struct Assessment {
    const Admission* patient; // nullptr: a walk-in buyer
    const char* walkIn;
    int daysAgo;
    Stage stage;
};

} // namespace

// Cash assessments (paid, unpaid, revoked, dispensed), the transcribed orders of the paid ones,
// one dispensed cash sale, and the billing documents that can be verified.
void makeCashSide(db::Connection& c, DemoContext& demo, World& world) {
    // Only active, unregulated items outside the OUTM classification can be sold. With none, this
    // step writes nothing at all, not even the number rows.
    std::vector<const Item*> sellable;
    for (const Item& item : world.items)
        if (item.active && !item.regulated && item.classification != QLatin1String("OUTM"))
            sellable.push_back(&item);
    if (sellable.empty())
        return;
    // The first supply among the sellable items, if any. It becomes the last order of the
    // transcribed sale.
    const Item* supply = nullptr;
    for (const Item* item : sellable)
        if (item->supply && !supply)
            supply = item;

    // The paid in-patient is the cash-basis one (every eleventh from the sixth).
    const Admission* admitted = world.admitted.empty()      ? nullptr
                                : world.admitted.size() > 5 ? &world.admitted[5]
                                                            : &world.admitted.back();
    // The first out-patient, if there is one, has one of today's unpaid assessments.
    const Admission* visitor = world.outPatients.empty() ? nullptr : &world.outPatients.front();
    const std::vector<Assessment> assessments = {
        {nullptr, "CASTILLO, RENATO P.", 0, Stage::Unpaid},
        {nullptr, "FLORES, LIZA M.", 0, Stage::Unpaid},
        {visitor, nullptr, 0, Stage::Unpaid},
        {admitted, nullptr, 0, Stage::Paid},
        {nullptr, "RAMOS, TEODORO S.", 0, Stage::Paid},
        {nullptr, "OCAMPO, CRISTINA D.", 0, Stage::Revoked},
        {nullptr, "LAGMAN, NOEL V.", 1, Stage::Unpaid},
        {nullptr, "SORIANO, AURORA B.", 1, Stage::Dispensed},
        {nullptr, "VALDEZ, GABRIEL C.", 2, Stage::Revoked},
    };

    BulkInsert lines(
        c, QStringLiteral("Billing.tbCashCommunication"),
        {QStringLiteral("Refnum"),       QStringLiteral("IdNum"),       QStringLiteral("HospNum"),
         QStringLiteral("PatientName"),  QStringLiteral("RoomID"),      QStringLiteral("StationID"),
         QStringLiteral("ItemID"),       QStringLiteral("Description"), QStringLiteral("Quantity"),
         QStringLiteral("UnitPrice"),    QStringLiteral("Discount"),    QStringLiteral("Amount"),
         QStringLiteral("DosageID"),     QStringLiteral("DoctorID"),    QStringLiteral("UserID"),
         QStringLiteral("TransDate"),    QStringLiteral("ORNumber"),    QStringLiteral("PaidDate"),
         QStringLiteral("RecordStatus"), QStringLiteral("RequestNum")});
    BulkInsert orders(c, QStringLiteral("Inventory.tbInvPrescription"),
                      {QStringLiteral("IdNum"), QStringLiteral("HospNum"), QStringLiteral("ItemID"),
                       QStringLiteral("Quantity"), QStringLiteral("DosageID"),
                       QStringLiteral("DoctorID"), QStringLiteral("StationID"),
                       QStringLiteral("RoomID"), QStringLiteral("TransDate"),
                       QStringLiteral("UserID"), QStringLiteral("isAssessed"),
                       QStringLiteral("RequestNum"), QStringLiteral("Remarks")});
    BulkInsert sales(
        c, QStringLiteral("Inventory.tbPharmaCashStockCard"),
        {QStringLiteral("CISlip"), QStringLiteral("ORNumber"), QStringLiteral("AssessRefNum"),
         QStringLiteral("HospNum"), QStringLiteral("IdNum"), QStringLiteral("CashIDnum"),
         QStringLiteral("ItemID"), QStringLiteral("TransDate"), QStringLiteral("Quantity"),
         QStringLiteral("UnitPrice"), QStringLiteral("Discount"), QStringLiteral("Amount"),
         QStringLiteral("UserID"), QStringLiteral("LocationID"), QStringLiteral("Shift"),
         QStringLiteral("LineCode"), QStringLiteral("PatientType"), QStringLiteral("ReportDate"),
         QStringLiteral("HostID")});

    // Counters are pre-incremented, so the first assessment is PH15231, the first receipt 482111,
    // the first request 70401 and the first slip PH00003302.
    int assessmentNum = 15230;
    int receipt = 482110;
    int cashInvoice = 3301;
    int requestNum = 70400;
    QString dispensedSlip;
    QDate dispensedDay;
    for (const Assessment& a : assessments) {
        const QString ref = QStringLiteral("PH") + QString::number(++assessmentNum);
        // Ordered a quarter of an hour before the assessment, paid 25 minutes after it and
        // dispensed 40 minutes after it, where the day leaves room for that.
        const qint64 ago = demo.between(600, 5 * 3600);
        // Every moment of one assessment uses its daysAgo and the same kLongestAssessment limit.
        const auto moment = [&](qint64 secondsBefore) {
            return demo.before(a.daysAgo, secondsBefore, kLongestAssessment);
        };
        const QDateTime when = moment(ago);
        const QDateTime paidAt = moment(std::max(ago - 1500, ago / 3));
        const QDateTime dispensedAt = moment(std::max(ago - 2400, ago / 4));
        const QString user = demo.pick(world.pharmacists);
        const bool paid = a.stage == Stage::Paid || a.stage == Stage::Dispensed;
        // Only paid assessments take a receipt number, so unpaid and revoked ones do not advance
        // it.
        const QString orNumber = paid ? QString::number(++receipt) : QString();
        // Walk-ins are written with id and hospital number "CASH" and no room or station.
        const QString id = a.patient ? a.patient->id : QStringLiteral("CASH");
        const QString name = a.patient ? a.patient->name : QString::fromLatin1(a.walkIn);
        const QString room = a.patient ? a.patient->roomId : QString();
        // The paid in-patient's orders are the cash sale of the walk-through: three of them, the
        // last a supply.
        const bool transcribed = a.patient && paid;
        // Walk-in and unpaid patient assessments take a random count from between(1, 3) of lines.
        const int count = transcribed ? 3 : demo.between(1, 3);
        const QString slip =
            a.stage == Stage::Dispensed
                ? QStringLiteral("PH") +
                      QString::number(++cashInvoice).rightJustified(8, QLatin1Char('0'))
                : QString();
        // Only one assessment is Dispensed. Its slip and day are kept for the number rows written
        // after the loop.
        if (!slip.isEmpty()) {
            dispensedSlip = slip;
            dispensedDay = dispensedAt.date();
        }
        std::vector<const Item*> taken;
        for (int k = 0; k < count; ++k) {
            // For the transcribed sale, a pick is redrawn up to 200 times while it is a supply or
            // already taken. After 200 tries it keeps whatever it drew. Other assessments may
            // repeat an item.
            const Item* pick = sellable[size_t(demo.between(0, int(sellable.size()) - 1))];
            // Each order of the sale is a different item, so that each takes a brand of its own.
            for (int tries = 0;
                 transcribed && tries < 200 && (pick->supply || std::ranges::count(taken, pick));
                 ++tries)
                pick = sellable[size_t(demo.between(0, int(sellable.size()) - 1))];
            // The last transcribed order is forced to the supply when one exists, whatever was
            // drawn.
            if (transcribed && k == count - 1 && supply)
                pick = supply;
            taken.push_back(pick);
            const Item& item = *pick;
            // Each transcribed order takes its own request number. It is stored as a number in the
            // orders and as text in the billing line.
            const QVariant request = transcribed ? QVariant(++requestNum) : QVariant();
            // An injectable is sold one at a time. Other items take 2 to 20.
            const double quantity = item.injectable ? 1 : demo.between(2, 20);
            // The cash price is 92% of the in-patient price, the same rate as the stock's outside
            // price. E.g. 100 → 92.00, and 5 of them make 460.00.
            const double price = cashMoney(item.priceIn * 0.92);
            const QString dosage = item.supply ? QString() : demo.pick(world.dosages);
            // Walk-ins are billed to doctor "225".
            const QString doctor = a.patient ? a.patient->doctorId : QStringLiteral("225");
            lines.add({ref,
                       id,
                       a.patient ? a.patient->hospNum : QStringLiteral("CASH"),
                       name,
                       room,
                       a.patient ? a.patient->stationId : QString(),
                       item.id,
                       item.name + QLatin1Char(' ') + item.description,
                       quantity,
                       price,
                       0.0,
                       cashMoney(quantity * price),
                       dosage,
                       doctor,
                       user,
                       iso(when),
                       paid ? QVariant(orNumber) : QVariant(),
                       paid ? QVariant(iso(paidAt)) : QVariant(),
                       a.stage == Stage::Revoked     ? QVariant(QStringLiteral("R"))
                       : a.stage == Stage::Dispensed ? QVariant(QStringLiteral("Y"))
                                                     : QVariant(),
                       transcribed ? QVariant(QString::number(requestNum)) : QVariant()});
            // A paid in-patient assessment stands for transcribed orders waiting to be dispensed.
            if (transcribed)
                orders.add({a.patient->id, a.patient->hospNum, item.id, quantity, dosage, doctor,
                            a.patient->stationId, room, iso(moment(ago + 900 - k)),
                            demo.pick(world.nurses), 1, request,
                            item.supply ? QStringLiteral("FOR WOUND DRESSING")
                                        : QStringLiteral("AFTER MEALS")});
            // The stock-card row repeats the billing line's price and amount, under the dispensed
            // slip and receipt. Its shift comes from the dispensing moment.
            if (a.stage == Stage::Dispensed)
                sales.add({slip, orNumber, ref, QStringLiteral("CASH"), id, id, item.id,
                           iso(dispensedAt), quantity, price, 0.0, cashMoney(quantity * price),
                           user, QStringLiteral("20"), shiftOf(dispensedAt), QStringLiteral("PH"),
                           QStringLiteral("O"), isoDay(dispensedAt.date()),
                           QStringLiteral("PHARMA-01")});
        }
    }
    // All buffered rows are written before the number rows below.
    lines.flush();
    orders.flush();
    sales.flush();
    // Stores the next free assessment number: after nine assessments from 15230 that is 15240.
    c.execute(QStringLiteral("INSERT INTO Billing.tbAssessmentNum (AssessmentNum) VALUES (?)"),
              {assessmentNum + 1});
    // The cash-sale numbers continue after the dispensed sale, in that report date's groups.
    c.execute(
        QStringLiteral("INSERT INTO Inventory.tbPharmaCashNumbers (NumbersID, CashNumber, "
                       "DrugNumber, NonDrugNumber, GroupDate) VALUES (1, ?, ?, ?, ?)"),
        {cashInvoice + 1, 57, 12, isoDay(dispensedDay.isValid() ? dispensedDay : demo.now.date())});
    // The group row exists only when a sale was dispensed. The numbers row above falls back to
    // today's date when none was.
    if (!dispensedSlip.isEmpty())
        c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCashNumberGroup (CISlip, "
                                 "DrugGroup, NonDrugGroup, ReportDate, HostID, TransDate) VALUES "
                                 "(?, ?, ?, ?, ?, ?)"),
                  {dispensedSlip, QStringLiteral("PH57"), QStringLiteral("SC12"),
                   isoDay(dispensedDay), QStringLiteral("PHARMA-01"), iso(demo.now.addDays(-1))});
    // The cash-basis in-patient also gets free-text doctor's orders four hours back.
    if (admitted)
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvPrescriptionOrders (IdNum, Orders, "
                                 "TransDate, DoctorID) VALUES (?, ?, ?, ?)"),
                  {admitted->id,
                   QStringLiteral("Continue present medications.\nPlease dispense the paid "
                                  "transcribed medicines; dressing supplies for the wound care "
                                  "at the bedside."),
                   iso(demo.before(0, 4 * 3600, kLongestAssessment)), admitted->doctorId});

    // Statements of account of the billed patients: the references the verification looks up.
    BulkInsert documents(c, QStringLiteral("Billing.tbPARSDocument"),
                         {QStringLiteral("RefNum"), QStringLiteral("IdNum"),
                          QStringLiteral("DocumentType"), QStringLiteral("DocumentDate"),
                          QStringLiteral("Amount"), QStringLiteral("UserID")});
    // Statements are numbered from SOA2210401.
    int soa = 2210400;
    // Covers the last 30 discharged admissions, or all of them when fewer. With none, the loop
    // does not run.
    const size_t recent = std::min<size_t>(world.discharged.size(), 30);
    for (size_t i = world.discharged.size() - recent; i < world.discharged.size(); ++i) {
        const Admission& a = world.discharged[i];
        // Dated two hours before discharge, for a random amount rounded to cents.
        documents.add({QStringLiteral("SOA") + QString::number(++soa), a.id,
                       QStringLiteral("STATEMENT OF ACCOUNT"), iso(a.discharged.addSecs(-7200)),
                       cashMoney(demo.real(4500, 185000)), QStringLiteral("2002")});
    }
    documents.flush();
}

} // namespace hospitaldb::base::demo
