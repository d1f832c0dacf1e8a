/*
 * Reads the stamps a saved row bears and works out the stamps that save should have left, so a
 * test can compare the two as `Stamps` values. `PostingSession` takes the employee, workstation
 * and clock the fixture signed in with. Before each save, `next()` changes the program's shift,
 * its employee globals and its fixed clock. After that save, `expected()` turns the same state and
 * the window's `StampRules` into the stamps its lines must carry. `stampsOf` reads the same fields
 * from the stored row.
 */
#include "support/PostingStamps.h"

#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/Clock.h"
#include "platform/db/Recordset.h"

namespace support {
namespace {

// The other employee of the demo hospital's pharmacy, who logs on in between.
const QString kRelievingEmployee = QStringLiteral("1002");
// Written into the employee globals on the saves where the relieving employee is logged on.
const QString kRelievingName = QStringLiteral("JOSE R. SANTOS");
const QString kRelievingInitial = QStringLiteral("JRS");

// Each save comes 7 minutes 13 seconds after the one before.
constexpr int kBetweenSaves = 7 * 60 + 13;

// Seconds are kept and nothing finer, in the same form `Stamps::at` holds as text.
QString postingMoment(const QDateTime& at) {
    return at.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

} // namespace

// Lets a failed gtest comparison show all nine stamps, not raw bytes.
void PrintTo(const Stamps& s, std::ostream* out) {
    *out << QStringLiteral("{user \"%1\", host \"%2\", shift \"%3\", at \"%4\", location \"%5\", "
                           "room \"%6\", patient type \"%7\", request source \"%8\", mark \"%9\"}")
                .arg(s.user, s.host, s.shift, s.at, s.location, s.room, s.patientType,
                     s.requestSource, s.transMark)
                .toStdString();
}

Stamps stampsOf(const db::Recordset& row, const StampColumns& c) {
    auto text = [&row](const QString& column) {
        // A column named "" reads as "", the same blank `expected()` gives it, so such a stamp
        // always compares equal. Stored text is trimmed so that trailing blanks in a column do not
        // count as a difference.
        return column.isEmpty() ? QString() : row.text(column).trimmed();
    };
    return {.user = text(c.user),
            .host = text(c.host),
            .shift = text(c.shift),
            .at = text(c.at),
            .location = text(c.location),
            .room = text(c.room),
            .patientType = text(c.patientType),
            .requestSource = text(c.requestSource),
            .transMark = text(c.transMark)};
}

// The start-up employee comes from the session component when there is one, otherwise from the
// global. The relieving logic always compares against it.
PostingSession::PostingSession()
    : startUpEmployee_(mdlMain::SessionComponent ? mdlMain::SessionComponent->EmployeeCode
                                                 : mdlMain::gstrEmployeeCode),
      startUpName_(mdlMain::gstrEmployeeName), startUpInitial_(mdlMain::gstrEmployeeInitial),
      host_(mdlMain::gstrHostID), at_(platform::clock::now()),
      employee_(mdlMain::gstrEmployeeCode) {}

void PostingSession::next() {
    ++postings_;
    // With postings_ counting 1, 2, 3, 4 this gives shifts 2, 3, 1, 2: every value from 1 to 3
    // comes round in turn.
    shift_ = 1 + postings_ % 3;
    frmShift::setShift(qint16(shift_));
    // Odd saves are posted by the relieving employee and even ones by the start-up employee again.
    // When the fixture already signed in as the relieving employee, every save stays with that
    // employee.
    const bool relieved = postings_ % 2 == 1 && startUpEmployee_ != kRelievingEmployee;
    employee_ = relieved ? kRelievingEmployee : startUpEmployee_;
    mdlMain::gstrEmployeeCode = employee_;
    mdlMain::gstrEmployeeName = relieved ? kRelievingName : startUpName_;
    mdlMain::gstrEmployeeInitial = relieved ? kRelievingInitial : startUpInitial_;
    at_ = at_.addSecs(kBetweenSaves);
    // The workstation clock is fixed at `at_` and the server clock 47 seconds ahead, so a save's
    // moment is known exactly.
    platform::clock::setFixed(at_, kServerAheadSeconds);
}

Stamps PostingSession::expected(const StampRules& rules, const StampColumns& c) const {
    auto kept = [](const QString& column, const QString& value) {
        return column.isEmpty() ? QString() : value;
    };
    // A save at 10:00:00 expects 10:00:47 when its kind takes the server's clock.
    const QDateTime at = rules.serverClock ? at_.addSecs(kServerAheadSeconds) : at_;
    // With `startUpEmployee` set, a save made while the relieving employee is logged on still
    // expects the start-up code.
    return {.user = kept(c.user, rules.startUpEmployee ? startUpEmployee_ : employee_),
            .host = kept(c.host, host_),
            .shift = kept(c.shift, QString::number(shift_)),
            .at = kept(c.at, postingMoment(at)),
            .location = kept(c.location, rules.location),
            .room = kept(c.room, rules.room),
            .patientType = kept(c.patientType, rules.patientType),
            .requestSource = kept(c.requestSource, rules.requestSource),
            .transMark = kept(c.transMark, rules.transMark)};
}

} // namespace support
