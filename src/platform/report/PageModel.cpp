/*
 * Hashes report fonts and reads group headings and whole page models off a page source.
 * collectGroupHeadings merges the group header items that follow each other at one level into one
 * heading per band; the PageSource defaults walk every page through pageCount() and page(), so
 * they wait for paging just as those calls do.
 */
#include "platform/report/PageModel.h"

#include <QHash>

namespace platform::report {

size_t qHash(const ReportFont& font, size_t seed) {
    return qHashMulti(seed, font.family, font.size, font.bold, font.italic);
}

void collectGroupHeadings(const QList<PageItem>& items, int page, QList<GroupHeading>& out) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).section != SectionKind::GroupHeader)
            continue;
        // One band: the group heading items that follow each other at one level, side by side.
        const int level = items.at(i).group;
        const double bottom = items.at(i).rect.bottom();
        QStringList texts;
        qsizetype j = i;
        // A band ends at an item of another section or level, or one whose top is not above the
        // first item's bottom; "Region:" and "North" side by side give "Region: North".
        for (; j < items.size() && items.at(j).section == SectionKind::GroupHeader &&
               items.at(j).group == level && items.at(j).rect.top() < bottom;
             ++j)
            if (items.at(j).kind == ItemKind::Text && !items.at(j).text.trimmed().isEmpty())
                texts << items.at(j).text.trimmed();
        // The loop's ++i then resumes at the first item after the band.
        i = j - 1;
        if (!texts.isEmpty())
            out.append({texts.join(QLatin1Char(' ')), level, page});
    }
}

QList<GroupHeading> PageSource::groupHeadings() {
    QList<GroupHeading> headings;
    for (int p = 0; p < pageCount(); ++p)
        collectGroupHeadings(page(p).items, p, headings);
    return headings;
}

PageModel PageSource::whole() {
    PageModel model = description();
    // The description's pages may be empty, so they are refilled; each page is copied as it is
    // appended because page()'s reference holds only until the next call.
    model.pages.clear();
    model.pages.reserve(pageCount());
    for (int p = 0; p < pageCount(); ++p)
        model.pages.append(page(p));
    return model;
}

} // namespace platform::report
