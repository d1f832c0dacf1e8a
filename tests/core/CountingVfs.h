#pragma once

// A pass-through SQLite file system for tests that kill a process in the middle of a commit: it
// counts the file operations (opening, writing, truncating, syncing and deleting files) made while
// armed and kills the process (SIGKILL) at the n-th. It counts the syncs too, for the benches.

#include <QStringList>

namespace countingvfs {

// Makes it SQLite's default file system; `killAt` 0 never kills. Install it before the first
// connection is opened.
void installDefault(int killAt);
void arm(bool armed);
int operations();
// The names of the files written while armed, sorted.
QStringList written();
// The syncs made since installation, armed or not: of a file, or of a folder (as a journal is made
// or removed), each one fdatasync or fsync.
int syncs();

} // namespace countingvfs
