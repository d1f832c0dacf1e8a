#pragma once

// What a posting stamps on every line it writes besides the line itself: who posted it, at which
// workstation, in which shift and when, and the marks of the window's kind (the room, the
// out-patient mark, where the line came from). A walk sets the session itself before each save,
// as the board and the log-on window would (PostingSession), and says with these what every line
// the save wrote must bear; a stamp left out, or taken from anywhere but the session of that
// posting, shows.

#include <QDateTime>
#include <QString>
#include <ostream>

namespace db {
class Recordset;
}

namespace support {

// The stamps of a line, as text ("" for a NULL or a column the table does not keep).
struct Stamps {
    QString user = {};  // the employee
    QString host = {};  // the workstation
    QString shift = {}; // "1" to "3"
    QString at = {};    // the moment of posting, "yyyy-MM-dd hh:mm:ss"
    QString location = {};
    QString room = {};
    QString patientType = {};
    QString requestSource = {};
    QString transMark = {};

    bool operator==(const Stamps&) const = default;
};
void PrintTo(const Stamps& stamps, std::ostream* out);

// Where a table keeps the stamps: the column of each ("" where it keeps none: not compared).
struct StampColumns {
    QString user = QStringLiteral("UserID");
    QString host = QStringLiteral("HostID");
    QString shift = QStringLiteral("Shift");
    QString at = QStringLiteral("TransDate");
    QString location = QStringLiteral("LocationID");
    QString room = QStringLiteral("RoomID");
    QString patientType = QStringLiteral("PatientType");
    QString requestSource = QStringLiteral("RequestSource");
    QString transMark = QStringLiteral("TransMark");
};
// The stamps of the current row, from the columns named.
Stamps stampsOf(const db::Recordset& row, const StampColumns& columns = {});

// What a window's kind of line takes, past what every posting takes from the session.
struct StampRules {
    QString room = {};          // the admission's room, "OPD" for out-patients
    QString patientType = {};   // "O" for out-patients, "" (NULL) for admissions
    QString requestSource = {}; // "1" a station's request, "2" a unit-dose order, "" none
    QString transMark = {};     // "UD" a unit-dose line
    QString location = QStringLiteral("20");
    // The employee who logged on when the program started, not the one logged on now.
    bool startUpEmployee = false;
    // The server's clock, not the workstation's.
    bool serverClock = false;
};

// The session a walk posts in, moved on before each of its saves: the shift changed at the
// board (1, 2, 3 in turn), another employee logged on in the log-on window every other save (and
// the one before back), and the clock some minutes on, the server's a little ahead of the
// workstation's. Nothing is drawn: the walk's draws stay as they were.
class PostingSession {
public:
    // Takes the session the fixture signed in: its employee, workstation and clock.
    PostingSession();
    // The session of the next save.
    void next();
    // What a line that save wrote must bear, by the rules of its kind; `columns` blanks what its
    // table does not keep.
    Stamps expected(const StampRules& rules, const StampColumns& columns = {}) const;
    int shift() const { return shift_; }

private:
    QString startUpEmployee_;
    QString startUpName_;
    QString startUpInitial_;
    QString host_;
    QDateTime at_;
    int postings_ = 0;
    int shift_ = 0;
    QString employee_;
};

// The server's clock runs this many seconds ahead of the workstation's in a walk's session.
inline constexpr int kServerAheadSeconds = 47;

} // namespace support
