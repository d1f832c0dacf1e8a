// Ward-request postings per second with one workstation and with 4 and 16 posting at once on one
// hospital (a data folder, or the server PHARMACY_BENCH_SERVER names). Each posting is what a ward
// request writes to two databases: two stock-card lines under a new charge-slip number with their
// lots in Inventory, the two requests issued in Station. Every workstation is a process of its
// own, which posts once before the clock starts; the numbers they took are checked to be all
// different. On a server each workstation logs on as a log-in of its own that the hospital's
// grant made, as a hospital runs them, and the record of who wrote each line notes every line;
// each run is then made again by the owner with the record's triggers off, which gives the
// record's share of the throughput. The processors the machine has, and its load when a run
// starts, are told with each run: the workstations and the server share them.
//
//   build/bench/ConcurrentPostingBench [seconds per run, default 10]
// PHARMACY_BENCH_LINES changes the size of the stock card (default 1000000).

#include "BenchSupport.h"
#include "core/Posting.h"
#include "core/StockCard.h"
#include "hospitaladmin/BulkInsert.h"
#include "platform/db/Transaction.h"
#include "suite/ChargeSlipSeries.h"
#include "suite/DrugComponent.h"
#include "suite/StockCardRow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFirstRequest = 5000001;
// Two a posting: far more than a run takes.
const int kRequestsPerWorkstation = benchsupport::measuredOrTiny(40'000, 400);
constexpr int kRuns[] = {1, 4, 16};
// A slot of requests for each workstation of each run (on a server, recorded and unrecorded).
const int kSlots = (benchsupport::benchServer().isEmpty() ? 1 : 2) * (1 + 4 + 16);

mdlMain::StockCardLine requestLine(const QString& item, int request, const QString& host) {
    mdlMain::StockCardLine line;
    line.hospitalNumber = QStringLiteral("0035001");
    line.patientId = QStringLiteral("2500001");
    line.itemCode = item;
    line.postingTime = QStringLiteral("03/14/2025 10:00:00");
    line.quantity = 2;
    line.amount = platform::Money::fromCentavos(2500);
    line.employeeCode = QStringLiteral("1001");
    line.dosage = QStringLiteral("TID");
    line.room = QStringLiteral("ICU-01");
    line.shift = 1;
    line.requestNumber = QString::number(request);
    line.requestSource = mdlMain::RequestSource::StationRequest;
    line.hostId = host;
    line.complete(QStringLiteral("LOT-1"), QString(), QString());
    return line;
}

// How long a workstation may take to log on and make its first posting, or to end once its time
// is up, and may wait for the write lock or a statement: in a tiny run (the test command's, whose
// figures mean nothing) as long as the tests let a program take on a machine busy with other work,
// where the first postings of several workstations in a row took longer than the program's own
// 30 s; in a measured run the program's own time-out, and a minute or two.
int patienceSeconds() {
    return benchsupport::tinyRun() ? 300 : 60;
}

// One workstation: posts the requests of its slot until the time is up, then prints how many
// postings and their numbers.
int workstation(const QString& location, int slot, double seconds, const QString& go) {
    hospitaldb::registerStandIns();
    auto connection = db::Connection::openLocation(location);
    if (benchsupport::tinyRun())
        connection->setCommandTimeout(patienceSeconds());
    suite::DrugComponent drugs(QStringLiteral("DrugComponent"));
    if (!drugs.InitConnect(connection->connectionString()))
        return 1;
    suite::ChargeSlipSeries series(drugs);
    // The host its lines name, as the program takes it: the one the server recorded for the
    // log-in, else its own.
    connection->overrideFunction(QStringLiteral("Host_ID"), QStringLiteral("BENCH-%1").arg(slot));
    const QString host =
        connection->open(QStringLiteral("SELECT Host_ID() AS HostID")).value(0, 0).toString();
    int request = kFirstRequest + slot * kRequestsPerWorkstation;
    const int slotEnd = request + kRequestsPerWorkstation;
    QStringList numbers;
    const auto post = [&] {
        mdlMain::Posting posting(
            *connection, mdlMain::SlipNumberKind::DispensingChargeSlip, series,
            [&](const QVariantList& v) { suite::appendStockCardRow(*connection, v); });
        for (const char* item : {"10001", "10002"})
            posting.append(requestLine(QString::fromLatin1(item), request++, host));
        posting.commit();
        numbers << posting.number();
    };
    // A workstation at the hospital stays logged on for its shift: its session's first posting,
    // which has the server prepare its statements and the record's functions, is made before the
    // clock starts (its number is checked with the others).
    post();
    std::printf("READY\n");
    std::fflush(stdout);
    // The bench says go; one that has gone (killed, or failed) never will: its workstations go too.
    const pid_t bench = getppid();
    while (!QFileInfo::exists(go)) {
        if (getppid() != bench)
            return 1;
        QThread::usleep(200);
    }

    const qsizetype first = numbers.size();
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < seconds * 1000 && request + 2 <= slotEnd)
        post();
    std::printf("ELAPSED %lld\nPOSTED %lld\nNUMBERS %s\n", static_cast<long long>(timer.elapsed()),
                static_cast<long long>(numbers.size() - first), qPrintable(numbers.join(' ')));
    std::fflush(stdout);
    return 0;
}

// The machine's load average over the last minute.
QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll().split(' ').value(0));
}

