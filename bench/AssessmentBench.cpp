// Print of a 30-line assessment of an out-patient's station request in the assessment window (the
// checks, the number, the request marks, the assessed lines and the slip's print lines), on a
// hospital whose stock card holds a million lines, with 10,000 other requests pending and 100,000
// earlier assessment lines, timed beside a raw baseline: the same reads and writes on the bare
// SQLite C API in one transaction, on a connection of its own with the program's journal and sync
// settings. The two take turns. The slip itself is left out (its report file is not found, which
// the window reports after the commit): the bench measures the posting.
//
//   scripts/bench AssessmentBench [--lines 5000000] [--postings 200]
// PHARMACY_BENCH_LINES sets the size of the stock card (default 1000000), PHARMACY_BENCH_POSTINGS
// the number of timed assessments of each side (default 200), PHARMACY_BENCH_DIR where the
// hospital is made (default the temp folder).

#include "BenchSupport.h"
#include "cash/CashLines.h"
#include "cash/frmCashEntry.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmLogOff.h"
#include "core/mdlMain.h"
#include "hospitaladmin/BulkInsert.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The number of request lines in each assessment. It also serves as the grid row checked after
// loading, the LIMIT on the drugs chosen in addOtherWork, and the span of request numbers main
// reads the items back from.
constexpr int kLines = 30;
// At most 100 in a tiny run (PHARMACY_BENCH_TINY set), so the test command finishes quickly.
const int kOtherRequests = benchsupport::measuredOrTiny(10'000, 100);
const int kAssessmentLines = benchsupport::measuredOrTiny(100'000, 1'000);
const QString kStation = QStringLiteral("OPD");

// The session's connection, the one the window posts through. Requests added here are visible to
// the window without a second connection.
db::Connection& connection() {
    return mdlMain::sessionConnection();
}

// An unset, unparsable, zero or negative PHARMACY_BENCH_POSTINGS gives 200 timed assessments per
// side.
int postings() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PHARMACY_BENCH_POSTINGS", &ok);
    return ok && n > 0 ? n : 200;
}

// State shared through the global `bench`. main points it at its own stack object before anything
// below runs and clears it at the end. RawAssessment reads it in its member initialisers, so it
// must be made after the fields are filled.
struct Bench {
    QString patient;
    QString hospNum;
    QString doctor;
    QStringList items;
    // The first bench request number. The other requests use 4,000,000 + k, up to 4,009,999, so
    // the two ranges never meet. Each addRequests call takes the next 30 numbers, shared by both
    // sides.
    qint64 nextRequest = 5'000'000;
    // Counted by the message-box responder set in main.
    int messages = 0;
    std::unique_ptr<benchsupport::RawConnection> raw;
    benchsupport::Samples programTimes;
    benchsupport::Samples rawTimes;
};
Bench* bench = nullptr;

// The out-patient's 30 pending request lines, one of each item (untimed). Returns their numbers.
QList<qint64> addRequests() {
    // One transaction for all 30 inserts, so setting up a run costs one commit. The caller's timer
    // has not started yet.
    db::Transaction t(connection());
    QList<qint64> numbers;
    for (int i = 0; i < kLines; ++i) {
        // Numbers keep rising across both sides' runs, so no request is ever marked twice.
        const qint64 number = bench->nextRequest++;
        // Each line is pending ('P'), the status that mark() requires. Its quantity of 2 matches
        // the raw baseline's constants. Minute i is padded to two digits (i = 7 gives 09:07), so
        // every line gets a distinct request time.
        connection().execute(
            QStringLiteral("INSERT INTO Station.tbnursecommunicationfile (RequestNum, IdNum, "
                           "HospNum, PatientType, ItemID, Quantity, DoctorID, StationID, "
                           "RecordStatus, RequestDate, UserID) VALUES (?, ?, ?, 'O', ?, 2, ?, ?, "
                           "'P', ?, '3001')"),
            {number, bench->patient, bench->hospNum, bench->items.at(i), bench->doctor, kStation,
             QStringLiteral("2026-03-12 09:%1:00").arg(i, 2, 10, QLatin1Char('0'))});
        numbers << number;
    }
    t.commit();
    return numbers;
}

// --- the program's Print --------------------------------------------------------------------

