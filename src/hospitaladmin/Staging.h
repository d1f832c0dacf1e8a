#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace hospitaldb {

// What a backup, a restore or a server's dump writes before it is whole: a folder or a file
// beside its target under a hidden name, ".<target's name>.<what>-XXXXXX" (what: "backup",
// "restore", "dump"), held (a shared flock, which a program that opens the copy takes too) for as
// long as this lives, so that a later run tells it from one that a stopped run left
// (clearLeftovers, which takes the lock exclusively). Removed when this ends, unless it
// was kept; a file is made its owner's alone (0600).
class Staging {
public:
    enum class Kind { Folder, File };
    Staging(const QString& target, const QString& what, Kind kind = Kind::Folder);
    ~Staging();
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    const QString& path() const { return path_; }
    // It was renamed: it now stands at `path` (and is removed from there unless kept).
    void movedTo(const QString& path) { path_ = path; }
    // It stays where it stands (renamed into place, or holding what must not be lost).
    void keep() { kept_ = true; }

private:
    QString path_;
    Kind kind_;
    int fd_ = -1;
    bool kept_ = false;
};

// The file a restore puts into its copy of the backup while it is unfinished: a folder holding
// it is a staged copy, never a hospital that was replaced.
inline constexpr char kUnfinishedRestore[] = ".restore-unfinished";

// What a run did, one line each, to be shown at once: whatever the run does next (a refusal, a
// failure, a signal), what it did before is said.
using Tell = std::function<void(const QString& line)>;

// Clears what stopped runs of backup, restore and a server's dump left in `folder` (the folder
// their targets stand in): unfinished copies that no running pharmacy-db holds are removed; a
// hidden folder that may hold a hospital a stopped restore had replaced (one made by an earlier
// version) is renamed "<name>.replaced-<date>-<time>" instead; the marker of an unfinished
// restore is taken out of a data folder it was left in. Tells what was done as it is done (a
// leftover that cannot be removed is named there too, and the run goes on).
void clearLeftovers(const QString& folder, const Tell& tell);

// A name "<path>.replaced-<date>-<time>" that nothing stands at yet.
QString replacedName(const QString& path);

// What was written is on the disk before the next step relies on it: a file's data, or a
// folder's list of names after a rename. Throws AppError.
void syncToDisk(const QString& path);

} // namespace hospitaldb
