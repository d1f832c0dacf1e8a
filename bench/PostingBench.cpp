// One posting of 30 lines (the checks, the number probe and series step, the lines with the stock
// on hand each takes off, each whole with its lot, Rx and S2 numbers, their print lines, the
// commit) into a stock card that already holds a million lines, timed posting by posting beside a
// raw baseline: the same statements with the same values on the bare SQLite C API (a connection
// of its own with the program's journal and sync settings, taking the write lock as the program
// does) or on bare libpq (a connection of its own to the same server database, the same write
// lock). The two take turns, so that both meet the same checkpoints and the same growing stock
// card; before timing, the bench checks that the baseline runs exactly the posting's statements.
// The posting writes Inventory.db alone; a second kind issues a station request with each line, so
// that it writes Station.db too. On the embedded engine each side's syncs per posting are counted
// (fdatasync of a file or of the folder, see tests/core/CountingVfs.h). On a server both sides log
// on as a workstation's log-in made by the hospital's grant, so that both pay for the record of who
// wrote each line; a third side, the raw posting as the owner with the record's triggers off, takes
// its turn beside them and gives the record's share.
//
//   scripts/bench PostingBench [--lines 5000000] [--sqlite | --postgres]
//   build-release/bench/PostingBench [--benchmark_filter=...]
// PHARMACY_BENCH_LINES sets the size of the stock card (default 1000000), PHARMACY_BENCH_POSTINGS
// the number of timed postings of each side (default 1000), PHARMACY_BENCH_DIR where the hospital
// is made (default the temp folder; it must be on the disk to be measured), PHARMACY_BENCH_SERVER
// the server to run on.

#include "BenchSupport.h"
#include "CountingVfs.h"
#include "core/Posting.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/StockCard.h"
#include "core/mdlMain.h"
#include "hospitaladmin/BulkInsert.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "suite/Component.h"
#include "suite/DrugComponent.h"
#include "suite/SessionComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kLines = 30;
const QString kPatient = QStringLiteral("2500001");
const QString kHospNum = QStringLiteral("0035001");
const QString kEmployee = QStringLiteral("1001");
const QString kHost = QStringLiteral("BENCH-01");
// The pending station requests that the two-file postings issue, one a line, numbered from here on:
// each side takes the next 30.
constexpr int kFirstRequest = 7000001;
int nextRequest = kFirstRequest;

db::Connection& connection() {
    return mdlMain::sessionConnection();
}

// --- the program's posting ------------------------------------------------------------------

struct ProgramPosting {
    QStringList items;
    std::unique_ptr<QTableWidget> grid;

    mdlMain::StockCardLine lineFor(const QString& item, const QString& request) const {
        mdlMain::StockCardLine line;
        line.hospitalNumber = kHospNum;
        line.patientId = kPatient;
        line.itemCode = item;
        line.postingTime = QStringLiteral("03/14/2025 10:00:00");
        line.quantity = 2;
        line.amount = platform::Money::fromCentavos(2500);
        line.employeeCode = kEmployee;
        line.dosage = QStringLiteral("TID");
        line.doctorCode = QStringLiteral("101");
        line.room = QStringLiteral("ICU-01");
        line.shift = 1;
        line.remarks = QString();
        line.requestNumber = request;
        line.requestSource = mdlMain::RequestSource::StationRequest;
        line.creditMemoNumber = item;
        line.hostId = kHost;
        return line;
    }

    // The checks a manual posting runs before its save, then the posting; returns its number. A
    // posting that issues requests issues the next pending one with each line.
    QString post(bool issuing) {
        using namespace mdlMain;
        if (!PostingChecks::RegulatedItems(QStringLiteral("101"), *grid) ||
            !PostingChecks::WholeQuantities(*grid, 5) ||
            !PostingChecks::QtyAmountLimits(*grid, 5, 7))
            throw std::runtime_error("a check refused the posting");
        gblnLimitsConfirmed = false;
        Posting posting(connection(), SlipNumberKind::DispensingChargeSlip);
        EraseCharge(kEmployee, kPatient, posting.number());
        for (const QString& item : std::as_const(items)) {
            mdlMain::StockCardLine line =
                lineFor(item, issuing ? QString::number(nextRequest++) : QString());
            line.complete(QStringLiteral("LOT-1"), QStringLiteral("RX-1"), QString());
            posting.append(line);
            AppendCharge(kEmployee, posting.number(), item, 2, platform::Money::fromCentavos(2500),
                         kPatient, item, QStringLiteral("TID"));
        }
        posting.commit();
        return posting.number();
    }
};