qint64 timeProgram() {
    // The returned numbers are not needed here: the window is expected to find the pending lines
    // by patient and station.
    addRequests();
    // Both are set before the window is constructed, so it is built for this patient and station.
    frmCashEntry::setPatientID(bench->patient);
    frmCashEntry::setRequestedStationID(kStation);
    frmCashEntry window;
    window.show();
    // Lets queued events run, so the grid is filled before the check on row 30.
    QApplication::processEvents();
    // An empty request number in row 30 means fewer than 30 lines were loaded, and timing would
    // measure a smaller posting.
    if (window.entry().Text(kLines, cash::colRequestNumber).isEmpty())
        throw std::runtime_error("the window did not load the 30 requests");
    // Only the Print/Save handler is timed. Building, showing, loading and closing the window are
    // left out.
    QElapsedTimer timer;
    timer.start();
    window.cmdPrintSave_Click();
    const qint64 ns = timer.nsecsElapsed();
    // After a successful save the grid's first code cell is empty. A code still there means
    // nothing was posted.
    if (!window.entry().Text(1, cash::colCode).trimmed().isEmpty())
        throw std::runtime_error("the assessment was not saved");
    window.close();
    return ns;
}

// --- the raw baseline -----------------------------------------------------------------------

// The assessment's reads and writes as the program's posting and its stand-ins word them.
class RawAssessment {
public:
    // Holds a reference only: the RawConnection must outlive this object, and main resets
    // rawAssessment before state.raw.
    explicit RawAssessment(benchsupport::RawConnection& db) : db_(db) {}

