// Print of a 30-line cash sale in the cash-sales window (15 drug lines and 15 supply lines: three
// drug slips and three non-drug slips), on a hospital whose stock card holds a million lines and
// whose cash stock card 200,000, timed beside a raw baseline: the same inserts and updates on the
// bare SQLite C API in one transaction, on a connection of its own with the program's journal
// and sync settings. The two take turns. The receipt is left out of both (its report file is not
// found, which the window reports after the commit): the bench measures the posting.
//
//   scripts/bench CashSaleBench [--lines 5000000] [--postings 200]
// PHARMACY_BENCH_LINES sets the size of the stock card (default 1000000), PHARMACY_BENCH_POSTINGS
// the number of timed sales of each side (default 200), PHARMACY_BENCH_DIR where the hospital is
// made (default the temp folder).

#include "BenchSupport.h"
#include "cash/frmEntryCash.h"
#include "core/SharedDb.h"
#include "core/SlipPrinting.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmLogOff.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/widgets/FlexGrid.h"
#include "suite/SessionComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

// The drug lines come first in sale.lines and the supply lines after them. RawSale::post relies on
// index kDrugLines being the first supply line, and openSale expects kLines grid rows below the
// header.
constexpr int kDrugLines = 15;
constexpr int kSupplyLines = 15;
constexpr int kLines = kDrugLines + kSupplyLines;
// measuredOrTiny picks between the two sizes. With 200,000 lines, addCashStockCard leaves the cash
// counter at 28672.
const int kCashStockCardLines = benchsupport::measuredOrTiny(200'000, 1'000);
const QString kEmployee = QStringLiteral("1001");
const QString kHost = QStringLiteral("BENCH-01");
using Col = frmEntryCash::Column;

// The program's side, the order setup and the raw baseline all reach the hospital through this
// session connection. main builds the RawConnection on its native handle.
db::Connection& connection() {
    return mdlMain::sessionConnection();
}

// The three fields are written into the grid's code, description and class columns. description is
// the item's name and description joined by one space.
struct Line {
    QString item;
    QString description;
    QString classId;
};

// nextRequest is incremented before use, so the first order gets 900001. The counter keeps its
// value between sales, so every sale, on either side, gets 30 request numbers not used before.
struct Sale {
    QString patient;
    QString hospNum;
    QString room;
    QList<Line> lines;
    int nextRequest = 900000;

    // The patient's 30 paid orders, not yet dispensed; returns their request numbers.
    QStringList addPaidOrders() {
        // Each line gets a prescription that is assessed but not dispensed, and a
        // cash-communication row with a receipt number and paid date. Both tables are written in
        // one transaction.
        QStringList requests;
        db::Transaction t(connection());
        for (const Line& line : std::as_const(lines)) {
            const int request = ++nextRequest;
            requests << QString::number(request);
            connection().execute(
                QStringLiteral("INSERT INTO Inventory.tbInvPrescription (RequestNum, IdNum, "
                               "HospNum, ItemID, Quantity, DosageID, StationID, RoomID, TransDate, "
                               "isAssessed) VALUES (?, ?, ?, ?, 2, 'TID', 'MW', ?, "
                               "'2025-03-14 08:00:00', 1)"),
                {request, patient, hospNum, line.item, room});
            // ORNumber is filled in and RecordStatus is left null, which is what RawSale::close
            // requires before it marks the row paid. RequestNum is bound as text here but as an
            // integer in the prescription insert, and close binds each table the same way.
            connection().execute(
                QStringLiteral("INSERT INTO Billing.tbCashCommunication (Refnum, IdNum, HospNum, "
                               "PatientName, RoomID, ItemID, Quantity, Amount, RequestNum, "
                               "TransDate, ORNumber, PaidDate) VALUES ('PH990001', ?, ?, 'BENCH', "
                               "?, ?, 2, 20, ?, '2025-03-14 09:00:00', '990001', "
                               "'2025-03-14 09:30:00')"),
                {patient, hospNum, room, line.item, QString::number(request)});
        }
        t.commit();
        return requests;
    }
};

// --- the program's Print --------------------------------------------------------------------