// --- the raw baseline -----------------------------------------------------------------------

// The posting's statements as the program's layer words them (names as the engines read them).
namespace statements {
const QByteArray kSwitch =
    "Select coalesce(KeyValue,'0') KeyValue from Inventory.tbPharmaSwitch Where IDKey = ?";
const QByteArray kRegulatedQuery = " select Fn_Inv_PDEASQL(?) as PDEA ";
// The slip's number, taken from the hospital's numbering.
const QByteArray kTake = "SELECT Pharma_TakeNumber(?, ?) AS Number";
// The print lines go through the hospital's function, which deletes them.
const QByteArray kEraseCall = "SELECT Pharma_DeleteLines(?, ?, ?, ?) AS Deleted";
const QByteArray kErase =
    "DELETE FROM Inventory.tbPharmaChargePrint WHERE UserID = ? AND IdNum = ? AND RefNum = ?";
const QByteArray kLine =
    "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
    "Quantity, QtyIssued, Amount, UnitCost, UserID, DosageID, DoctorID, LocationID, "
    "RevenueID, RoomID, Shift, SummaryCode, LineCode, TransMark, CreditFlag, Remarks, "
    "RequestNum, PatientType, RequestSource, TransactionKind, CreditMemoNum, "
    "RequestItemID, Discount, HostID, VerifyID, AccountNum, Lotnumber, RxNumber, s2number) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
    "(SELECT UnitCost FROM Inventory.tbinvent WHERE ItemID = ? AND LocationID = ?), "
    "?, ?, ?, ?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const QByteArray kStockMove = "UPDATE Inventory.tbinvent SET StockOnHand = StockOnHand + ? "
                              "WHERE ItemID = ? AND LocationID = ?";
const QByteArray kIssue =
    "UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I', ReferenceNum = ?, "
    "IssuedDate = ?, IssuedBy = ? WHERE RequestNum = ? AND RecordStatus = 'P'";
const QByteArray kPrintLine =
    "INSERT INTO Inventory.tbPharmaChargePrint (UserID, RefNum, Description, Quantity, "
    "Amount, IdNum, ItemID, Dosage) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
} // namespace statements

// One raw posting: post() gives its number.
class RawSide {
public:
    virtual ~RawSide() = default;
    virtual QByteArray post(bool issuing) = 0;
    // The statements of one posting, as "sql | values" (the program's form on a server; SQLite's
    // expanded text on the embedded engine).
    virtual QStringList statementsOf(const std::function<void()>& work) = 0;
    // The baseline's engine settings, for the summary.
    virtual QString settings() const = 0;
};

// The posting's statements as the program's layer words them, prepared once on the raw
// connection, values bound from buffers made once.
class RawPosting : public RawSide {
public:
    RawPosting(benchsupport::RawConnection& db, const QStringList& items, QByteArray pdeaFilter)
        : db_(db), pdeaFilter_(std::move(pdeaFilter)) {
        for (const QString& item : items)
            items_ << item.toUtf8();
        benchsupport::addRawNumbering(db_);
        // The server function that the regulated-items check asks for its query, as the
        // database's own function: it answers the same text.
        sqlite3_create_function_v2(
            db_.handle(), "Fn_Inv_PDEASQL", 1, SQLITE_UTF8, &pdeaFilter_,
            [](sqlite3_context* context, int, sqlite3_value**) {
                const auto* text = static_cast<const QByteArray*>(sqlite3_user_data(context));
                sqlite3_result_text(context, text->constData(), int(text->size()), SQLITE_STATIC);
            },
            nullptr, nullptr, nullptr);
        // The function that deletes the slip's print lines, as the database's own: the same
        // statement on the same connection.
        sqlite3_create_function_v2(
            db_.handle(), "Pharma_DeleteLines", 4, SQLITE_UTF8, &db_,
            [](sqlite3_context* context, int, sqlite3_value** values) {
                auto* raw = static_cast<benchsupport::RawConnection*>(sqlite3_user_data(context));
                sqlite3_stmt* erase = raw->statement(statements::kErase);
                for (int i = 1; i <= 3; ++i)
                    sqlite3_bind_value(erase, i, values[i]);
                raw->run(erase);
                sqlite3_result_int(context, sqlite3_changes(raw->handle()));
            },
            nullptr, nullptr, nullptr);
        QByteArray marks;
        for (int i = 0; i < items_.size(); ++i)
            marks += i ? ",?" : "?";
        regulatedTail_ = " and b.itemid in (" + marks + ")  order by b.itemname ";
    }