    void post(const QList<qint64>& requests) {
        // begin() takes the hospital write lock first, as the program's transaction does.
        db_.begin();
        // Reads the counter and writes it back plus one, inside the transaction. After
        // addOtherWork it holds 133,334, so the first raw posting gets "PH133334" and leaves
        // 133,335.
        sqlite3_stmt* counter = db_.statement("SELECT AssessmentNum FROM Billing.tbAssessmentNum");
        if (sqlite3_step(counter) != SQLITE_ROW)
            db_.fail("no assessment number");
        const qint64 number = sqlite3_column_int64(counter, 0);
        // Ends the read before the UPDATE on the same table.
        sqlite3_reset(counter);
        sqlite3_stmt* next = db_.statement("UPDATE Billing.tbAssessmentNum SET AssessmentNum = ?");
        sqlite3_bind_int64(next, 1, number + 1);
        db_.run(next);
        const QByteArray reference = "PH" + QByteArray::number(number);

        // Clears any slip lines already held for this user, the 'CASH' IdNum and the reference,
        // before the 30 new ones are written.
        sqlite3_stmt* erase = db_.statement("DELETE FROM Inventory.tbPharmaChargePrint WHERE "
                                            "UserID = ? AND IdNum = ? AND RefNum = ?");
        // Comma-chained binds. The text overloads copy QByteArrays (SQLITE_TRANSIENT) but keep
        // string literals by pointer.
        bind(erase, 1, employee_), bind(erase, 2, "CASH"), bind(erase, 3, reference);
        db_.run(erase);

        // The room, station and description lookups run once for each line, not once per posting.
        // The raw side thus pays for 30 of each.
        for (int i = 0; i < kLines; ++i) {
            const QByteArray item = bench->items.at(i).toUtf8();
            mark(requests.at(i), item, reference);
            const auto [room, station] = place();
            const QByteArray description = describe(item);
            sqlite3_stmt* line = db_.statement(
                "INSERT INTO Billing.tbCashCommunication (Refnum, PatientName, ItemID, RevenueID, "
                "Quantity, Amount, UnitPrice, UserID, IdNum, HospNum, DoctorID, DoctorName, "
                "RxNumber, LotNumber, S2Number, CompletionStatus, RequestNum, TransDate, RoomID, "
                "StationID, Description) VALUES (?, ?, ?, 'PH', 2, 20, 10, ?, ?, ?, ?, ?, NULL, "
                "NULL, NULL, 'Completed', NULL, ?, ?, ?, ?)");
            bind(line, 1, reference), bind(line, 2, name_), bind(line, 3, item);
            bind(line, 4, employee_), bind(line, 5, patient_), bind(line, 6, hospNum_);
            bind(line, 7, doctor_), bind(line, 8, "BENCH DOCTOR"), bind(line, 9, now_);
            // A room or station not found is bound as NULL, not as empty text.
            bindOrNull(line, 10, room), bindOrNull(line, 11, station);
            bind(line, 12, description);
            db_.run(line);
            sqlite3_stmt* print = db_.statement(
                "INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, Description, "
                "Quantity, Amount, IdNum, ItemID, Dosage) VALUES (?, ?, ?, 2, 20, 'CASH', ?, '')");
            // The slip text is the item code, " - ", and the description.
            const QByteArray text = item + " - " + description;
            bind(print, 1, employee_), bind(print, 2, reference), bind(print, 3, text);
            bind(print, 4, item);
            db_.run(print);
        }
        db_.commit();
    }

private:
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as `text` below may be
    // freed right after binding.
    static void bind(sqlite3_stmt* st, int i, const QByteArray& text) {
        sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    // SQLITE_STATIC keeps the pointer until the value is rebound or the statement is finalised.
    // Only string literals are passed here.
    static void bind(sqlite3_stmt* st, int i, const char* text) {
        sqlite3_bind_text(st, i, text, -1, SQLITE_STATIC);
    }
    // Only a null QByteArray binds NULL. An empty but non-null one binds empty text. column()
    // returns null for SQL NULL, so NULL read from a row passes through unchanged.
    static void bindOrNull(sqlite3_stmt* st, int i, const QByteArray& text) {
        if (text.isNull())
            sqlite3_bind_null(st, i);
        else
            bind(st, i, text);
    }
    static QByteArray column(sqlite3_stmt* st, int i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        return text ? QByteArray(text) : QByteArray();
    }

    // Only a pending line with this number and item may change. Its status becomes 'X' and it
    // carries the assessment reference.
    void mark(qint64 request, const QByteArray& item, const QByteArray& reference) {
        sqlite3_stmt* st = db_.statement(
            "UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'X', ReferenceNum = ? "
            "WHERE RequestNum = ? AND ItemID = ? AND RecordStatus = 'P'");
        bind(st, 1, reference), sqlite3_bind_int64(st, 2, request), bind(st, 3, item);
        db_.run(st);
        // sqlite3_changes counts the rows the UPDATE just changed. Zero means the line was not
        // pending or did not exist.
        if (sqlite3_changes(db_.handle()) != 1)
            db_.fail("a request was not pending");
    }

    // Room and station of the admission, else the station of the out-patient visit.
    std::pair<QByteArray, QByteArray> place() {
        // The admission row is tried first. When found, both columns are returned even if either
        // is NULL, and the visit is not read.
        sqlite3_stmt* admission =
            db_.statement("SELECT RoomID, StationID FROM Patient_Data.tbPatient WHERE IDNum = ?");
        bind(admission, 1, patient_);
        if (sqlite3_step(admission) == SQLITE_ROW) {
            std::pair<QByteArray, QByteArray> found{column(admission, 0), column(admission, 1)};
            sqlite3_reset(admission);
            return found;
        }
        // The statement is reset on the no-row path too, so the cached statement does not stay
        // open.
        sqlite3_reset(admission);
        sqlite3_stmt* visit =
            db_.statement("SELECT StationID FROM Patient_Data.tbOutPatient WHERE IDNum = ?");
        bind(visit, 1, patient_);
        // The room stays null, and so is bound as NULL. The station comes from the visit, which
        // main set to OPD.
        std::pair<QByteArray, QByteArray> found;
        if (sqlite3_step(visit) == SQLITE_ROW)
            found.second = column(visit, 0);
        sqlite3_reset(visit);
        return found;
    }

    // Name and description are joined by a space and trimmed. A NULL ItemDesc, coalesced to '',
    // leaves "NAME " as "NAME". An unknown item gives an empty description.
    QByteArray describe(const QByteArray& item) {
        sqlite3_stmt* st = db_.statement("SELECT ItemName, coalesce(ItemDesc, '') FROM "
                                         "Inventory.tbInvMaster WHERE ItemID = ?");
        bind(st, 1, item);
        QByteArray text;
        if (sqlite3_step(st) == SQLITE_ROW)
            text = (column(st, 0) + ' ' + column(st, 1)).trimmed();
        sqlite3_reset(st);
        return text;
    }

    benchsupport::RawConnection& db_;
    // The member initialisers run at construction, after sign-in has set the employee code and
    // main has filled `bench`.
    const QByteArray employee_ = mdlMain::gstrEmployeeCode.toUtf8();
    const QByteArray patient_ = bench->patient.toUtf8();
    const QByteArray hospNum_ = bench->hospNum.toUtf8();
    const QByteArray doctor_ = bench->doctor.toUtf8();
    const QByteArray name_ = "BENCH, PATIENT";
    // Taken once, so every line of every raw posting carries the same TransDate.
    const QByteArray now_ = QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8();
};
std::unique_ptr<RawAssessment> rawAssessment;

qint64 timeRaw() {
    // Adding the requests stays outside the timed part. Their numbers are passed on because the
    // raw side marks each request by number.
    const QList<qint64> requests = addRequests();
    QElapsedTimer timer;
    timer.start();
    rawAssessment->post(requests);
    return timer.nsecsElapsed();
}

// timeMeasuredBesideRaw alternates which side goes first, and records the program's time as the
// iteration time.
void BM_AssessmentBesideRaw(benchmark::State& state) {
    benchsupport::timeMeasuredBesideRaw(state, &timeProgram, &timeRaw, bench->programTimes,
                                        bench->rawTimes);
}

// 10,000 requests of other out-patients pending, and 100,000 earlier assessment lines, a fifth
// of them unpaid.
void addOtherWork(db::Connection& c) {
    // Picks up to 30 drug items stocked at location '20', with PDEA 0 and status '0', in ItemID
    // order. The bench patient's requests reuse these items.
    const db::Recordset items = c.open(
        QStringLiteral("SELECT m.ItemID FROM Inventory.tbInvMaster m JOIN Inventory.tbinvent i "
                       "ON i.ItemID = m.ItemID AND i.LocationID = '20' WHERE m.ItemType = 'D' AND "
                       "m.PDEA = 0 AND m.ItemStatus = '0' ORDER BY m.ItemID LIMIT ?"),
        {kLines});
    QStringList codes;
    for (int r = 0; r < items.recordCount(); ++r)
        codes << items.value(r, 0).toString();
    hospitaldb::BulkInsert requests(c, QStringLiteral("Station.tbnursecommunicationfile"),
                                    {QStringLiteral("RequestNum"), QStringLiteral("IdNum"),
                                     QStringLiteral("HospNum"), QStringLiteral("PatientType"),
                                     QStringLiteral("ItemID"), QStringLiteral("Quantity"),
                                     QStringLiteral("StationID"), QStringLiteral("RecordStatus"),
                                     QStringLiteral("RequestDate")});
    // Five requests per patient: k / 5 names the patient, so k = 12 gives IdNum "O000002" and
    // HospNum "H2". Rows k = 0..29 take codes 0..29 in order, which is how main recovers the item
    // list.
    for (int k = 0; k < kOtherRequests; ++k)
        requests.add({4'000'000 + k, QStringLiteral("O%1").arg(k / 5, 6, 10, QLatin1Char('0')),
                      QStringLiteral("H%1").arg(k / 5), QStringLiteral("O"),
                      codes.at(k % codes.size()), 1, kStation, QStringLiteral("P"),
                      QStringLiteral("2026-03-11 08:00:00")});
    requests.flush();
    hospitaldb::BulkInsert lines(
        c, QStringLiteral("Billing.tbCashCommunication"),
        {QStringLiteral("Refnum"), QStringLiteral("IdNum"), QStringLiteral("HospNum"),
         QStringLiteral("PatientName"), QStringLiteral("ItemID"), QStringLiteral("Quantity"),
         QStringLiteral("UnitPrice"), QStringLiteral("Amount"), QStringLiteral("RevenueID"),
         QStringLiteral("TransDate"), QStringLiteral("ORNumber"), QStringLiteral("RecordStatus")});
    // Three lines per reference: k = 7 gives "PH100002". Every fifth line (k = 0, 5, 10, …) is
    // unpaid, with NULL ORNumber and RecordStatus.
    for (int k = 0; k < kAssessmentLines; ++k) {
        const bool paid = k % 5 != 0;
        lines.add({QStringLiteral("PH%1").arg(100000 + k / 3), QStringLiteral("CASH"),
                   QStringLiteral("CASH"), QStringLiteral("BUYER %1").arg(k / 3),
                   codes.at(k % codes.size()), 1, 10, 10, QStringLiteral("PH"),
                   QStringLiteral("2025-06-01 09:00:00"),
                   paid ? QVariant(QString::number(500000 + k / 3)) : QVariant(),
                   paid ? QVariant(QStringLiteral("Y")) : QVariant()});
    }
    lines.flush();
    // One past the last reference used: the last k, 99,999, gives PH133333, so the counter becomes
    // 133,334. New assessments never reuse an existing reference.
    c.execute(QStringLiteral("UPDATE Billing.tbAssessmentNum SET AssessmentNum = ?"),
              {100000 + kAssessmentLines / 3 + 1});
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is made, so the windows need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Any print, message box or modal window opened while a write transaction is open stops the
    // run.
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);

