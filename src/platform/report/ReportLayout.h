#pragma once

#include "platform/db/Recordset.h"
#include "platform/report/PageModel.h"
#include "platform/report/ReportDefinition.h"

#include <memory>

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

// A filled report laid out page by page as the pages are asked for, with the same pages
// layoutReport gives. Making it runs the paging pass alone (where each page starts, the page
// count, the group headings), which measures only bands that can grow; a page's items are made
// when it is asked for, and only the last few pages are kept.
class PagedReport final : public PageSource {
public:
    explicit PagedReport(LayoutInput input);
    ~PagedReport() override;
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    const PageModel& description() const override;
    int pageCount() const override;
    const Page& page(int index) override;
    QList<GroupHeading> groupHeadings() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace platform::report