    QStringList statementsOf(const std::function<void()>& work) override {
        return benchsupport::statementsRun(db_.handle(), work);
    }
    QString settings() const override { return db_.settings(); }

    QByteArray post(bool issuing) override {
        regulatedItems();
        for (const char* key : {"14", "15"}) {
            sqlite3_stmt* st = db_.statement(statements::kSwitch);
            bind(st, 1, key);
            db_.run(st);
        }

        db_.begin();
        slip_ = takeNumber();
        sqlite3_stmt* erase = db_.statement(statements::kEraseCall);
        bind(erase, 1, "ChargePrint"), bind(erase, 2, kEmployee8), bind(erase, 3, kPatient8),
            bind(erase, 4, slip_);
        db_.run(erase);

        for (const QByteArray& item : std::as_const(items_)) {
            const QByteArray request = issuing ? QByteArray::number(nextRequest++) : QByteArray();
            addLine(item, request);
            takeOffStock(item);
            if (!request.isEmpty())
                issue(request);
            addPrintLine(item);
        }
        db_.commit();
        return slip_;
    }

private:
    static void bind(sqlite3_stmt* st, int i, const QByteArray& text) {
        sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_STATIC);
    }
    static void bind(sqlite3_stmt* st, int i, const char* text) {
        sqlite3_bind_text(st, i, text, -1, SQLITE_STATIC);
    }

    void regulatedItems() {
        sqlite3_stmt* filter = db_.statement(statements::kRegulatedQuery);
        bind(filter, 1, "('20')");
        if (sqlite3_step(filter) != SQLITE_ROW)
            db_.fail("Fn_Inv_PDEASQL");
        const QByteArray query(reinterpret_cast<const char*>(sqlite3_column_text(filter, 0)),
                               sqlite3_column_bytes(filter, 0));
        sqlite3_reset(filter);
        sqlite3_stmt* regulated = db_.statement(query + regulatedTail_);
        for (int i = 0; i < items_.size(); ++i)
            bind(regulated, i + 1, items_.at(i));
        int rc;
        int rows = 0;
        while ((rc = sqlite3_step(regulated)) == SQLITE_ROW)
            ++rows;
        if (rc != SQLITE_DONE || rows > 0)
            db_.fail("regulated items");
    }

    QByteArray takeNumber() {
        sqlite3_stmt* st = db_.statement(statements::kTake);
        bind(st, 1, kSeries), bind(st, 2, "");
        if (sqlite3_step(st) != SQLITE_ROW)
            db_.fail("no number taken");
        const QByteArray number(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_reset(st);
        return number;
    }

    void addLine(const QByteArray& item, const QByteArray& request) {
        sqlite3_stmt* st = db_.statement(statements::kLine);
        sqlite3_clear_bindings(st); // the NULLs
        bind(st, 1, kHospNum8), bind(st, 2, kPatient8), bind(st, 3, item);
        bind(st, 4, "2025-03-14 10:00:00"), bind(st, 5, slip_);
        sqlite3_bind_double(st, 6, 2), sqlite3_bind_double(st, 7, 0);
        sqlite3_bind_double(st, 8, 25);
        bind(st, 9, item), bind(st, 10, "20");
        bind(st, 11, kEmployee8), bind(st, 12, "TID"), bind(st, 13, "101"), bind(st, 14, "20");
        bind(st, 15, "ICU-01"), sqlite3_bind_int(st, 16, 1), bind(st, 17, "PH"), bind(st, 18, "PH");
        bind(st, 21, ""), bind(st, 22, request);  // 19, 20 NULL
        sqlite3_bind_int(st, 24, 1);              // 23 NULL
        bind(st, 27, item), bind(st, 29, kHost8); // 25, 26, 28, 30, 31 NULL
        bind(st, 32, "LOT-1"), bind(st, 33, "RX-1"), bind(st, 34, "");
        db_.run(st);
    }

    void takeOffStock(const QByteArray& item) {
        sqlite3_stmt* st = db_.statement(statements::kStockMove);
        sqlite3_bind_double(st, 1, -2), bind(st, 2, item), bind(st, 3, "20");
        db_.run(st);
    }

    void issue(const QByteArray& request) {
        sqlite3_stmt* st = db_.statement(statements::kIssue);
        bind(st, 1, slip_), bind(st, 2, "2025-03-14 10:00:00"), bind(st, 3, kEmployee8);
        sqlite3_bind_int64(st, 4, request.toLongLong());
        db_.run(st);
        if (sqlite3_changes(db_.handle()) != 1)
            db_.fail("the request was not pending");
    }

    void addPrintLine(const QByteArray& item) {
        sqlite3_stmt* st = db_.statement(statements::kPrintLine);
        bind(st, 1, kEmployee8), bind(st, 2, slip_), bind(st, 3, item);
        sqlite3_bind_double(st, 4, 2), sqlite3_bind_double(st, 5, 25);
        bind(st, 6, kPatient8), bind(st, 7, item), bind(st, 8, "TID");
        db_.run(st);
    }

    const QByteArray kSeries = "DispensingChargeSlip";
    const QByteArray kPatient8 = kPatient.toUtf8();
    const QByteArray kHospNum8 = kHospNum.toUtf8();
    const QByteArray kEmployee8 = kEmployee.toUtf8();
    const QByteArray kHost8 = kHost.toUtf8();

    benchsupport::RawConnection& db_;
    QByteArray pdeaFilter_;
    QByteArray regulatedTail_;
    QList<QByteArray> items_;
    QByteArray slip_;
};

