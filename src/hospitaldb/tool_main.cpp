// pharmacy-db: makes a hospital data folder, empty or filled with the demo hospital.

#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/demo/DemoHospital.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>
#include <functional>

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

const char* const kUsage =
    "Usage: pharmacy-db init DIR [--group NAME] [--demo] [--patients N] [--outpatients N]\n"
    "                            [--drugs N] [--requests N] [--stockcard N] [--seed N]\n"
    "\n"
    "Makes a hospital data folder: the seven database files and hospital.ini with a new\n"
    "cipher key. The folder is yours alone (0700, files 0600); with --group its group's too\n"
    "(2770, files 0660, hospital.ini 0640). --demo fills it with the demo hospital; the size\n"
    "options (which imply --demo) set how many admitted patients, out-patients, drugs, pending\n"
    "requests and stock-card lines it gets. DIR may exist but must not hold a hospital yet.\n";

int usage(const QString& problem) {
    err() << "pharmacy-db: " << problem << "\n\n" << kUsage;
    err().flush();
    return 2;
}

bool readCount(const QString& text, qint64 max, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok && value >= 0 && value <= max;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pharmacy-db"));
    const QStringList args = QCoreApplication::arguments().mid(1);

    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        out() << kUsage;
        return args.isEmpty() ? 2 : 0;
    }
    if (args.first() != QLatin1String("init"))
        return usage(QStringLiteral("unknown command \"%1\".").arg(args.first()));
    if (args.size() < 2 || args.at(1).startsWith(QLatin1String("--")))
        return usage(QStringLiteral("init needs the data folder."));

    const QString folder = args.at(1);
    bool demo = false;
    QString group;
    hospitaldb::DemoSize size;
    struct Option {
        const char* name;
        qint64 max;
        std::function<void(qint64)> set;
    };
    const Option options[] = {
        {"--patients", 1000000, [&](qint64 v) { size.admittedPatients = int(v); }},
        {"--outpatients", 1000000, [&](qint64 v) { size.outPatients = int(v); }},
        {"--drugs", 100000, [&](qint64 v) { size.drugs = int(v); }},
        {"--requests", 10000000, [&](qint64 v) { size.pendingRequests = int(v); }},
        {"--stockcard", 90000000, [&](qint64 v) { size.stockCardLines = v; }},
        {"--seed", 4294967295LL, [&](qint64 v) { size.seed = unsigned(v); }},
    };
    for (int i = 2; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--demo")) {
            demo = true;
            continue;
        }
        if (arg == QLatin1String("--group")) {
            if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--")))
                return usage(QStringLiteral("--group needs the name of a group."));
            group = args.at(++i);
            continue;
        }
        const Option* option = nullptr;
        for (const Option& o : options)
            if (arg == QLatin1String(o.name))
                option = &o;
        if (!option)
            return usage(QStringLiteral("unknown option \"%1\".").arg(arg));
        qint64 value = 0;
        if (i + 1 >= args.size() || !readCount(args.at(i + 1), option->max, value))
            return usage(
                QStringLiteral("%1 needs a whole number from 0 to %2.").arg(arg).arg(option->max));
        option->set(value);
        demo = true;
        ++i;
    }
    if (demo && size.drugs < 1)
        return usage(QStringLiteral("a demo hospital needs at least one drug."));

    try {
        hospitaldb::registerStandIns();
        QElapsedTimer timer;
        timer.start();
        hospitaldb::initDataFolder(folder, group);
        out() << "Created the hospital data folder " << QDir(folder).absolutePath() << "\n";
        if (demo) {
            out() << "Filling the demo hospital (" << size.admittedPatients
                  << " admitted patients, " << size.outPatients << " out-patients, " << size.drugs
                  << " drugs, " << size.pendingRequests << " pending requests, "
                  << size.stockCardLines << " stock-card lines)...\n";
            out().flush();
            timer.restart();
            auto connection = db::Connection::openFolder(folder);
            hospitaldb::fillDemo(*connection, size);
            out() << QStringLiteral("Done in %1 s. The demo log-on is in the README.\n")
                         .arg(double(timer.elapsed()) / 1000.0, 0, 'f', 2);
        }
        return 0;
    } catch (const platform::AppError& e) {
        err() << "pharmacy-db: " << e.description() << "\n";
        return 1;
    } catch (const std::exception& e) {
        err() << "pharmacy-db: " << e.what() << "\n";
        return 1;
    }
}