// The window opened on the patient's paid orders, each line given its item as item entry leaves
// it; Print is then ready to run.
std::unique_ptr<frmEntryCash> openSale(const Sale& sale) {
    // The patient and room are set before the window is made. The row check below confirms that
    // the window found this patient's 30 orders.
    frmEntryCash::setRoomID(sale.room);
    frmEntryCash::setIDNum(sale.patient);
    auto window = std::make_unique<frmEntryCash>();
    window->show();
    // One pass of the event loop after show, so anything show queued has run before the rows are
    // counted.
    QApplication::processEvents();
    platform::FlexGrid& grid = *window->entry().flexMSEntry();
    // Row 0 is the header, so 30 orders give 31 rows, and the loop below fills rows 1 to 30.
    if (grid.Rows() != kLines + 1)
        throw std::runtime_error("the window did not load the 30 orders");
    // Each line is priced the same way the raw baseline prices it: unit price 10 times quantity 2
    // gives an amount of 20.
    for (int row = 1; row <= kLines; ++row) {
        const Line& line = sale.lines.at(row - 1);
        grid.setTextMatrix(row, Col::colCode, line.item);
        grid.setTextMatrix(row, Col::colDescription, line.description);
        grid.setTextMatrix(row, Col::colUnitPrice, QStringLiteral("10.00"));
        grid.setTextMatrix(row, Col::colQuantity, QStringLiteral("2"));
        grid.setTextMatrix(row, Col::colAmount, QStringLiteral("20.00"));
        grid.setTextMatrix(row, Col::colPriceOut, QStringLiteral("10"));
        grid.setTextMatrix(row, Col::colClass, line.classId);
        grid.setTextMatrix(row, Col::colGeneric, QString());
        grid.setTextMatrix(row, Col::colFullAmount, QStringLiteral("20.00"));
    }
    // CanSave is the window's own check before Print. Throwing here keeps a sale the window would
    // refuse from being timed.
    if (!window->CanSave())
        throw std::runtime_error("the sale cannot be printed");
    return window;
}

// --- the raw baseline -----------------------------------------------------------------------

// The sale's writes as the program's posting words them, prepared once on the raw connection.
class RawSale {
public:
    // The object keeps references to the connection and the sale, so both must outlive it. main
    // resets raw before rawConnection for this reason.
    RawSale(benchsupport::RawConnection& db, const Sale& sale) : db_(db), sale_(sale) {}

    // One transaction does all the writes in order. It clears this host's print rows, reads the
    // cash number and inserts the number group keyed on the first slip. Then each line gets a
    // stock-card line, a cash line and a print line, and its order is closed.
    void post(const QStringList& requests) {
        db_.begin();
        sqlite3_stmt* erase =
            db_.statement("DELETE FROM Inventory.tbPharmaCashPrint WHERE UserID = ?");
        bind(erase, 1, kHost8);
        db_.run(erase);
        const QByteArray patient = sale_.patient.toUtf8();
        const QByteArray hospNum = sale_.hospNum.toUtf8();
        readNumber();
        sqlite3_stmt* group = db_.statement(
            "INSERT INTO Inventory.tbPharmaCashNumberGroup (CISlip, DrugGroup, NonDrugGroup, "
            "ReportDate, HostID, TransDate) VALUES (?, 'PH57', 'SC12', '2025-03-14', ?, "
            "'2025-03-14 10:00:00') ON CONFLICT DO NOTHING");
        // A slip is "PH" followed by the cash number padded to eight digits, so 28672 becomes
        // PH00028672. ON CONFLICT DO NOTHING lets the group insert pass when a group with that
        // first slip already exists.
        const QByteArray first = "PH" + QByteArray::number(cashNumber_).rightJustified(8, '0');
        bind(group, 1, first), bind(group, 2, kHost8);
        db_.run(group);
        for (int i = 0; i < kLines; ++i) {
            // Slips of 6, 7 and 2 lines in each pass; the non-drug pass starts a slip of its own.
            if (i == kDrugLines || i % kDrugLines == 6 || i % kDrugLines == 13)
                advance();
            const QByteArray slip = "PH" + QByteArray::number(cashNumber_).rightJustified(8, '0');
            const QByteArray item = sale_.lines.at(i).item.toUtf8();
            addStockCardLine(hospNum, patient, item, slip);
            addCashLine(hospNum, patient, item, slip);
            addPrintLine(patient, item, slip);
            close(requests.at(i).toUtf8());
        }
        db_.commit();
    }

private:
    // SQLITE_STATIC means SQLite does not copy the text. Every caller runs the statement while its
    // arrays are still alive, and every parameter is bound again before each later run.
    static void bind(sqlite3_stmt* st, int i, const QByteArray& text) {
        sqlite3_bind_text(st, i, text.constData(), int(text.size()), SQLITE_STATIC);
    }
    static void bind(sqlite3_stmt* st, int i, const char* text) {
        sqlite3_bind_text(st, i, text, -1, SQLITE_STATIC);
    }