// The same posting on bare libpq: the write lock the program's transaction takes, then the same
// statements, prepared once, with the same values as text.
class PgRawPosting : public RawSide {
public:
    PgRawPosting(const QString& url, const QStringList& items) : db_(url) {
        for (const QString& item : items)
            items_ << item.toUtf8();
        QByteArray marks;
        for (int i = 0; i < items_.size(); ++i)
            marks += i ? ",?" : "?";
        regulatedTail_ = " and b.itemid in (" + marks + ")  order by b.itemname ";
        // Sessions of the program's layer read the server's clock in the workstation's zone.
        db_.exec(("SET TimeZone = '" + QTimeZone::systemTimeZoneId() + "'").constData());
    }

    QStringList statementsOf(const std::function<void()>& work) override {
        QStringList trace;
        db_.setTrace(&trace);
        work();
        db_.setTrace(nullptr);
        return trace;
    }
    QString settings() const override {
        return QStringLiteral("libpq, one connection, READ COMMITTED with the owner's write lock");
    }

    QByteArray post(bool issuing) override {
        regulatedItems();
        for (const char* key : {"14", "15"})
            PQclear(db_.run(statements::kSwitch, {key}));
        db_.exec("BEGIN ISOLATION LEVEL READ COMMITTED; SELECT public.pharma_writelockfor(" +
                 QByteArray::number(db::kServerLockVersion) + ")");
        slip_ = takeNumber();
        PQclear(db_.run(statements::kEraseCall,
                        {"ChargePrint", kEmployee8, kPatient8, slip_.constData()}));
        for (const QByteArray& item : std::as_const(items_)) {
            const QByteArray request = issuing ? QByteArray::number(nextRequest++) : QByteArray();
            PQclear(db_.run(statements::kLine, {kHospNum8,
                                                kPatient8,
                                                item.constData(),
                                                "2025-03-14 10:00:00",
                                                slip_.constData(),
                                                "2",
                                                "0",
                                                "25.00",
                                                item.constData(),
                                                "20",
                                                kEmployee8,
                                                "TID",
                                                "101",
                                                "20",
                                                "ICU-01",
                                                "1",
                                                "PH",
                                                "PH",
                                                nullptr,
                                                nullptr,
                                                "",
                                                request.constData(),
                                                nullptr,
                                                "1",
                                                nullptr,
                                                nullptr,
                                                item.constData(),
                                                nullptr,
                                                kHost8,
                                                nullptr,
                                                nullptr,
                                                "LOT-1",
                                                "RX-1",
                                                ""}));
            PQclear(db_.run(statements::kStockMove, {"-2", item.constData(), "20"}));
            if (issuing) {
                PGresult* issued =
                    db_.run(statements::kIssue, {slip_.constData(), "2025-03-14 10:00:00",
                                                 kEmployee8, request.constData()});
                const bool one = QByteArray(PQcmdTuples(issued)) == "1";
                PQclear(issued);
                if (!one)
                    db_.fail("the request was not pending");
            }
            PQclear(
                db_.run(statements::kPrintLine, {kEmployee8, slip_.constData(), item.constData(),
                                                 "2", "25", kPatient8, item.constData(), "TID"}));
        }
        db_.exec("COMMIT");
        return slip_;
    }

private:
    void regulatedItems() {
        PGresult* filter = db_.run(statements::kRegulatedQuery, {"('20')"});
        const QByteArray query = PQgetvalue(filter, 0, 0);
        PQclear(filter);
        std::vector<const char*> values;
        for (const QByteArray& item : std::as_const(items_))
            values.push_back(item.constData());
        PGresult* regulated = db_.run(query + regulatedTail_, values);
        const int rows = PQntuples(regulated);
        PQclear(regulated);
        if (rows > 0)
            db_.fail("regulated items");
    }
    QByteArray takeNumber() {
        PGresult* res = db_.run(statements::kTake, {kSeries, ""});
        if (PQntuples(res) != 1) {
            PQclear(res);
            db_.fail("no number taken");
        }
        const QByteArray number(PQgetvalue(res, 0, 0));
        PQclear(res);
        return number;
    }