// Runs `count` workstations at once, workstation i at location(i), the first on the requests of
// `slot`, the next on the next slot's; returns the postings per second of all together, and 0
// when a workstation failed or posted nothing, or a number was taken twice.
double run(const QString& scratch, const std::function<QString(int)>& location, const char* as,
           int count, double seconds, int slot) {
    const QString go = QDir(scratch).filePath(QStringLiteral("go-%1").arg(slot));
    const QString load = loadAverage();
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < count; ++i) {
        auto child = std::make_unique<QProcess>();
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--workstation"), location(i), QString::number(slot + i),
                      QString::number(seconds), go});
        children.push_back(std::move(child));
    }
    QList<QByteArray> output(count);
    for (int i = 0; i < count; ++i)
        while (!output[i].contains("READY") &&
               children[i]->waitForReadyRead(patienceSeconds() * 1000))
            output[i] += children[i]->readAllStandardOutput();
    QFile(go).open(QIODevice::WriteOnly);

    qint64 posted = 0, longest = 0;
    QSet<QString> numbers;
    bool shared = false;
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        children[i]->waitForFinished(int(seconds * 1000) + (patienceSeconds() + 60) * 1000);
        output[i] += children[i]->readAllStandardOutput();
        qint64 own = 0;
        for (const QByteArray& line : output[i].split('\n')) {
            if (line.startsWith("ELAPSED "))
                longest = std::max(longest, line.mid(8).toLongLong());
            else if (line.startsWith("POSTED "))
                own = line.mid(7).toLongLong();
            else if (line.startsWith("NUMBERS "))
                for (const QByteArray& n : line.mid(8).trimmed().split(' ')) {
                    const QString number = QString::fromLatin1(n);
                    shared = shared || numbers.contains(number);
                    numbers.insert(number);
                }
        }
        posted += own;
        if (children[i]->exitStatus() != QProcess::NormalExit || children[i]->exitCode() != 0 ||
            own == 0) {
            failed = true;
            std::fprintf(stderr, "workstation %d failed:\n%s\n", i,
                         qPrintable(QString::fromUtf8(children[i]->readAllStandardError())));
        }
    }
    const double rate = longest > 0 ? posted * 1000.0 / double(longest) : 0;
    std::printf("%s: %2d workstation(s)%s: %lld postings in %.1f s = %.1f postings/s; numbers %s "
                "(%d processors, load %s)\n",
                benchsupport::engineName(), count, as, static_cast<long long>(posted),
                longest / 1000.0, rate, shared ? "SHARED (a fault)" : "all different",
                QThread::idealThreadCount(), qPrintable(load));
    std::fflush(stdout);
    return failed || shared ? 0 : rate;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::guardWriteLock();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 6 && args.at(1) == QLatin1String("--workstation"))
        return workstation(args.at(2), args.at(3).toInt(), args.at(4).toDouble(), args.at(5));

    const double seconds =
        args.size() > 1 ? args.at(1).toDouble() : benchsupport::measuredOrTiny(10.0, 0.5);
    const auto scratch = benchsupport::scratchFolder();
    benchsupport::Hospital hospital(*scratch);
    // A tiny run (the test command's, which may share two cores with the rest of the suite and a
    // load beside it) runs four at once at most: they still post side by side, and sixteen
    // workstations with their sixteen server sessions would hold those two cores for minutes.
    const int mostAtOnce = benchsupport::measuredOrTiny(kRuns[std::size(kRuns) - 1], 4);
    benchsupport::makeHospital(
        hospital,
        [](db::Connection& c) {
            // The pending requests the workstations issue.
            hospitaldb::BulkInsert requests(c, QStringLiteral("Station.tbnursecommunicationfile"),
                                            {QStringLiteral("RequestNum"), QStringLiteral("IdNum"),
                                             QStringLiteral("ItemID"), QStringLiteral("Quantity"),
                                             QStringLiteral("StationID"),
                                             QStringLiteral("RecordStatus")});
            for (int i = 0; i < kSlots * kRequestsPerWorkstation; ++i)
                requests.add({kFirstRequest + i, QStringLiteral("2500001"), QStringLiteral("10001"),
                              2, QStringLiteral("ICU"), QStringLiteral("P")});
            requests.flush();
        },
        mostAtOnce);
    const QString unrecorded = hospital.withoutRecordLocation();
    int slot = 0;
    bool sound = true;
    QStringList shares;
    for (int count : kRuns) {
        if (count > mostAtOnce)
            break;
        const double recorded = run(
            scratch->path(), [&](int i) { return hospital.workstationLocation(i); },
            hospital.onServer() ? ", own log-ins" : "", count, seconds, slot);
        sound = recorded > 0 && sound;
        slot += count;
        if (unrecorded.isEmpty())
            continue;
        const double bare = run(
            scratch->path(), [&](int) { return unrecorded; }, ", unrecorded", count, seconds, slot);
        sound = bare > 0 && sound;
        slot += count;
        shares << QStringLiteral("%1 at once %2 %")
                      .arg(count)
                      .arg(bare > 0 ? 100.0 * (bare - recorded) / bare : 0.0, 0, 'f', 0);
    }
    if (!shares.isEmpty())
        std::printf("The record's share of the postings per second: %s\n",
                    qPrintable(shares.join(QStringLiteral(", "))));
    else if (hospital.onServer())
        std::printf("The bench server's user may not switch the record's triggers off: no "
                    "unrecorded runs\n");
    return sound ? 0 : 1;
}
