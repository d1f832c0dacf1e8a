// Every report definition prints every value whole: filled with the longest names and the
// largest amounts and quantities the program takes, no text is cut, no text prints over another,
// and what had to be made smaller to fit stays readable.

#include "core/LineLimits.h"
#include "platform/report/PagePainter.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportLayout.h"
#include "support/PharmacyTest.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <optional>

// A namespace of its own: the test program compiles its files in batches.
namespace wholevalues {

using namespace platform::report;

// A person's name as long as the admissions hold them, and the texts printed beside it; an item's
// name and description as long as the formulary's longest.
const QString kLongName = QStringLiteral(
    "DELA CRUZ-SANTISTEBAN Y MAGSAYSAY-ARELLANO, MARIA CONCEPCION ESPERANZA GUADALUPE B.");
// A code, number or short value: the longest the program prints (a 13-digit barcode).
const QString kLongCode = QStringLiteral("4800051000006");
const QString kDate = QStringLiteral("12/31/2026");
// The largest line amount and quantity a line holds (core/LineLimits.h).
const double kLargestAmount = limits::kLargestAmount.toDouble();
const double kLargestQuantity = limits::kLargestQuantity;
// Detail rows of each query: totals of this many of the largest lines.
constexpr int kRows = 3;
// A text made smaller to fit keeps at least this share of the size it was drawn in: a slip's 8
// points stay 6.
constexpr double kReadable = 0.75;
// Texts side by side on a line keep at least this much room between them (about a blank of the
// slips' 8-point text): a figure never stands against its caption.
constexpr double kRoomBetween = 2;

enum class Kind { Name, Item, Description, Code, Short, Date, Amount, Quantity };

// What a column or parameter holds, by its name: codes, numbers, dates and short marks are
// short; everything else may be a person's, a place's or an item's name.
Kind kindByName(const QString& name) {
    static const QRegularExpression shortValue(
        QStringLiteral("(id|num|number|no|code|slip|ref|refnum|lot|rx|s2|s2number|shift|kind|"
                       "mark|flag|sex|age|dosage|unit|type|transtype|class|status|sr|pm|cash|"
                       "inputuserid|userid|hostid|ornumber|location|locationid|top1|"
                       "dosageid|frequency|route)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression dateOrTime(QStringLiteral("date|time"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression mark(QStringLiteral("^(age|sex|sr|pm|cash|shift|flag)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString plain = name;
    plain.remove(QLatin1Char('@'));
    plain.remove(QLatin1Char('?'));
    plain = plain.trimmed();
    if (plain.compare(QStringLiteral("ItemName"), Qt::CaseInsensitive) == 0)
        return Kind::Item;
    if (plain.compare(QStringLiteral("ItemDesc"), Qt::CaseInsensitive) == 0)
        return Kind::Description;
    if (dateOrTime.match(plain).hasMatch())
        return Kind::Date;
    if (mark.match(plain).hasMatch())
        return Kind::Short;
    if (shortValue.match(plain).hasMatch())
        return Kind::Code;
    return Kind::Name;
}

QVariant valueOf(Kind kind) {
    switch (kind) {
    case Kind::Name:
        return kLongName;
    case Kind::Item:
        return QStringLiteral("AMOXICILLIN + POTASSIUM CLAVULANATE");
    case Kind::Description:
        return QStringLiteral("625 MG FILM-COATED TABLET, 100 TABLETS");
    case Kind::Code:
        return kLongCode;
    case Kind::Short:
        return QStringLiteral("FEMALE");
    case Kind::Date:
        return QStringLiteral("2026-12-31 23:59:59");
    case Kind::Amount:
        return kLargestAmount;
    case Kind::Quantity:
        return kLargestQuantity;
    }
    return {};
}

// What an item's format says its value is: a number format with cents an amount, another a
// quantity, a date format a date; nothing when it has none.
std::optional<Kind> kindByFormat(const ItemDef& item) {
    const QString pattern = item.format.pattern();
    if (pattern.contains(QLatin1Char('#')) || pattern.contains(QLatin1Char('0')))
        return pattern.contains(QStringLiteral(".00")) ? Kind::Amount : Kind::Quantity;
    if (!pattern.isEmpty())
        return Kind::Date;
    if (item.type == ItemDef::Type::Sum)
        return Kind::Amount;
    return std::nullopt;
}

// The kinds of the field slots and parameters: by the format of the items that print them, else
// by their names.
struct Kinds {
    QVector<Kind> columns;
    QVector<Kind> parameters;
};
Kinds kindsOf(const ReportDefinition& def) {
    Kinds kinds;
    for (const FieldSlot& slot : def.fields)
        kinds.columns.append(kindByName(slot.column));
    for (const ParameterDef& p : def.parameters)
        kinds.parameters.append(kindByName(p.name));
    const auto look = [&](const SectionDef& s) {
        for (const ItemDef& item : s.items) {
            if (item.type != ItemDef::Type::Field && item.type != ItemDef::Type::Sum)
                continue;
            const std::optional<Kind> kind = kindByFormat(item);
            if (!kind)
                continue;
            if (item.field.kind == Reference::Kind::Field)
                kinds.columns[item.field.index] = *kind;
            else if (item.field.kind == Reference::Kind::Parameter)
                kinds.parameters[item.field.index] = *kind;
        }
    };
    for (const SectionDef* s :
         {&def.reportHeader, &def.pageHeader, &def.detail, &def.reportFooter, &def.pageFooter})
        look(*s);
    for (const GroupDef& g : def.groups) {
        look(g.header);
        look(g.footer);
    }
    return kinds;
}

// The definition filled with the longest values: every parameter, every column of every query.
LayoutInput longestInput(const ReportDefinition& def) {
    LayoutInput in;
    in.definition = &def;
    // The program names the PDEA report after its item; every other keeps its own title.
    in.title = def.name == QLatin1String("PDEAReport") ? kLongName : def.title;
    Kinds kinds = kindsOf(def);
    // Values whose names say less than their data sources: the item labels' room is the request
    // window's room, the drug profile's issuer the employee's initials.
    if (def.name == QLatin1String("ChargeSlip_Barcode"))
        kinds.parameters[findParameter(def.parameters, QStringLiteral("ROOM"))] = Kind::Code;
    for (qsizetype i = 0; i < def.fields.size(); ++i)
        if (def.name == QLatin1String("DrugProfile") &&
            def.fields.at(i).column == QLatin1String("IssuedBy"))
            kinds.columns[i] = Kind::Short;
    for (const Kind kind : kinds.parameters)
        in.parameters.append(valueOf(kind));
    QVector<QStringList> columns(def.queries.size());
    for (qsizetype i = 0; i < def.fields.size(); ++i) {
        QStringList& own = columns[def.fields.at(i).query];
        if (!own.contains(def.fields.at(i).column))
            own.append(def.fields.at(i).column);
        in.columns.append(int(own.indexOf(def.fields.at(i).column)));
    }
    for (qsizetype q = 0; q < def.queries.size(); ++q) {
        QVector<QVariant> row(columns.at(q).size());
        for (qsizetype i = 0; i < def.fields.size(); ++i)
            if (def.fields.at(i).query == q)
                row[in.columns.at(i)] = valueOf(kinds.columns.at(i));
        in.data.append(db::Recordset(columns.at(q), QVector<QVector<QVariant>>(kRows, row)));
    }
    return in;
}

// The size the definition draws a printed text item in: of the texts of its band that stand where
// it stands, the smallest.
double designedSize(const ReportDefinition& def, const PageItem& item) {
    const SectionDef* band = nullptr;
    switch (item.section) {
    case SectionKind::ReportHeader:
        band = &def.reportHeader;
        break;
    case SectionKind::PageHeader:
        band = &def.pageHeader;
        break;
    case SectionKind::GroupHeader:
        band = &def.groups.at(item.group).header;
        break;
    case SectionKind::Detail:
        band = &def.detail;
        break;
    case SectionKind::GroupFooter:
        band = &def.groups.at(item.group).footer;
        break;
    case SectionKind::ReportFooter:
        band = &def.reportFooter;
        break;
    case SectionKind::PageFooter:
        band = &def.pageFooter;
        break;
    }
    double size = 0;
    const double x = item.rect.x() - def.margins.left();
    const auto printsText = [](const ItemDef& drawn) {
        return drawn.type == ItemDef::Type::Text || drawn.type == ItemDef::Type::Field ||
               drawn.type == ItemDef::Type::Sum || drawn.type == ItemDef::Type::Count;
    };
    for (const ItemDef& drawn : band->items)
        if (printsText(drawn) && qAbs(drawn.rect.x() - x) < 0.01 &&
            qAbs(drawn.rect.width() - item.rect.width()) < 0.01)
            size = size == 0 ? drawn.font.size : qMin(size, drawn.font.size);
    return size;
}

QString withoutBlanks(QString text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

// The definition of that file of the source tree's reports folder.
ReportDefinition sourceDefinition(const std::string& file) {
    return readDefinition(QStringLiteral(PHARMACY_SOURCE_REPORTS) + QLatin1Char('/') +
                          QString::fromStdString(file));
}

class WholeValuesTest : public ::testing::TestWithParam<std::string> {};

TEST_P(WholeValuesTest, EveryValuePrintsWholeAndReadable) {
    const ReportDefinition def = sourceDefinition(GetParam());
    const PageModel model = layoutReport(longestInput(def));
    ASSERT_FALSE(model.pages.isEmpty());
    int texts = 0;
    for (qsizetype n = 0; n < model.pages.size(); ++n) {
        const Page& page = model.pages.at(n);
        QList<const PageItem*> printed;
        for (const PageItem& item : page.items) {
            if (item.kind != ItemKind::Text || item.text.trimmed().isEmpty())
                continue;
            ++texts;
            printed.append(&item);
            QString runs;
            for (const TextRun& run : item.runs)
                runs += run.text;
            EXPECT_EQ(withoutBlanks(runs), withoutBlanks(item.text))
                << "cut on page " << n + 1 << " at " << item.rect.x() << "," << item.rect.y()
                << ": " << item.text.toStdString();
            EXPECT_GE(item.font.size, kReadable * designedSize(def, item))
                << "too small on page " << n + 1 << " at " << item.rect.x() << "," << item.rect.y()
                << " (" << item.rect.width() << " wide): " << item.text.toStdString();
            for (const TextRun& run : item.runs)
                EXPECT_LE(run.rect.right(), model.pageSize.width() + 0.01)
                    << "off the paper: " << run.text.toStdString();
        }
        // No two texts print over each other, nor side by side without room between them.
        for (qsizetype i = 0; i < printed.size(); ++i)
            for (qsizetype j = i + 1; j < printed.size(); ++j)
                for (const TextRun& a : printed.at(i)->runs)
                    for (const TextRun& b : printed.at(j)->runs) {
                        const QRectF inA = a.rect.adjusted(0.3, 0.3, -0.3, -0.3);
                        const QRectF inB = b.rect.adjusted(0.3, 0.3, -0.3, -0.3);
                        EXPECT_FALSE(inA.intersects(inB))
                            << "on page " << n + 1 << ": \"" << a.text.toStdString() << "\" over \""
                            << b.text.toStdString() << "\"";
                        const bool oneLine = inA.top() < inB.bottom() && inB.top() < inA.bottom();
                        const double between =
                            qMax(b.rect.left() - a.rect.right(), a.rect.left() - b.rect.right());
                        EXPECT_FALSE(oneLine && between >= 0 && between < kRoomBetween)
                            << "on page " << n + 1 << ": \"" << a.text.toStdString() << "\" "
                            << between << " points from \"" << b.text.toStdString() << "\"";
                    }
    }
    EXPECT_GT(texts, 0);
    const QString looking = support::lookingFolder(QStringLiteral("wholevalues"));
    if (!looking.isEmpty())
        writePdf(model, looking + QLatin1Char('/') + def.name + QStringLiteral(".pdf"));
}

// A slip's total prints at its designed size where it stands: the largest total the slip holds
// beside "TOTAL AMOUNT", in the font the definition gives it, apart from its caption. (A figure
// put back into a narrower box only shrinks there, within what the test above lets pass.)
class TotalAmountTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TotalAmountTest, TheTotalPrintsAtItsDesignedSize) {
    const ReportDefinition def = sourceDefinition(GetParam());
    const PageModel model = layoutReport(longestInput(def));
    int totals = 0;
    for (const Page& page : model.pages)
        for (const PageItem& caption : page.items) {
            if (caption.kind != ItemKind::Text ||
                !caption.text.trimmed().startsWith(QLatin1String("TOTAL AMOUNT")))
                continue;
            // The figure: the nearest text to the caption's right on its line.
            const PageItem* figure = nullptr;
            for (const PageItem& item : page.items)
                if (item.kind == ItemKind::Text && !item.text.trimmed().isEmpty() &&
                    item.rect.left() >= caption.rect.right() &&
                    item.rect.top() < caption.rect.bottom() &&
                    caption.rect.top() < item.rect.bottom() &&
                    (!figure || item.rect.left() < figure->rect.left()))
                    figure = &item;
            ASSERT_NE(figure, nullptr) << "no figure beside " << caption.text.toStdString();
            ++totals;
            SCOPED_TRACE(caption.text.toStdString() + " " + figure->text.toStdString());
            EXPECT_EQ(figure->font.size, designedSize(def, *figure));
            ASSERT_FALSE(figure->runs.isEmpty());
            ASSERT_FALSE(caption.runs.isEmpty());
            double captionEnd = 0;
            for (const TextRun& run : caption.runs)
                captionEnd = qMax(captionEnd, run.rect.right());
            double figureStart = figure->runs.first().rect.left();
            for (const TextRun& run : figure->runs)
                figureStart = qMin(figureStart, run.rect.left());
            EXPECT_GE(figureStart - captionEnd, kRoomBetween);
        }
    EXPECT_GT(totals, 0);
}

std::vector<std::string> definitions() {
    std::vector<std::string> files;
    for (const QString& file : QDir(QStringLiteral(PHARMACY_SOURCE_REPORTS))
                                   .entryList({QStringLiteral("*.rpt")}, QDir::Files, QDir::Name))
        files.push_back(file.toStdString());
    return files;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info) {
    return info.param.substr(0, info.param.size() - 4);
}

INSTANTIATE_TEST_SUITE_P(Definitions, WholeValuesTest, ::testing::ValuesIn(definitions()),
                         testName);

// Every slip that prints a total amount.
std::vector<std::string> slipsWithATotal() {
    std::vector<std::string> slips;
    for (const std::string& file : definitions()) {
        QFile definition(QStringLiteral(PHARMACY_SOURCE_REPORTS) + QLatin1Char('/') +
                         QString::fromStdString(file));
        if (definition.open(QIODevice::ReadOnly) && definition.readAll().contains("TOTAL AMOUNT"))
            slips.push_back(file);
    }
    return slips;
}

INSTANTIATE_TEST_SUITE_P(Slips, TotalAmountTest, ::testing::ValuesIn(slipsWithATotal()), testName);

} // namespace wholevalues
