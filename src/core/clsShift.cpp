/*
 * Reads the pharmacy's three shift start times and the server's clock from Pharma_GetShift into
 * clsShift's hour and minute fields. The read runs inside passOnFailure, so errors reach the
 * caller under the source "clsShift.GetShiftTime".
 */
#include "core/clsShift.h"

#include "core/Conversions.h"
#include "core/SharedDb.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"

namespace {

// Hour and minute of a time as "hh:mm" reads them; an unreadable time gives 0 and 0.
void splitTime(const QDateTime& moment, qint16& hour, qint16& minute) {
    hour = moment.isValid() ? qint16(moment.time().hour()) : 0;
    minute = moment.isValid() ? qint16(moment.time().minute()) : 0;
}

} // namespace

bool clsShift::GetShiftTime() {
    return mdlMain::passOnFailure(QStringLiteral("clsShift.GetShiftTime"), [this] {
        const db::Recordset rs =
            mdlMain::sessionConnection().call(QStringLiteral("Inventory.dbo.Pharma_GetShift"));
        // Every field read by this method is still set on this path, so a caller that gets False
        // can use the values.
        if (rs.recordCount() <= 0) {
            FirstHour = 7;
            FirstMin = 0;
            SecondHour = 15;
            SecondMin = 0;
            ThirdHour = 23;
            ThirdMin = 0;
            splitTime(platform::clock::now(), ServerHour, ServerMin);
            return false;
        }
        FirstHour = conv::toInteger16(rs.field(QStringLiteral("FirstHr")));
        FirstMin = conv::toInteger16(rs.field(QStringLiteral("FirstMin")));
        SecondHour = conv::toInteger16(rs.field(QStringLiteral("SecondHr")));
        SecondMin = conv::toInteger16(rs.field(QStringLiteral("SecondMin")));
        ThirdHour = conv::toInteger16(rs.field(QStringLiteral("ThirdHr")));
        ThirdMin = conv::toInteger16(rs.field(QStringLiteral("ThirdMin")));
        // ServerDate is split with the same helper, so a value that does not parse leaves
        // ServerHour and ServerMin at 0.
        splitTime(db::parseDateTime(rs.field(QStringLiteral("ServerDate"))), ServerHour, ServerMin);
        return true;
    });
}
