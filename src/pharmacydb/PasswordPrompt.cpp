// A password for pharmacy-db: never from the command line, which every local user can read, but
// from a file, the standard input, or the terminal without showing it.

#include "pharmacydb/Tool.h"

#include <QFile>
#include <csignal>
#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace tool {
namespace {

// The terminal's settings while a password is typed without echo, put back on every way out, an
// interrupt included.
termios savedTerminal;
bool echoOff = false;

void restoreEcho() {
    if (echoOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    echoOff = false;
}

extern "C" void interruptedWhileHidden(int signal) {
    restoreEcho();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// One line typed on the terminal after `prompt`, not shown.
bool askHidden(const QString& prompt, QString& line) {
    err() << prompt;
    err().flush();
    if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
        return false;
    termios hidden = savedTerminal;
    hidden.c_lflag &= ~tcflag_t(ECHO);
    hidden.c_lflag |= ICANON;
    const auto previousInt = std::signal(SIGINT, interruptedWhileHidden);
    const auto previousTerm = std::signal(SIGTERM, interruptedWhileHidden);
    echoOff = ::tcsetattr(STDIN_FILENO, TCSANOW, &hidden) == 0;
    char buffer[256];
    const bool read = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    restoreEcho();
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);
    err() << "\n";
    err().flush();
    if (!read)
        return false;
    line = QString::fromLocal8Bit(buffer);
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return true;
}

} // namespace

bool readPassword(const QString& who, const QString& file, QString& password, QString& problem) {
    if (!file.isEmpty()) {
        QFile in;
        const bool opened = file == QLatin1String("-")
                                ? in.open(stdin, QIODevice::ReadOnly | QIODevice::Text)
                                : (in.setFileName(file), in.open(QIODevice::ReadOnly));
        if (!opened) {
            problem =
                QStringLiteral("cannot read the password file %1: %2.").arg(file, in.errorString());
            return false;
        }
        password = QString::fromUtf8(in.readLine());
        while (password.endsWith(QLatin1Char('\n')) || password.endsWith(QLatin1Char('\r')))
            password.chop(1);
        if (password.isEmpty()) {
            problem =
                QStringLiteral("the first line of %1 holds no password.")
                    .arg(file == QLatin1String("-") ? QStringLiteral("the standard input") : file);
            return false;
        }
        return true;
    }
    if (!::isatty(STDIN_FILENO)) {
        problem = QStringLiteral("give the password of %1 with --password-file FILE (its first "
                                 "line; - for the standard input), or run the command on a "
                                 "terminal, which asks for it.")
                      .arg(who);
        return false;
    }
    QString again;
    if (!askHidden(QStringLiteral("Password of %1 (not shown): ").arg(who), password) ||
        !askHidden(QStringLiteral("The same password again: "), again)) {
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
