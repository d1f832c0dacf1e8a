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
// layoutReport gives. The paging pass (where each page starts, the page count, the group
// headings), which measures only bands that can grow, runs at once for a short report and, for
// a long one, on a thread of its own while the first pages are asked for: a page is laid out as
// soon as the pass has found where it starts, and the page count and headings follow. Only the
// last few pages laid out are kept.
class PagedReport final : public PageSource {
public:
    explicit PagedReport(LayoutInput input, Paging paging = Paging::ShortAtOnce);
    ~PagedReport() override;
    PagedReport(const PagedReport&) = delete;
    PagedReport& operator=(const PagedReport&) = delete;

    const PageModel& description() const override;
    int pageCount() const override;
    int knownPageCount() const override;
    bool hasPage(int index) const override;
    void whenPaged(std::function<void()> done) override;
    const Page& page(int index) override;
    QList<GroupHeading> groupHeadings() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace platform::report
