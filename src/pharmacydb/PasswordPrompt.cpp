// What pharmacy-db asks on the terminal: a password never from the command line, which every
// local user can read, but from a file, the standard input, or the terminal without showing it;
// and the answers it asks for, shown as typed. A signal that asks the tool to end while it waits
// for an answer ends the wait at once, with the terminal as it was.

#include "hospitaladmin/StopSignals.h"
#include "pharmacydb/Tool.h"

#include <QFile>
#include <cerrno>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace tool {
namespace {

// The longest line taken; what is typed beyond it is read and dropped.
constexpr qsizetype kLongestLine = 4096;

// What the tool asked for when a signal ended the question ("asked for the password of employee
// 1001"); empty: none did.
QString stoppedAsking;

// A question `what` had no answer: whether a signal ended it, which is noted.
bool endedBySignal(const QString& what) {
    if (!hospitaldb::StopSignals::stopped())
        return false;
    if (stoppedAsking.isEmpty())
        stoppedAsking = what;
    return true;
}

// The first line of the standard input (typed on the terminal, or of a pipe), without its line
// break: false at the end of the input, or once a signal asked the tool to end
// (hospitaldb::StopSignals), which ends the wait at once. What a pipe holds beyond the line is
// read and dropped.
bool readInputLine(QByteArray& line) {
    using hospitaldb::StopSignals;
    line.clear();
    for (;;) {
        if (StopSignals::stopped())
            return false;
        pollfd waits[] = {{STDIN_FILENO, POLLIN, 0}, {StopSignals::wakeDescriptor(), POLLIN, 0}};
        if (::poll(waits, waits[1].fd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (StopSignals::stopped())
            return false;
        if (!(waits[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        // At the end of the input, what was typed before it is the line.
        if (got <= 0)
            return !line.isEmpty();
        const QByteArrayView chunk(buffer, qsizetype(got));
        const qsizetype end = chunk.indexOf('\n');
        const qsizetype taken = end >= 0 ? end : chunk.size();
        line.append(chunk.first(qMin(taken, qMax(qsizetype(0), kLongestLine - line.size()))));
        if (end >= 0) {
            while (line.endsWith('\r'))
                line.chop(1);
            return true;
        }
    }
}

// One line typed on the terminal after `prompt`, not shown; the terminal shows what is typed
// again on every way out.
bool askHidden(const QString& prompt, const QString& what, QString& line) {
    err() << prompt;
    err().flush();
    termios shown;
    if (::tcgetattr(STDIN_FILENO, &shown) != 0)
        return false;
    termios hidden = shown;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    hidden.c_lflag |= ICANON;
    const bool echoOff = ::tcsetattr(STDIN_FILENO, TCSANOW, &hidden) == 0;
    QByteArray typed;
    const bool read = readInputLine(typed);
    if (echoOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &shown);
    err() << "\n";
    err().flush();
    if (!read) {
        endedBySignal(what);
        return false;
    }
    line = QString::fromLocal8Bit(typed);
    return true;
}

} // namespace

bool ask(const QString& prompt, const QString& what, QString& line) {
    err() << prompt;
    err().flush();
    QByteArray typed;
    if (!readInputLine(typed)) {
        endedBySignal(QStringLiteral("asked for %1").arg(what));
        return false;
    }
    line = QString::fromLocal8Bit(typed).trimmed();
    return true;
}

bool onTerminal() {
    return ::isatty(STDIN_FILENO);
}

bool questionStopped() {
    return !stoppedAsking.isEmpty();
}

int refusedOrStopped(const QString& problem) {
    return questionStopped() ? saidStopped(stoppedAsking, QStringLiteral("nothing was changed."))
                             : refuse(problem);
}

bool readPassword(const QString& who, const QString& file, QString& password, QString& problem) {
    if (file == QLatin1String("-")) {
        QByteArray line;
        if (!readInputLine(line) &&
            endedBySignal(
                QStringLiteral("read the password of %1 from the standard input").arg(who)))
            return false;
        password = QString::fromUtf8(line);
    } else if (!file.isEmpty()) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            problem =
                QStringLiteral("cannot read the password file %1: %2.").arg(file, in.errorString());
            return false;
        }
        password = QString::fromUtf8(in.readLine());
        while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
            password.chop(1);
    }
    if (!file.isEmpty()) {
        if (password.isEmpty()) {
            problem =
                QStringLiteral("the first line of %1 holds no password.")
                    .arg(file == QLatin1String("-") ? QStringLiteral("the standard input") : file);
            return false;
        }
        return true;
    }
    if (!onTerminal()) {
        problem = QStringLiteral("give the password of %1 with --password-file FILE (its first "
                                 "line; - for the standard input), or run the command on a "
                                 "terminal, which asks for it.")
                      .arg(who);
        return false;
    }
    QString again;
    const QString asked = QStringLiteral("asked for the password of %1").arg(who);
    if (!askHidden(QStringLiteral("Password of %1 (not shown): ").arg(who), asked, password) ||
        !askHidden(QStringLiteral("The same password again: "), asked, again)) {
        problem = QStringLiteral("no password was typed.");
        return false;
    }
    if (password != again) {
        problem = QStringLiteral("the two passwords typed differ; nothing was changed.");
        return false;
    }
    return true;
}

} // namespace tool
