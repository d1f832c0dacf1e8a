// An address that names several servers (a primary and its standbys): before the program logs on
// through it, every listed server it can reach is asked whether it takes writes. Two that do are
// two hospitals that no longer know of each other (an old primary started again after a
// fail-over): saving on both would give the same numbers to different postings.

#include "platform/db/Backend.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QSet>
#include <libpq-fe.h>
#include <poll.h>
#include <vector>

namespace db {

QHash<QString, QString> connectionSettings(const QString& url);

namespace {

// A server a listed host leads to: its address as the address writes it, and the connection
// that asks it.
struct HostProbe {
    QString shown;
    PGconn* conn = nullptr;
    bool open = false;
};

// One listed host: how it is written for the user, and the settings that log on to it alone
// (given after the address, they replace its lists).
struct ListedHost {
    QString shown;
    QList<std::pair<QByteArray, QByteArray>> settings;
};

// Logs on to every host at once, each on its own; a host that does not answer within the bound
// is passed over.
void logOnToEach(std::vector<HostProbe>& probes, const QByteArray& url,
                 const QList<ListedHost>& hosts, int milliseconds) {
    const QDeadlineTimer deadline(milliseconds);
    std::vector<PostgresPollingStatusType> state(probes.size(), PGRES_POLLING_WRITING);
    for (size_t i = 0; i < probes.size(); ++i) {
        std::vector<const char*> keys{"dbname", "target_session_attrs", "application_name"};
        std::vector<const char*> values{url.constData(), "any", "PharmacyDispensing"};
        for (const auto& [key, value] : hosts.at(qsizetype(i)).settings) {
            keys.push_back(key.constData());
            values.push_back(value.constData());
        }
        keys.push_back(nullptr);
        values.push_back(nullptr);
        probes[i].shown = hosts.at(qsizetype(i)).shown;
        probes[i].conn = PQconnectStartParams(keys.data(), values.data(), 1);
        if (!probes[i].conn || PQstatus(probes[i].conn) == CONNECTION_BAD)
            state[i] = PGRES_POLLING_FAILED;
    }
    for (;;) {
        std::vector<pollfd> sockets;
        std::vector<size_t> whose;
        for (size_t i = 0; i < probes.size(); ++i) {
            if (state[i] != PGRES_POLLING_READING && state[i] != PGRES_POLLING_WRITING)
                continue;
            sockets.push_back({PQsocket(probes[i].conn),
                               short(state[i] == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0});
            whose.push_back(i);
        }
        if (sockets.empty() || deadline.hasExpired())
            break;
        if (poll(sockets.data(), nfds_t(sockets.size()), int(deadline.remainingTime())) <= 0)
            continue;
        for (size_t s = 0; s < sockets.size(); ++s)
            if (sockets[s].revents != 0)
                state[whose[s]] = PQconnectPoll(probes[whose[s]].conn);
    }
    for (size_t i = 0; i < probes.size(); ++i)
        probes[i].open = state[i] == PGRES_POLLING_OK;
}

// The hosts the address lists, as libpq reads it (the URL, a service it names, the environment):
// each with its own name, address and port.
QList<ListedHost> listedHosts(const QString& url) {
    const QHash<QString, QString> settings = connectionSettings(url);
    const auto list = [&](const char* key) {
        const QString value = settings.value(QString::fromLatin1(key));
        return value.isEmpty() ? QStringList() : value.split(QLatin1Char(','));
    };
    const QStringList names = list("host"), addresses = list("hostaddr"), ports = list("port");
    const qsizetype count = qMax(names.size(), addresses.size());
    QList<ListedHost> hosts;
    for (qsizetype i = 0; i < count; ++i) {
        ListedHost host;
        const QString name = names.value(i), address = addresses.value(i);
        const QString port = ports.size() == 1 ? ports.first() : ports.value(i);
        if (!names.isEmpty())
            host.settings.append({"host", name.toUtf8()});
        if (!addresses.isEmpty())
            host.settings.append({"hostaddr", address.toUtf8()});
        if (!port.isEmpty())
            host.settings.append({"port", port.toUtf8()});
        host.shown = name.isEmpty() ? address : name;
        if (!name.isEmpty() && !address.isEmpty())
            host.shown += QStringLiteral(" (") + address + QLatin1Char(')');
        if (!port.isEmpty())
            host.shown += QLatin1Char(':') + port;
        hosts << host;
    }
    return hosts;
}

} // namespace

QString splitBrainProblem(const QString& url) {
    const QList<ListedHost> hosts = listedHosts(url);
    if (hosts.size() < 2)
        return {};
    std::vector<HostProbe> probes(size_t(hosts.size()));
    logOnToEach(probes, url.toUtf8(), hosts, 5000);
    // One server may be listed twice (a name and its address): it counts once.
    QSet<QString> servers;
    QStringList writable;
    for (HostProbe& probe : probes) {
        if (probe.open) {
            PGresult* res = PQexec(probe.conn, "SELECT CASE WHEN pg_catalog.pg_is_in_recovery() "
                                               "THEN 0 ELSE 1 END, "
                                               "pg_catalog.pg_postmaster_start_time()::text");
            if (PQresultStatus(res) == PGRES_TUPLES_OK && PQntuples(res) == 1 &&
                QByteArray(PQgetvalue(res, 0, 0)) == "1") {
                const QString server = QString::fromUtf8(PQgetvalue(res, 0, 1));
                if (!servers.contains(server)) {
                    servers.insert(server);
                    writable << probe.shown;
                }
            }
            PQclear(res);
        }
        if (probe.conn)
            PQfinish(probe.conn);
    }
    if (writable.size() < 2)
        return {};
    return QStringLiteral(
               "The hospital's database server address names %1 servers that each take saves: "
               "%2. Saving on more than one would give the same numbers to different postings, "
               "so the program does not log on.\nPlease tell EDP personnel: only the hospital's "
               "current primary server may take saves. Stop the other (after a fail-over, the "
               "old primary) and make it a standby of the current one before anyone logs on "
               "again.")
        .arg(writable.size())
        .arg(writable.join(QStringLiteral(", ")));
}

} // namespace db