    if (!benchsupport::benchServer().isEmpty())
        return benchsupport::embeddedEngineOnly("AssessmentBench");
    // `scratch` is declared before `hospital`, so the hospital is destroyed first and the folder
    // removed after it.
    const auto scratch = benchsupport::scratchFolder();
    benchsupport::Hospital hospital(*scratch);
    benchsupport::makeHospital(hospital, &addOtherWork);
    benchsupport::useHospital(*scratch, hospital.location());
    if (!benchsupport::signInAtBench())
        return 1;
    frmLogOff::setEntered(true);
    // The slip looks for its report under a scratch folder with no report in it. Printing then
    // fails after the commit, and the failure goes through the responder.
    SlipPrinting::setReportsFolder(scratch->filePath(QStringLiteral("no-reports")));
    // Nobody sits at the bench: the slip's failure after the commit (and any question) is
    // answered at once.
    platform::setMsgBoxResponder([](const platform::MessageBoxCall&) {
        // Every box is counted and answered Yes.
        ++bench->messages;
        return int(platform::vbYes);
    });

    int result = 0;
    Bench state;
    bench = &state;
    try {
        // The first out-patient with a doctor, in IDNum order. An empty patient fails the check
        // below.
        const db::Recordset patient = connection().open(
            QStringLiteral("SELECT o.IDNum, o.HospNum, o.DoctorID FROM Patient_Data.tbOutPatient "
                           "o WHERE o.DoctorID IS NOT NULL ORDER BY o.IDNum LIMIT 1"));
        state.patient = patient.value(0, 0).toString();
        state.hospNum = patient.value(0, 1).toString();
        state.doctor = patient.value(0, 2).toString();
        // Moves the visit to the bench station, so the window at OPD finds the patient and place()
        // falls back to OPD.
        connection().execute(
            QStringLiteral("UPDATE Patient_Data.tbOutPatient SET StationID = ? WHERE IDNum = ?"),
            {kStation, state.patient});
        // Reads back the items of the first 30 other requests, because the code list built in
        // addOtherWork is local to it.
        const db::Recordset items = connection().open(
            QStringLiteral("SELECT ItemID FROM Station.tbnursecommunicationfile WHERE RequestNum "
                           "BETWEEN ? AND ? ORDER BY RequestNum"),
            {4'000'000, 4'000'000 + kLines - 1});
        for (int r = 0; r < items.recordCount(); ++r)
            state.items << items.value(r, 0).toString();
        if (state.patient.isEmpty() || state.items.size() != kLines)
            throw std::runtime_error("the demo hospital has no out-patient or too few drugs");
        // A separate SQLite connection laid out like the program's, with the same files and the
        // same journal and sync settings, read through the program's handle.
        state.raw = std::make_unique<benchsupport::RawConnection>(
            static_cast<sqlite3*>(connection().nativeHandle()));
        // Made after `state` is filled, because RawAssessment's members copy the patient, hospital
        // number and doctor at construction.
        rawAssessment = std::make_unique<RawAssessment>(*state.raw);
        // UseManualTime makes the reported time the program's timed part alone. Iterations fixes
        // the number of postings per side.
        benchmark::RegisterBenchmark("BM_AssessmentBesideRaw", BM_AssessmentBesideRaw)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(postings());
        benchmark::RunSpecifiedBenchmarks();
        const auto& p = state.programTimes;
        const auto& r = state.rawTimes;
        std::printf("\nPrint of a %d-line request assessment beside the raw baseline: %zu each, "
                    "stock card of %lld lines, %d other requests pending, %d assessment lines "
                    "before\n(%s)\n",
                    kLines, p.size(), static_cast<long long>(benchsupport::stockCardLines()),
                    kOtherRequests, kAssessmentLines, qPrintable(state.raw->settings()));
        std::printf("%-10s %12s %16s\n", "", "median ms", "slowest 1 % ms");
        std::printf("%-10s %12.2f %16.2f\n", "Print", p.median(), p.p99());
        std::printf("%-10s %12.2f %16.2f\n", "raw", r.median(), r.p99());
        // Above 1 means the program's posting is slower than the raw one.
        std::printf("%-10s %12.2f %16.2f\n", "ratio", p.median() / r.median(), p.p99() / r.p99());
        // One box per Print is expected. Any more means the window asked questions.
        std::printf("%d message boxes answered (one a Print: the slip's failure)\n",
                    state.messages);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    benchmark::Shutdown();
    // The assessment goes before the RawConnection it refers to, and that connection finalises its
    // statements before the program's connections are released.
    rawAssessment.reset();
    state.raw.reset();
    bench = nullptr;
    mdlMain::releaseAll();
    return result;
}
