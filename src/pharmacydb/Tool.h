#pragma once

// What the commands of pharmacy-db share (tool_main.cpp).

#include "hospitaladmin/Staging.h"
#include "pharmacydb/ToolOutput.h"

#include <QString>
#include <QStringList>

#include "platform/db/Transaction.h"

namespace hospitaldb {
struct Employee;
struct CheckReport;
} // namespace hospitaldb
namespace platform {
class AppError;
}

namespace tool {

// Says what is wrong with the command line, then how the tool is used; returns 2.
int usage(const QString& problem);
// Says why a value given (a password, a number, a file) is refused, and nothing more; returns 2.
int refuse(const QString& problem);
// The server's URL from --server, or the file (--server-file) or environment variable
// (--server-env) that holds it. On failure `url` holds why.
bool serverUrl(const QString& option, const QString& value, QString& url);
// Whether `option` names the server (--server, --server-file or --server-env).
bool isServerOption(const QString& option);

// What a run did (what stopped runs had left, cleared), written at once: said whatever the run
// does next.
hospitaldb::Tell toldAtOnce();

// Prints every finding of a check on a line of its own; returns how many are faults.
int printCheckFindings(const hospitaldb::CheckReport& report);

// Says in one line what a run that a signal stopped left (hospitaldb::stoppedWhile: "pharmacy-db
// was asked to end (SIGTERM) while it <doing>: <left>") and returns 1, as every command does.
int saidStopped(const QString& doing, const QString& left);
// What a stopped run says it left: what it undid, then that nothing was changed (`nothing`); or,
// where something of its work stands, that alone (`standing`, which says what it undid too).
QString leftAfter(const QString& undone, const QString& standing,
                  const QString& nothing = QStringLiteral("nothing was changed"));

// A line typed on the terminal after `prompt`, shown as typed (trimmed): false at the end of the
// input, and when a signal asked the tool to end meanwhile, which ends the wait at once and is
// noted of the question (`what` it asks for: "the first employee's number").
bool ask(const QString& prompt, const QString& what, QString& line);
// Whether the standard input is a terminal, which may be asked.
bool onTerminal();
// Whether a signal ended a question (ask, readPassword).
bool questionStopped();
// Refuses `problem` (refuse); or, when a signal ended a question, says that the tool was asked to
// end while it asked for it and that nothing was changed, and returns 1.
int refusedOrStopped(const QString& problem);

// The password for `who`, from the first line of `file` ("-": the standard input), else asked
// twice on the terminal without showing it. False, with `problem` set, when none can be had.
bool readPassword(const QString& who, const QString& file, QString& password, QString& problem);

// The first employee of a new hospital, from init's options or asked on the terminal.
struct FirstEmployee {
    QString id;
    QString name;
    QString passwordFile;
    bool given() const { return !id.isEmpty() || !name.isEmpty() || !passwordFile.isEmpty(); }
};
// Takes init's option args[i] (--employee, --name, --password-file) and its value; false when
// it is none of them. A missing value is put in `problem`.
bool takeFirstEmployeeOption(const QStringList& args, int& i, FirstEmployee& first,
                             QString& problem);
// The first employee, a supervisor who may see the income summary, with his password: from the
// options, the rest asked on a terminal. False, with `problem` set, when something is missing or
// wrong (nothing has been made yet then).
bool completeFirstEmployee(FirstEmployee& first, hospitaldb::Employee& employee, QString& password,
                           QString& problem);

// While it lives, a wait for the hospital's write lock that outlasts its quiet time goes on in
// silence up to the connection's time-out, as without it, but a signal that asks the tool to end
// ends it: the transaction then fails (kSaveCancelled), nothing begun. An OwnerWaits made later
// takes its place while it lives.
class StoppableWaits {
public:
    StoppableWaits();
    ~StoppableWaits();
    StoppableWaits(const StoppableWaits&) = delete;
    StoppableWaits& operator=(const StoppableWaits&) = delete;

private:
    db::LockWaitHandler before_;
};

// While it lives, the owner's command `command` ("grant") does not wait out another session on
// a server: a wait for the hospital's write lock, or for a table or row another session holds,
// makes every workstation that asks for it next wait behind the command. Past the quiet time the
// command stops (what it did is rolled back) and heldUp() says who held it up and how to end
// their sessions. A wait for the standby server to confirm a commit is waited out, said once.
class OwnerWaits {
public:
    explicit OwnerWaits(const QString& command);
    ~OwnerWaits();
    OwnerWaits(const OwnerWaits&) = delete;
    OwnerWaits& operator=(const OwnerWaits&) = delete;
    // What to say instead of `e` when `e` is that stop: what the command did not do (that it
    // changed nothing; that it did not finish, where a step before had `changedBefore`), who held
    // it up (log-in, host, since when) and how to end their sessions; empty for any other failure.
    QString heldUp(const platform::AppError& e, bool changedBefore = false) const;

private:
    QString command_;
    db::LockWaitHandler before_;
    QList<db::LockHolder> holders_;
    bool stopped_ = false;
};

// pharmacy-db employee add|password|disable ... (args: what follows "employee").
int employeeCommand(const QStringList& args);
// pharmacy-db backup --server URL FILE, restore --server FILE URL.
int serverDumpCommand(const QString& command, const QStringList& args);

} // namespace tool