    static constexpr const char* kSeries = "DispensingChargeSlip";
    const QByteArray kPatientBytes = kPatient.toUtf8();
    const QByteArray kHospNumBytes = kHospNum.toUtf8();
    const QByteArray kEmployeeBytes = kEmployee.toUtf8();
    const QByteArray kHostBytes = kHost.toUtf8();
    const char* kPatient8 = kPatientBytes.constData();
    const char* kHospNum8 = kHospNumBytes.constData();
    const char* kEmployee8 = kEmployeeBytes.constData();
    const char* kHost8 = kHostBytes.constData();

    benchsupport::RawPgConnection db_;
    QByteArray regulatedTail_;
    QList<QByteArray> items_;
    QByteArray slip_;
};

// --- the benchmarks -------------------------------------------------------------------------

// One kind of posting: its times and syncs on each side.
struct Kind {
    const char* name;
    bool issuing; // a station request issued with each line: Station.db written too
    benchsupport::Samples programTimes;
    benchsupport::Samples rawTimes;
    benchsupport::Samples unrecordedTimes; // the raw posting with the record's triggers off
    qint64 programSyncs = 0;
    qint64 rawSyncs = 0;
};

struct Bench {
    ProgramPosting program;
    std::unique_ptr<benchsupport::RawConnection> rawConnection; // the embedded engine's
    std::unique_ptr<RawSide> raw;
    // On a server: the raw posting as the owner with the record's triggers off, so that the
    // record's share shows beside the raw figure.
    std::unique_ptr<RawSide> unrecorded;
    Kind oneFile{.name = "one file",
                 .issuing = false,
                 .programTimes = {},
                 .rawTimes = {},
                 .unrecordedTimes = {}};
    Kind twoFiles{.name = "two files",
                  .issuing = true,
                  .programTimes = {},
                  .rawTimes = {},
                  .unrecordedTimes = {}};
};
Bench* bench = nullptr;

// Runs `post`, adding the syncs it made to `syncs` (the embedded engine's; none on a server).
void counted(qint64& syncs, const std::function<void()>& post) {
    const int before = countingvfs::syncs();
    post();
    syncs += countingvfs::syncs() - before;
}

