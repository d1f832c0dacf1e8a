/*
 * Reads a laid-out report back from its page model, and builds the figures the report should
 * print, so that a test can compare the two as text. readBack walks every page item once. It keeps
 * the headings of the group bands seen last, so each detail row and group footer is filed under
 * the path of headings it stands under. Expectation::add records each expected row and adds its
 * figures into every footer level and the totals. check then sorts both sides and compares them
 * through figure, so print order and number format cannot cause a mismatch.
 */
#include "PrintedFigures.h"

#include "support/Figures.h"

#include <QMetaType>
#include <gtest/gtest.h>
#include <map>

namespace reportstest {

using platform::report::PageItem;
using platform::report::SectionKind;

QString figure(const QVariant& value) {
    // An amount as the test writes amounts, never through the program's own writer.
    if (value.metaType().id() == qMetaTypeId<platform::Money>())
        return support::figures::plain(value.value<platform::Money>());
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        // Adding 0.0 turns a negative zero into 0.0, so a zero prints "0.00", never "-0.00"; 2.5
        // prints "2.50".
        return QString::number(value.toDouble() + 0.0, 'f', 2);
    default:
        return value.toString();
    }
}

QStringList PrintedFigures::rowTexts(const QStringList& names, bool sorted) const {
    QStringList texts;
    for (const PrintedRow& row : rows) {
        QStringList parts;
        for (const QString& name : names) {
            const auto item = row.items.constFind(name);
            // A missing item reads "<no Name>", so the comparison shows which item is absent. An
            // item without a value falls back to its printed text.
            parts << (item == row.items.cend()
                          ? QStringLiteral("<no %1>").arg(name)
                          : figure(item->value.isValid() ? item->value : QVariant(item->text)));
        }
        texts << parts.join(QStringLiteral(" | "));
    }
    if (sorted)
        texts.sort();
    return texts;
}

PrintedFigures readBack(const platform::report::PageModel& model) {
    PrintedFigures printed;
    printed.pages = int(model.pages.size());
    // The headings of the group bands printed last, by level: a header band names its group by
    // the values of its fields.
    std::map<int, QStringList> headings;
    // Joins the headings of every level up to `level`, outer first. With headings {0: ["A"], 1:
    // ["B", "C"]}, keyTo(1) gives "A / B C". Rows use keyTo(1000) to take every level.
    const auto keyTo = [&headings](int level) {
        QStringList parts;
        for (const auto& [l, values] : headings)
            if (l <= level)
                parts << values.join(QLatin1Char(' '));
        return parts.join(QStringLiteral(" / "));
    };
    std::map<int, int> rowAt; // detail row -> index in printed.rows
    bool inHeader = false;
    int headerLevel = -1;
    for (const auto& page : model.pages) {
        for (const PageItem& item : page.items) {
            const bool header = item.section == SectionKind::GroupHeader;
            // A header band that starts a new group drops the headings of its level and of every
            // deeper level, so the inner headings of the previous group do not carry over.
            // Consecutive header items of the same level add to one heading instead.
            if (header && (!inHeader || headerLevel != item.group)) {
                headings.erase(headings.lower_bound(item.group), headings.end());
                headings[item.group];
            }
            inHeader = header;
            headerLevel = header ? item.group : -1;
            switch (item.section) {
            case SectionKind::GroupHeader:
                if (item.value.isValid())
                    headings[item.group] << item.value.toString();
                break;
            case SectionKind::GroupFooter:
                if (!item.name.isEmpty())
                    printed.footers[keyTo(item.group)].insert(item.name, item.value);
                break;
            case SectionKind::Detail: {
                // The items of one detail row may come one after another. rowAt gathers them into
                // a single PrintedRow, whose group key is taken when its first item appears.
                auto found = rowAt.find(item.row);
                if (found == rowAt.end()) {
                    found = rowAt.emplace(item.row, int(printed.rows.size())).first;
                    printed.rows.append({keyTo(1000), {}});
                }
                if (!item.name.isEmpty())
                    printed.rows[found->second].items.insert(item.name, item);
                break;
            }
            case SectionKind::ReportHeader:
            case SectionKind::ReportFooter:
                if (!item.name.isEmpty())
                    printed.named.insert(item.name, item.value);
                break;
            default:
                break;
            }
        }
    }
    return printed;
}

void Expectation::add(const QStringList& groups, const QStringList& row,
                      const QHash<QString, double>& figures) {
    rows_ << row.join(QStringLiteral(" | "));
    const auto value = [&figures](const QString& figure) {
        return figure == QLatin1String("#") ? 1.0 : figures.value(figure);
    };
    // Each footer level that the row has a group for is keyed by the first level+1 groups joined
    // with " / ", matching readBack's keyTo. "#" adds 1 per line, and a figure the row lacks adds
    // 0.
    for (qsizetype level = 0; level < footerSums_.size() && level < groups.size(); ++level) {
        QHash<QString, double>& footer = footers_[groups.mid(0, level + 1).join(" / ")];
        for (auto it = footerSums_.at(level).cbegin(); it != footerSums_.at(level).cend(); ++it)
            footer[it.key()] += value(it.value());
    }
    for (auto it = totalSums_.cbegin(); it != totalSums_.cend(); ++it)
        totals_[it.key()] += value(it.value());
}

void Expectation::check(const PrintedFigures& printed, const QStringList& rowNames) const {
    QStringList expected = rows_;
    expected.sort();
    // Both sides are sorted, since rowTexts sorts by default, so the order of printing does not
    // matter.
    EXPECT_EQ(printed.rowTexts(rowNames).join('\n').toStdString(),
              expected.join('\n').toStdString());
    // Footers and totals as lines of text: "group: name value".
    QStringList want, got;
    for (auto it = footers_.cbegin(); it != footers_.cend(); ++it)
        for (auto f = it.value().cbegin(); f != it.value().cend(); ++f)
            want << it.key() + ": " + f.key() + " " + figure(f.value());
    // Only printed footer items that some footer level names are compared, so other footer items
    // never fail the check.
    for (auto it = printed.footers.cbegin(); it != printed.footers.cend(); ++it)
        for (const Sums& level : footerSums_)
            for (auto f = it.value().cbegin(); f != it.value().cend(); ++f)
                if (level.contains(f.key()))
                    got << it.key() + ": " + f.key() + " " + figure(f.value());
    for (auto it = totalSums_.cbegin(); it != totalSums_.cend(); ++it) {
        want << "total: " + it.key() + " " + figure(totals_.value(it.key()));
        // A total that the report does not print is an invalid QVariant, which figure writes as
        // empty text, so it differs from the expected number.
        got << "total: " + it.key() + " " + figure(printed.named.value(it.key()));
    }
    want.sort();
    got.sort();
    EXPECT_EQ(got.join('\n').toStdString(), want.join('\n').toStdString());
}

} // namespace reportstest