    // The stored counter is raised first and then read back, so cashNumber_ always matches the
    // table.
    void advance() {
        db_.run(db_.statement("UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = CashNumber + "
                              "1 WHERE NumbersID = 1"));
        readNumber();
    }

    // A missing counter row goes to db_.fail. Resetting the statement lets the same prepared
    // statement be stepped again on the next read.
    void readNumber() {
        sqlite3_stmt* st = db_.statement(
            "SELECT CashNumber FROM Inventory.tbPharmaCashNumbers WHERE NumbersID = 1");
        if (sqlite3_step(st) != SQLITE_ROW)
            db_.fail("no cash numbers");
        cashNumber_ = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
    }

    void addStockCardLine(const QByteArray& hospNum, const QByteArray& patient,
                          const QByteArray& item, const QByteArray& slip) {
        // UnitCost comes from the item's inventory row at location 20. itemsOfType only picks
        // items that have such a row.
        sqlite3_stmt* st = db_.statement(
            "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
            "Quantity, QtyIssued, Amount, UnitCost, UserID, DoctorID, LocationID, RevenueID, "
            "RoomID, Shift, SummaryCode, LineCode, PatientType, RequestSource, CashIDnum, "
            "ReportDate, HostID) VALUES (?, ?, ?, '2025-03-14 10:00:00', ?, 2, 0, 20, (SELECT "
            "UnitCost FROM Inventory.tbinvent WHERE ItemID = ? AND LocationID = '20'), ?, '', "
            "'20', 'PH', 'PH', 1, 'CASH', 'PH57', 'O', 1, ?, '2025-03-14', ?)");
        bind(st, 1, hospNum), bind(st, 2, patient), bind(st, 3, item), bind(st, 4, slip);
        bind(st, 5, item), bind(st, 6, kEmployee8), bind(st, 7, patient), bind(st, 8, kHost8);
        db_.run(st);
    }

    void addCashLine(const QByteArray& hospNum, const QByteArray& patient, const QByteArray& item,
                     const QByteArray& slip) {
        sqlite3_stmt* st = db_.statement(
            "INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, HospNum, IdNum, CashIDnum, "
            "ItemID, TransDate, Quantity, UnitPrice, Discount, Amount, UserID, DoctorID, "
            "LocationID, Shift, LineCode, PatientType, ReportDate, HostID) VALUES (?, ?, ?, ?, ?, "
            "'2025-03-14 10:00:00', 2, 10, 0, 20, ?, '', '20', 1, 'PH57', 'O', '2025-03-14', ?)");
        bind(st, 1, slip), bind(st, 2, hospNum), bind(st, 3, patient), bind(st, 4, patient);
        bind(st, 5, item), bind(st, 6, kEmployee8), bind(st, 7, kHost8);
        db_.run(st);
    }

    void addPrintLine(const QByteArray& patient, const QByteArray& item, const QByteArray& slip) {
        // INSERT … SELECT writes a row only if the item is in tbInvMaster. The description is
        // trimmed, so an empty ItemDesc leaves no trailing space.
        sqlite3_stmt* st = db_.statement(
            "INSERT INTO Inventory.tbPharmaCashPrint (UserID, CISlip, IdNum, ItemID, Description, "
            "Quantity, UnitPrice, Discount, Amount, PatientName, Doctor) SELECT ?, ?, ?, ?, "
            "trim(coalesce(ItemName, '') || ' ' || coalesce(ItemDesc, '')), 2, 10, 0, 20, "
            "'BENCH', '' FROM Inventory.tbInvMaster WHERE ItemID = ?");
        bind(st, 1, kHost8), bind(st, 2, slip), bind(st, 3, patient), bind(st, 4, item);
        bind(st, 5, item);
        db_.run(st);
    }

    // The RecordStatus IS NULL conditions mean each order is closed once. Running it again for the
    // same requests changes nothing.
    void close(const QByteArray& request) {
        sqlite3_stmt* order = db_.statement("UPDATE Inventory.tbInvPrescription SET RecordStatus = "
                                            "'D' WHERE RequestNum = ? AND RecordStatus IS NULL");
        sqlite3_bind_int64(order, 1, request.toLongLong());
        db_.run(order);
        sqlite3_stmt* paid = db_.statement(
            "UPDATE Billing.tbCashCommunication SET RecordStatus = 'Y' WHERE RequestNum = ? AND "
            "ORNumber IS NOT NULL AND RecordStatus IS NULL");
        bind(paid, 1, request);
        db_.run(paid);
    }