// The statements of one posting of each side, each side's slip and request numbers masked: they
// must match.
bool sameStatements(const Kind& kind) {
    QString programSlip;
    QByteArray rawSlip;
    const auto postProgram = [&] { programSlip = bench->program.post(kind.issuing); };
    QStringList program = connection().engine() == db::Engine::SQLite
                              ? benchsupport::statementsRun(
                                    static_cast<sqlite3*>(connection().nativeHandle()), postProgram)
                              : benchsupport::programStatements(connection(), postProgram);
    QStringList raw = bench->raw->statementsOf([&] { rawSlip = bench->raw->post(kind.issuing); });
    static const QRegularExpression request(QStringLiteral("\\b7\\d{6}\\b"));
    for (QString& statement : program)
        statement = statement.simplified()
                        .replace(programSlip, QStringLiteral("<slip>"))
                        .replace(request, QStringLiteral("<request>"));
    for (QString& statement : raw)
        statement = statement.simplified()
                        .replace(QString::fromUtf8(rawSlip), QStringLiteral("<slip>"))
                        .replace(request, QStringLiteral("<request>"));
    if (program == raw)
        return true;
    std::fprintf(stderr, "The raw baseline does not run the posting's statements (%s):\n",
                 kind.name);
    for (qsizetype i = 0; i < std::max(program.size(), raw.size()); ++i) {
        if (program.value(i) == raw.value(i))
            continue;
        std::fprintf(stderr, "statement %lld\n  posting: %s\n  raw:     %s\n",
                     static_cast<long long>(i + 1), qPrintable(program.value(i)),
                     qPrintable(raw.value(i)));
        break;
    }
    return false;
}

// Each iteration posts once through the program and once raw, in turns of which goes first; the
// iteration's time is the program's posting. On a server the raw posting without the record runs
// in the same turns, each side going first in its turn.
void postBesideRaw(benchmark::State& state, Kind& kind) {
    if (!bench->unrecorded) {
        benchsupport::timeBesideRaw(
            state, [&] { counted(kind.programSyncs, [&] { bench->program.post(kind.issuing); }); },
            [&] { counted(kind.rawSyncs, [&] { bench->raw->post(kind.issuing); }); },
            kind.programTimes, kind.rawTimes);
        state.SetItemsProcessed(state.iterations() * kLines);
        return;
    }
    const std::function<void()> sides[] = {[&] { bench->program.post(kind.issuing); },
                                           [&] { bench->raw->post(kind.issuing); },
                                           [&] { bench->unrecorded->post(kind.issuing); }};
    benchsupport::Samples* times[] = {&kind.programTimes, &kind.rawTimes, &kind.unrecordedTimes};
    qint64 turn = 0;
    for (auto _ : state) {
        qint64 ns[3] = {};
        for (int i = 0; i < 3; ++i) {
            const int side = int((turn + i) % 3);
            QElapsedTimer timer;
            timer.start();
            sides[side]();
            ns[side] = timer.nsecsElapsed();
        }
        ++turn;
        for (int side = 0; side < 3; ++side)
            times[side]->add(ns[side]);
        state.SetIterationTime(double(ns[0]) / 1e9);
    }
    state.counters["median_ms"] = kind.programTimes.median();
    state.counters["raw_median_ms"] = kind.rawTimes.median();
    state.counters["unrecorded_median_ms"] = kind.unrecordedTimes.median();
    state.counters["ratio_median"] = kind.programTimes.median() / kind.rawTimes.median();
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_ChecksOnly(benchmark::State& state) {
    using namespace mdlMain;
    for (auto _ : state) {
        PostingChecks::RegulatedItems(QStringLiteral("101"), *bench->program.grid);
        PostingChecks::WholeQuantities(*bench->program.grid, 5);
        PostingChecks::QtyAmountLimits(*bench->program.grid, 5, 7);
        gblnLimitsConfirmed = false;
    }
}
BENCHMARK(BM_ChecksOnly)->Unit(benchmark::kMillisecond);

void BM_PrintLinesOnly(benchmark::State& state) {
    using namespace mdlMain;
    for (auto _ : state) {
        db::Transaction t(connection());
        for (const QString& item : std::as_const(bench->program.items))
            AppendCharge(kEmployee, QStringLiteral("X"), item, 2,
                         platform::Money::fromCentavos(2500), kPatient, item,
                         QStringLiteral("TID"));
        t.commit();
    }
}
BENCHMARK(BM_PrintLinesOnly)->Unit(benchmark::kMillisecond);

int postings() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PHARMACY_BENCH_POSTINGS", &ok);
    return ok && n > 0 ? n : 1000;
}

