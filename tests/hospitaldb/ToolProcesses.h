#pragma once

// The processes a run of pharmacy-db starts, as /proc tells them (waited for with
// support::waitUntil), and a run of pharmacy-db stopped by a signal.

#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QString>
#include <csignal>
#include <functional>

namespace tooltest {

// The tool `process` will start gets the signals that ask it to end as a command typed on a
// terminal does, even where the test runs with some ignored (a shell's background job ignores
// SIGINT), which the tool would go on ignoring. `more`, when given, runs in it after that.
inline void takesTheStopSignals(QProcess& process, std::function<void()> more = {}) {
    process.setChildProcessModifier([more] {
        for (const int signal : {SIGTERM, SIGINT, SIGHUP})
            ::signal(signal, SIG_DFL);
        if (more)
            more();
    });
}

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

// A signal that asks the tool to end, as the tool names it.
inline QString signalName(int signal) {
    return signal == SIGINT   ? QStringLiteral("SIGINT")
           : signal == SIGHUP ? QStringLiteral("SIGHUP")
                              : QStringLiteral("SIGTERM");
}

// The tool run with `args` (`input` on its standard input) until `held` says it is at the moment
// looked for (given its process id), then sent `signal`: what it said and its status (-1: it did
// not end by itself). The tool is held at that moment by the test until it has ended.
inline ToolRun stoppedAt(const QStringList& args, const std::function<bool(qint64)>& held,
                         int signal, const QByteArray& input = {}) {
    QProcess tool;
    takesTheStopSignals(tool);
    tool.start(QStringLiteral(PHARMACY_DB_TOOL), args);
    tool.write(input);
    tool.closeWriteChannel();
    const auto leaveNothing = qScopeGuard([&] {
        if (tool.state() != QProcess::NotRunning) {
            tool.kill();
            tool.waitForFinished(kToolWaitMilliseconds);
        }
    });
    const bool seen = support::lookUntil(
        [&] { return tool.state() == QProcess::NotRunning || held(tool.processId()); },
        QStringLiteral("pharmacy-db %1 to be held, or to end").arg(args.value(0)),
        support::kRunDeadline,
        [&](std::chrono::milliseconds interval) { tool.waitForFinished(int(interval.count())); });
    const auto said = [&] {
        return QString::fromLocal8Bit(tool.readAllStandardOutput() + tool.readAllStandardError());
    };
    if (!seen || tool.state() == QProcess::NotRunning) {
        ADD_FAILURE() << "not held: " << said().toStdString();
        return {-1, {}};
    }
    ::kill(pid_t(tool.processId()), signal);
    support::waitForEnd(tool, QStringLiteral("pharmacy-db %1 to end once sent %2")
                                  .arg(args.value(0), signalName(signal)));
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, said()};
}

} // namespace tooltest
