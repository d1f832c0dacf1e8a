#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportDefinition.h"

namespace platform::report {

// What the layout pass reads: the definition, the parameter fields' current values (in the
// definition's order), each query's rows and, for each field slot, its column in its query.
struct LayoutInput {
    const ReportDefinition* definition = nullptr;
    QVector<QVariant> parameters;
    QVector<db::Recordset> data;
    QVector<int> columns;
    QString title;
};

// Turns a filled report into pages of positioned items. Bands print in this order: report
// header (first page), page header, for each detail row the group headers that start there, the
// detail band and the group footers that end there, then the report footer; the page footer
// sits at the bottom of every page. A band that does not fit above the page footer starts a new
// page; a group header also moves on when its first detail row would not follow on the page.
PageModel layoutReport(const LayoutInput& input);

} // namespace platform::report