// The pending requests that the two-file postings of every side issue: each posts the timed
// postings, one more for the statement check, and any that a benchmark's first run adds.
void addRequests(db::Connection& c) {
    hospitaldb::BulkInsert requests(c, QStringLiteral("Station.tbnursecommunicationfile"),
                                    {QStringLiteral("RequestNum"), QStringLiteral("IdNum"),
                                     QStringLiteral("ItemID"), QStringLiteral("Quantity"),
                                     QStringLiteral("StationID"), QStringLiteral("RecordStatus")});
    for (int i = 0; i < 3 * kLines * (postings() + 10); ++i)
        requests.add({kFirstRequest + i, kPatient, QStringLiteral("10001"), 2,
                      QStringLiteral("ICU"), QStringLiteral("P")});
    requests.flush();
}

void printSummary(const QString& settings) {
    const bool counting = connection().engine() == db::Engine::SQLite;
    std::printf("\n%s: postings of %d lines beside the raw baseline, stock card of %lld lines\n"
                "(%s)\n",
                benchsupport::engineName(), kLines,
                static_cast<long long>(benchsupport::stockCardLines()), qPrintable(settings));
    std::printf("%-21s %9s %12s %16s %12s %8s\n", "", "postings", "median ms", "slowest 1 % ms",
                "max ms", "syncs");
    for (const Kind* kind : {&bench->oneFile, &bench->twoFiles}) {
        const auto& p = kind->programTimes;
        const auto& r = kind->rawTimes;
        if (p.size() == 0)
            continue;
        const auto syncs = [&](qint64 total) {
            return counting ? QString::number(double(total) / double(p.size()), 'f', 1)
                            : QStringLiteral("-");
        };
        std::printf("%-21s %9zu %12.2f %16.2f %12.2f %8s\n",
                    qPrintable(QStringLiteral("%1, posting").arg(kind->name)), p.size(), p.median(),
                    p.p99(), p.max(), qPrintable(syncs(kind->programSyncs)));
        std::printf("%-21s %9zu %12.2f %16.2f %12.2f %8s\n",
                    qPrintable(QStringLiteral("%1, raw").arg(kind->name)), r.size(), r.median(),
                    r.p99(), r.max(), qPrintable(syncs(kind->rawSyncs)));
        std::printf("%-21s %9s %12.2f %16.2f\n",
                    qPrintable(QStringLiteral("%1, ratio").arg(kind->name)), "",
                    p.median() / r.median(), p.p99() / r.p99());
        const auto& u = kind->unrecordedTimes;
        if (u.size() == 0)
            continue;
        std::printf("%-21s %9zu %12.2f %16.2f %12.2f %8s\n",
                    qPrintable(QStringLiteral("%1, raw unrecorded").arg(kind->name)), u.size(),
                    u.median(), u.p99(), u.max(), "-");
        std::printf("%-21s %9s %12.2f %16.2f\n",
                    qPrintable(QStringLiteral("%1, ratio unrec.").arg(kind->name)), "",
                    p.median() / u.median(), p.p99() / u.p99());
        std::printf("%s: the record's share of the raw posting %.0f %% (%.2f of %.2f ms)\n",
                    kind->name, 100.0 * (r.median() - u.median()) / r.median(),
                    r.median() - u.median(), r.median());
    }
    if (!bench->unrecorded)
        return;
    std::printf("\nThe posting and \"raw\" log on as a workstation's log-in made by the grant, "
                "whose lines the record of who wrote each line notes; \"raw unrecorded\" is the "
                "same raw posting as the owner with the record's triggers off. Ratio: the posting "
                "over raw; ratio unrec.: over raw unrecorded.\n");
}

