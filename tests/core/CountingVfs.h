#pragma once

// A pass-through SQLite file system for tests that kill a process in the middle of a commit: it
// counts the file operations (opening, writing, truncating, syncing and deleting files) made while
// armed and kills the process (SIGKILL) at the n-th.

#include <QStringList>

namespace countingvfs {

// Makes it SQLite's default file system; `killAt` 0 never kills. Install it before the first
// connection is opened.
void installDefault(int killAt);
void arm(bool armed);
int operations();
// The names of the files written while armed, sorted.
QStringList written();

} // namespace countingvfs