    // UTF-8 copies are kept for the object's whole life because they are bound with SQLITE_STATIC
    // on every posting.
    const QByteArray kHost8 = kHost.toUtf8();
    const QByteArray kEmployee8 = kEmployee.toUtf8();
    benchsupport::RawConnection& db_;
    const Sale& sale_;
    // The value is set by readNumber before any slip number is built from it.
    qint64 cashNumber_ = 0;
};

// --- the benchmark --------------------------------------------------------------------------

struct Bench {
    // The two timing functions reach this through the global pointer bench. main sets the pointer
    // before registering the benchmark and clears it at the end.
    Sale sale;
    std::unique_ptr<benchsupport::RawConnection> rawConnection;
    std::unique_ptr<RawSale> raw;
    benchsupport::Samples programTimes;
    benchsupport::Samples rawTimes;
};
Bench* bench = nullptr;

// Adding the orders and opening the window happen outside the timer. Only the Print click is
// measured. The posted check comes after the time is read, and the window is destroyed on return.
qint64 timeProgram() {
    bench->sale.addPaidOrders();
    const auto window = openSale(bench->sale);
    QElapsedTimer timer;
    timer.start();
    window->cmdPrintSave_Click();
    const qint64 ns = timer.nsecsElapsed();
    if (!frmEntryCash::EntrySaved())
        throw std::runtime_error("the sale was not posted");
    return ns;
}

// The baseline also gets fresh paid orders for each sale, so its close updates find rows to
// change, just as the program's posting does.
qint64 timeRaw() {
    const QStringList requests = bench->sale.addPaidOrders();
    QElapsedTimer timer;
    timer.start();
    bench->raw->post(requests);
    return timer.nsecsElapsed();
}

void BM_CashSaleBesideRaw(benchmark::State& state) {
    benchsupport::timeMeasuredBesideRaw(state, &timeProgram, &timeRaw, bench->programTimes,
                                        bench->rawTimes);
    // Items are counted per line, so 200 sales count 6,000 items.
    state.SetItemsProcessed(state.iterations() * kLines);
}

// Falls back to 200 when the variable is unset, is not a number, or is zero or negative.
int postings() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PHARMACY_BENCH_POSTINGS", &ok);
    return ok && n > 0 ? n : 200;
}

// The cash stock card of earlier sales: slips below the cash number the sales go on with.
void addCashStockCard(db::Connection& c) {
    db::Transaction t(c);
    for (int i = 0; i < kCashStockCardLines; ++i)
        c.execute(QStringLiteral("INSERT INTO Inventory.tbPharmaCashStockCard (CISlip, HospNum, "
                                 "IdNum, ItemID, TransDate, Quantity, UnitPrice, Amount, "
                                 "LocationID, LineCode, ReportDate, HostID) VALUES (?, 'CASH', "
                                 "'CASH', '10001', '2024-06-01 10:00:00', 1, 10, 10, '20', 'PH1', "
                                 "'2024-06-01', 'PHARMA-01')"),
                  {QStringLiteral("PH") +
                   QString::number(100 + i / 7).rightJustified(8, QLatin1Char('0'))});
    // The UPDATE has no WHERE clause, so it sets every counter row, including NumbersID 1, the row
    // the posting reads.
    c.execute(QStringLiteral("UPDATE Inventory.tbPharmaCashNumbers SET CashNumber = ?"),
              {100 + kCashStockCardLines / 7 + 1});
    t.commit();
}

