#pragma once

// The processes a run of pharmacy-db starts, as /proc tells them (waited for with
// support::waitUntil).

#include <QDir>
#include <QFile>
#include <QString>

namespace tooltest {

// The process's name and its parent, as /proc tells them; an empty name when it is gone (or
// ended and not yet reaped).
struct LiveProcess {
    QString name;
    qint64 parent = 0;
};
inline LiveProcess liveProcess(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray line = stat.readAll();
    const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
    if (open < 0 || close < open)
        return {};
    const QList<QByteArray> rest = line.mid(close + 2).split(' ');
    if (rest.size() < 2 || rest.at(0) == "Z" || rest.at(0) == "X")
        return {};
    return {QString::fromLocal8Bit(line.mid(open + 1, close - open - 1)), rest.at(1).toLongLong()};
}

// Whether the process was started with `argument` among its arguments.
inline bool startedWith(qint64 pid, const QString& argument) {
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return cmdline.open(QIODevice::ReadOnly) &&
           cmdline.readAll().split('\0').contains(argument.toLocal8Bit());
}

// The live process named `name` that `parent` started (0: none), with `argument` among its
// arguments where one is given.
inline qint64 liveChildNamed(qint64 parent, const QString& name,
                             const QString& argument = QString()) {
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const LiveProcess state = liveProcess(pid);
        if (state.parent == parent && state.name == name &&
            (argument.isEmpty() || startedWith(pid, argument)))
            return pid;
    }
    return 0;
}

} // namespace tooltest
