#pragma once

#include <QString>

namespace hospitaldb {

// Makes the group role `group` of the server (when it does not exist; no one logs on as it)
// hold what the workstations need on the hospital in the database `url`, and no more: the
// seven schemas' use, per table the statements the program runs there (the changed columns
// alone where it changes rows; nothing where it only reads; never the password column; no right
// that takes a table lock others wait for), and running the hospital's functions; no right to
// create anything anywhere, temporary tables included, and nothing on tables made later. With
// `workstation`, also that workstation's own log-in (made when missing), a member of the group
// holding nothing itself, so that its settings and password are its own, and at most
// `connections` sessions at once (-1: no limit). Nobody else may run the functions or create
// anything in the schema public. Tables and server functions this version adds are made first.
// Run by the hospital's owner (CREATEROLE); refuses a superuser, the database's owner and the
// role it runs as, the server's own roles (pg_*) and PUBLIC, a role with any power beyond rows
// (SUPERUSER, CREATEROLE, CREATEDB, REPLICATION, BYPASSRLS) or a member of any role but the
// group, a group that logs on and a log-in that does not.
// The log-in is also recorded as one workstation's (its host id, which the server's Host_ID()
// answers for it whatever the workstation says, and the only one its rows may name), by its role,
// so that a rename keeps it (a grant takes the new name into the record and the log-in's rows):
// `host` when given, else the one recorded, else its name in capitals cut to ten characters; a
// host another log-in has is refused. What
// already stands is left as it is, so that a grant run again changes nothing. All of it is one
// transaction, which a signal (StopSignals) rolls back. Returns the workstation's host (empty
// without a workstation).
constexpr int kWorkstationConnections = 6;
QString grantWorkstations(const QString& url, const QString& group, const QString& workstation = {},
                          int connections = kWorkstationConnections, const QString& host = {});
// Takes the workstation's log-in out of the group and everything it holds on the hospital, then
// drops the role; false when the server keeps it because it still holds rights elsewhere. Only a
// member of the group is taken (or a log-in that holds rights on the hospital's tables itself,
// as the group of an earlier version did); any other role is refused. Each of the two steps is a
// transaction of its own: the drop held up by another session, stopped by a signal (StopSignals)
// or failed for another reason than the rights the role holds elsewhere, it throws and `left`
// (when given) says that the log-in is out of the hospital and its role stands.
bool removeWorkstation(const QString& url, const QString& group, const QString& workstation,
                       QString* left = nullptr);

} // namespace hospitaldb