// Takes active items stocked at location 20, ordered by ItemID, so every run uses the same items.
// It throws if fewer than count are found.
QList<Line> itemsOfType(const QString& type, const QString& classId, int count) {
    QList<Line> lines;
    const db::Recordset rs = connection().open(
        QStringLiteral("SELECT m.ItemID, m.ItemName, coalesce(m.ItemDesc, '') AS ItemDesc FROM "
                       "Inventory.tbInvMaster m JOIN Inventory.tbinvent i ON i.ItemID = m.ItemID "
                       "AND i.LocationID = '20' WHERE m.ItemType = ? AND m.ItemStatus = '0' "
                       "ORDER BY m.ItemID LIMIT ?"),
        {type, count});
    for (int r = 0; r < rs.recordCount(); ++r)
        lines << Line{rs.value(r, 0).toString(),
                      rs.value(r, 1).toString() + QLatin1Char(' ') + rs.value(r, 2).toString(),
                      classId};
    if (lines.size() != count)
        throw std::runtime_error("the demo hospital has too few items of a type");
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    // The variable must be set before QApplication is constructed, so the window can be shown
    // without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);

    // The raw baseline casts the native handle to sqlite3*, so this bench runs only on the
    // embedded engine.
    if (!benchsupport::benchServer().isEmpty())
        return benchsupport::embeddedEngineOnly("CashSaleBench");
    const auto scratch = benchsupport::scratchFolder();
    benchsupport::Hospital hospital(*scratch);
    benchsupport::makeHospital(hospital, &addCashStockCard);
    benchsupport::useHospital(*scratch, hospital.location());

    using namespace mdlMain;
    QString message;
    if (!CreateComponents()) {
        std::fprintf(stderr, "cannot create the components\n");
        return 1;
    }
    // The session is set up the way the program has it after log-on: employee, host, shift 1 and
    // the log-off flag. This lets Print run without its own prompts.
    SessionComponent->PasswordDeptCode = QStringLiteral("15");
    if (!SessionComponent->logOn(kEmployee, QStringLiteral("PHARMA"), message) || !ConnectAll() ||
        !LoadHospitalInfo()) {
        std::fprintf(stderr, "cannot log on: %s\n", qPrintable(message));
        return 1;
    }
    gstrEmployeeCode = kEmployee;
    gstrHostID = kHost;
    frmShift::setShift(1);
    frmLogOff::setEntered(true);
    SlipPrinting::setReportsFolder(scratch->filePath(QStringLiteral("no-reports")));
    // Nobody sits at the bench: the receipt's failure after the commit is answered at once.
    platform::setMsgBoxResponder([](const platform::MessageBoxCall&) { return platform::vbOK; });

    int result = 0;
    Bench state;
    try {
        // The sale goes to the first admitted patient who has a room, ordered by IDNum.
        const db::Recordset patient = connection().open(
            QStringLiteral("SELECT IDNum, HospNum, RoomID FROM Patient_Data.tbPatient WHERE "
                           "DischargeDate IS NULL AND RoomID IS NOT NULL ORDER BY IDNum LIMIT 1"));
        state.sale.patient = patient.value(0, 0).toString();
        state.sale.hospNum = patient.value(0, 1).toString();
        state.sale.room = patient.value(0, 2).toString();
        // The drug lines (type D, class A) come before the supply lines (type S, class S), and
        // post splits the slips by that order.
        state.sale.lines = itemsOfType(QStringLiteral("D"), QStringLiteral("A"), kDrugLines) +
                           itemsOfType(QStringLiteral("S"), QStringLiteral("S"), kSupplyLines);
        bench = &state;
        state.rawConnection = std::make_unique<benchsupport::RawConnection>(
            static_cast<sqlite3*>(connection().nativeHandle()));
        state.raw = std::make_unique<RawSale>(*state.rawConnection, state.sale);
        // UseManualTime makes the benchmark report the times the two timing functions return. The
        // number of iterations is fixed at postings().
        benchmark::RegisterBenchmark("BM_CashSaleBesideRaw", BM_CashSaleBesideRaw)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(postings());
        benchmark::RunSpecifiedBenchmarks();
        const auto& p = state.programTimes;
        const auto& r = state.rawTimes;
        std::printf("\nPrint of a %d-line cash sale beside the raw baseline: %zu sales each, stock "
                    "card of %lld lines, cash stock card of %d lines\n(%s)\n",
                    kLines, p.size(), static_cast<long long>(benchsupport::stockCardLines()),
                    kCashStockCardLines, qPrintable(state.rawConnection->settings()));
        std::printf("%-10s %12s %16s\n", "", "median ms", "slowest 1 % ms");
        std::printf("%-10s %12.2f %16.2f\n", "Print", p.median(), p.p99());
        std::printf("%-10s %12.2f %16.2f\n", "raw", r.median(), r.p99());
        // Each ratio divides the program's figure by the baseline's, so 12 ms against 4 ms prints
        // 3.00.
        std::printf("%-10s %12.2f %16.2f\n", "ratio", p.median() / r.median(), p.p99() / r.p99());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    // RawSale refers to the RawConnection, so raw is dropped first. Both are dropped before
    // releaseAll, since they are built on the session connection's handle.
    benchmark::Shutdown();
    state.raw.reset();
    state.rawConnection.reset();
    bench = nullptr;
    releaseAll();
    return result;
}