// Logs on to the hospital as the bench's pharmacist on workstation `host` and readies the
// posting's items and grid.
bool logOn(const QString& host) {
    mdlMain::SessionComponent =
        suite::createComponentAs<suite::SessionComponent>(QStringLiteral("SessionComponent"));
    mdlMain::SessionComponent->PasswordDeptCode = QStringLiteral("15");
    QString message;
    if (!mdlMain::SessionComponent->logOn(kEmployee, QStringLiteral("PHARMA"), message)) {
        std::fprintf(stderr, "cannot log on: %s\n", qPrintable(message));
        return false;
    }
    mdlMain::DrugComponent =
        suite::createComponentAs<suite::DrugComponent>(QStringLiteral("DrugComponent"));
    mdlMain::DrugComponent->InitConnect(connection().connectionString());
    mdlMain::gstrEmployeeCode = kEmployee;
    mdlMain::gstrHostID = host;
    // Any question is answered Yes: nobody sits at the bench.
    platform::setMsgBoxResponder([](const platform::MessageBoxCall&) { return platform::vbYes; });
    return true;
}

ProgramPosting programPosting() {
    ProgramPosting posting;
    const db::Recordset items = connection().open(
        QStringLiteral("SELECT m.ItemID FROM Inventory.tbInvMaster m JOIN Inventory.tbinvent i ON "
                       "i.ItemID = m.ItemID AND i.LocationID = '20' WHERE m.PDEA = 0 "
                       "ORDER BY m.ItemID LIMIT ?"),
        {kLines});
    for (int r = 0; r < items.recordCount(); ++r)
        posting.items << items.value(r, 0).toString();
    posting.grid = std::make_unique<QTableWidget>(kLines + 1, 8);
    for (int r = 0; r < posting.items.size(); ++r) {
        posting.grid->setItem(r + 1, 1, new QTableWidgetItem(posting.items.at(r)));
        posting.grid->setItem(r + 1, 5, new QTableWidgetItem(QStringLiteral("2")));
        posting.grid->setItem(r + 1, 7, new QTableWidgetItem(QStringLiteral("25.00")));
    }
    return posting;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);
    if (benchsupport::benchServer().isEmpty())
        countingvfs::installDefault(0);

    const auto scratch = benchsupport::scratchFolder();
    benchsupport::Hospital hospital(*scratch);
    benchsupport::makeHospital(hospital, &addRequests);
    benchsupport::useHospital(*scratch, hospital.location());
    if (!logOn(kHost))
        return 1;

    Bench state;
    state.program = programPosting();
    bench = &state;

    int result = 0;
    try {
        if (connection().engine() == db::Engine::SQLite) {
            state.rawConnection = std::make_unique<benchsupport::RawConnection>(
                static_cast<sqlite3*>(connection().nativeHandle()));
            const QByteArray pdea =
                connection()
                    .open(QStringLiteral("SELECT Fn_Inv_PDEASQL(?)"), {QStringLiteral("('20')")})
                    .value(0, 0)
                    .toString()
                    .toUtf8();
            state.raw =
                std::make_unique<RawPosting>(*state.rawConnection, state.program.items, pdea);
        } else {
            state.raw = std::make_unique<PgRawPosting>(hospital.location(), state.program.items);
            if (const QString off = hospital.withoutRecordLocation(); !off.isEmpty())
                state.unrecorded = std::make_unique<PgRawPosting>(off, state.program.items);
            else
                std::fprintf(stderr, "the bench server's user may not switch the record's "
                                     "triggers off: no unrecorded baseline\n");
        }
        if (!sameStatements(state.oneFile) || !sameStatements(state.twoFiles)) {
            result = 1;
        } else {
            for (Kind* kind : {&state.oneFile, &state.twoFiles})
                benchmark::RegisterBenchmark(
                    kind->issuing ? "BM_TwoFilePostingBesideRaw" : "BM_PostingBesideRaw",
                    [kind](benchmark::State& s) { postBesideRaw(s, *kind); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseManualTime()
                    ->Iterations(postings());
            benchmark::RunSpecifiedBenchmarks();
            printSummary(state.raw->settings());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    benchmark::Shutdown();
    state.raw.reset();
    state.unrecorded.reset();
    state.rawConnection.reset();
    bench = nullptr;
    mdlMain::releaseAll();
    return result;
}
