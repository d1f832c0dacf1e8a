/*
 * Holds the demo's moment helpers and fillDemo. fillDemo runs the base module's steps in a fixed
 * order over one World. Later steps read what earlier ones put there: the cash side reads the
 * items, pharmacists, dosages and admissions that the drug, staff and patient steps made.
 */
#include "hospitaladmin/demo/BaseDemo.h"

namespace hospitaldb::base {

namespace demo {

QString iso(const QDateTime& moment) {
    return moment.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString isoDay(const QDate& day) {
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

// The pharmacy's shifts start at 7, 15 and 23 o'clock.
int shiftOf(const QDateTime& moment) {
    // Hours 7 to 14 give shift 1 and hours 15 to 22 give shift 2. Everything else, 23:00 through
    // 06:59, gives shift 3.
    const int hour = moment.time().hour();
    if (hour >= 7 && hour < 15)
        return 1;
    if (hour >= 15 && hour < 23)
        return 2;
    return 3;
}

} // namespace demo

// Each step uses the same World and context. Reordering them leaves later steps with empty lists.
void fillDemo(db::Connection& connection, DemoContext& context) {
    demo::World world;
    demo::makeHospital(connection, context, world);
    demo::makeStaff(connection, context, world);
    demo::makeDrugs(connection, context, world);
    demo::makePatients(connection, context, world);
    demo::makeRequests(connection, context, world);
    demo::makeCashSide(connection, context, world);
    demo::makeStockCard(connection, context, world);
}

} // namespace hospitaldb::base
