// The lookups a pharmacist waits on at every keystroke, on a hospital of 100,000 out-patient
// visits and their patients (one patient in fifty an employee with a charge account), in a data
// folder or on the server that PHARMACY_BENCH_SERVER names:
// - the employee picker's search (Pharma_CompanySearchEmp) for a few kinds of text: within 50 ms;
// - the previous out-patients' list: opening it (both tables read, sorted, shown) within a second,
//   and each character typed into its search narrowing it within 100 ms.
// The lookups read no stock card: unless PHARMACY_BENCH_LINES says otherwise, the hospital's is
// small.
//
//   scripts/bench LookupBench

#include "BenchSupport.h"
#include "hospitaladmin/BulkInsert.h"
#include "platform/Modal.h"
#include "platform/db/Transaction.h"
#include "suite/ComponentNames.h"
#include "suite/PickListDialog.h"
#include "suite/PreviousOutPatientListComponent.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

db::Connection* connection = nullptr;
QString surname; // of the latest visit's patient

// A character typed into a box, as the keyboard sends it.
void type(QWidget* box, QChar ch) {
    const int key = ch.toUpper().unicode();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &release);
}

int visits() {
    return benchsupport::measuredOrTiny(100000, 500);
}

// Patients of the master file besides the demo's, one in fifty an employee with an account.
void addPatients(db::Connection& c) {
    db::Transaction fill(c);
    hospitaldb::BulkInsert master(c, QStringLiteral("Patient_Data.tbMaster"),
                                  {QStringLiteral("HospNum"), QStringLiteral("LastName"),
                                   QStringLiteral("FirstName"), QStringLiteral("EmployeeID"),
                                   QStringLiteral("MasterAccountCode")});
    const QStringList lastNames = {QStringLiteral("SANTOS"), QStringLiteral("REYES"),
                                   QStringLiteral("CRUZ"),   QStringLiteral("BAUTISTA"),
                                   QStringLiteral("GARCIA"), QStringLiteral("MENDOZA")};
    for (int n = 0; n < visits(); ++n) {
        const bool employee = n % 50 == 0;
        master.add({QStringLiteral("E%1").arg(n, 6, 10, QLatin1Char('0')),
                    lastNames.at(n % lastNames.size()) + QString::number(n % 997),
                    QStringLiteral("NAME%1").arg(n), employee ? QVariant(n) : QVariant(),
                    employee ? QVariant(QStringLiteral("S%1").arg(n)) : QVariant()});
    }
    master.flush();
    fill.commit();
}

void BM_EmployeeSearch(benchmark::State& state, const QString& text) {
    int rows = 0;
    for (auto _ : state)
        rows = connection->call(QStringLiteral("Inventory.Pharma_CompanySearchEmp"), {text})
                   .recordCount();
    state.counters["rows"] = rows;
}

// One opening of the list, closed at once.
void BM_PreviousOutPatients_Open(benchmark::State& state) {
    suite::PreviousOutPatientListComponent list(suite::names::PreviousOutPatientListComponent);
    list.InitConnection(connection->connectionString());
    int rows = 0;
    platform::interceptModal(QStringLiteral("PickListDialog"), [&rows](QDialog& d) {
        d.show();
        rows = static_cast<suite::PickListDialog&>(d).visibleRows();
        return int(QDialog::Rejected);
    });
    for (auto _ : state)
        list.ShowList();
    platform::clearModalInterceptions();
    state.counters["rows"] = rows;
}

// The slowest character of a surname typed into the opened list; the opening is not timed.
void BM_PreviousOutPatients_SlowestKey(benchmark::State& state) {
    suite::PreviousOutPatientListComponent list(suite::names::PreviousOutPatientListComponent);
    list.InitConnection(connection->connectionString());
    qint64 slowest = 0;
    int rows = 0;
    platform::interceptModal(QStringLiteral("PickListDialog"), [&](QDialog& d) {
        d.show();
        auto* search = d.findChild<QLineEdit*>(QStringLiteral("txtSearch"));
        slowest = 0;
        for (const QChar ch : std::as_const(surname)) {
            QElapsedTimer timer;
            timer.start();
            type(search, ch);
            slowest = std::max(slowest, timer.nsecsElapsed());
        }
        rows = static_cast<suite::PickListDialog&>(d).visibleRows();
        return int(QDialog::Rejected);
    });
    for (auto _ : state) {
        list.ShowList();
        state.SetIterationTime(double(slowest) / 1e9);
    }
    platform::clearModalInterceptions();
    state.counters["rows_left"] = rows;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PHARMACY_BENCH_LINES"))
        qputenv("PHARMACY_BENCH_LINES", "2000");
    QApplication app(argc, argv);
    benchsupport::guardWriteLock();
    benchmark::Initialize(&argc, argv);

    const auto scratch = benchsupport::scratchFolder();
    benchsupport::Hospital hospital(*scratch);
    hospitaldb::DemoSize size = hospitaldb::DemoSize::small();
    size.outPatients = visits();
    hospital.make(size, addPatients);
    benchsupport::useHospital(*scratch, hospital.location());
    const auto opened = db::Connection::openLocation(hospital.location());
    connection = opened.get();
    surname = connection
                  ->open(QStringLiteral(
                      "SELECT m.LastName FROM Patient_Data.tbOutPatient v JOIN "
                      "Patient_Data.tbMaster m ON m.HospNum = v.HospNum WHERE v.IDNum = (SELECT "
                      "max(IDNum) FROM Patient_Data.tbOutPatient)"))
                  .text(QStringLiteral("LastName"));

    for (const QString& text :
         {QString(), QStringLiteral("S"), QStringLiteral("SANTOS1"),
          QStringLiteral("REYES12, NAME"), QStringLiteral("E0001"), QStringLiteral("ZZZ")})
        benchmark::RegisterBenchmark(
            QStringLiteral("BM_EmployeeSearch/'%1'").arg(text).toStdString().c_str(),
            [text](benchmark::State& state) { BM_EmployeeSearch(state, text); })
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PreviousOutPatients_Open", &BM_PreviousOutPatients_Open)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PreviousOutPatients_SlowestKey",
                                 &BM_PreviousOutPatients_SlowestKey)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    connection = nullptr;
    return 0;
}
