/*
 * Reads a test database and an entry grid and checks them against each other with gtest EXPECTs.
 * itemFacts looks an item up in the item master and the location '20' stock row, and cardLines
 * turns stock-card rows into CardLines. The expect functions compare shown lines, totals, the open
 * editor and printed slips against what they should be. Figures are compared to the cent through
 * sameCents, after shownNumber or shownMoney strip the thousands separators from shown text.
 * ReadyLineRules tells expectReadyLines, family by family, which cells hold what and how price and
 * amount are derived, and requestLineRules fills it for the request windows. readSlip parses a
 * printed PDF's text back into lines, count and total.
 */
#include "support/EntryWalk.h"

#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/entrygrid/LineMarkers.h"
#include "core/requests/RequestLines.h"
#include "platform/widgets/FlexGrid.h"
#include "support/Figures.h"
#include "support/PdfPrinter.h"
#include "support/TestDataFolder.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace support {

ItemFacts itemFacts(TestDataFolder& folder, const QString& code) {
    ItemFacts facts;
    // A blank code returns facts with found false, without any query.
    if (code.trimmed().isEmpty())
        return facts;
    const db::Recordset rs = folder.query(
        "SELECT m.ItemName, m.ItemDesc, m.Barcode, m.ItemStatus, i.StockOnHand, "
        "i.SellingPriceIn, i.SellingPriceOut FROM Inventory.tbInvMaster m "
        "LEFT JOIN Inventory.tbinvent i ON i.ItemID = m.ItemID AND i.LocationID = '20' "
        "WHERE m.ItemID = ?",
        {code.trimmed()});
    if (rs.recordCount() == 0)
        return facts;
    facts.found = true;
    facts.description = rs.text("ItemName") + QLatin1Char(' ') + rs.text("ItemDesc");
    facts.stock = rs.field("StockOnHand").toDouble();
    facts.priceIn = rs.field("SellingPriceIn").toDouble();
    facts.priceOut = rs.field("SellingPriceOut").toDouble();
    facts.barcode = rs.text("Barcode");
    facts.inactive = rs.text("ItemStatus") == QLatin1String("1");
    return facts;
}

QString CardLine::text() const {
    return QStringLiteral("%1 qty %2 price %3 amount %4 discount %5 doctor %6 account %7")
        .arg(item)
        .arg(quantity)
        .arg(price, 0, 'f', 2)
        .arg(amount, 0, 'f', 2)
        .arg(discount, 0, 'f', 2)
        .arg(doctor, account);
}

// Each figure is rounded to whole cents, so 12.341 and 12.339 both become 1234 and count as the
// same. Two values less than a cent apart can still differ when they fall on either side of a half
// cent.
bool sameCents(double a, double b) {
    return std::llround(a * 100) == std::llround(b * 100);
}

namespace {

// Codes, doctors and accounts are compared trimmed. Only a truly empty doctor or account is a
// wildcard: one made of blanks is compared as an empty string after trimming.
bool sameLine(const CardLine& a, const CardLine& b) {
    return a.item.trimmed() == b.item.trimmed() && sameCents(a.quantity, b.quantity) &&
           sameCents(a.price, b.price) && sameCents(a.amount, b.amount) &&
           sameCents(a.discount, b.discount) &&
           (a.doctor.isEmpty() || b.doctor.isEmpty() || a.doctor.trimmed() == b.doctor.trimmed()) &&
           (a.account.isEmpty() || b.account.isEmpty() ||
            a.account.trimmed() == b.account.trimmed());
}

QString listed(const QList<CardLine>& lines) {
    QStringList out;
    for (const CardLine& line : lines)
        out << QStringLiteral("    ") + line.text();
    return out.join(QLatin1Char('\n'));
}

} // namespace

// The recordset is taken by value and rewound with moveFirst, so the caller's cursor position does
// not matter. Price and account are left at their defaults.
QList<CardLine> cardLines(db::Recordset rows,
                          const std::function<bool(const db::Recordset&)>& keep) {
    // Discount and DoctorID are looked up once, and a source without them gives 0 and an empty
    // doctor.
    const bool discount = rows.hasField(QStringLiteral("Discount"));
    const bool doctor = rows.hasField(QStringLiteral("DoctorID"));
    QList<CardLine> out;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (keep && !keep(rows))
            continue;
        out.append({.item = rows.text("ItemID"),
                    .quantity = rows.field("Quantity").toDouble(),
                    .amount = rows.field("Amount").toDouble(),
                    .discount = discount ? rows.field("Discount").toDouble() : 0,
                    .doctor = doctor ? rows.text("DoctorID") : QString()});
    }
    return out;
}

// Each shown line uses up one matching posted line, so duplicates must appear as often on both
// sides. With shown [A, A] and posted [A, B], the sizes agree but the second A finds nothing left,
// and the check fails.
void expectSameLines(const QList<CardLine>& shown, const QList<CardLine>& posted) {
    QList<CardLine> left = posted;
    bool same = shown.size() == posted.size();
    for (const CardLine& line : shown) {
        const auto found = std::find_if(left.begin(), left.end(),
                                        [&](const CardLine& p) { return sameLine(line, p); });
        if (found == left.end()) {
            same = false;
            break;
        }
        left.erase(found);
    }
    EXPECT_TRUE(same) << "the window showed ready:\n"
                      << listed(shown).toStdString() << "\nand posted:\n"
                      << listed(posted).toStdString();
}

// " 1,234.50" becomes "1234.50" before it is parsed, which gives 1234.5.
double shownNumber(const QString& text) {
    QString plain = text.trimmed();
    plain.remove(QLatin1Char(','));
    return figures::number(plain);
}

std::optional<platform::Money> shownMoney(const QString& text) {
    // The pattern allows a leading minus, digits with commas, and at most two decimals: "8" and
    // "1,234.5" pass, "26.664" is refused.
    static const QRegularExpression figure(QStringLiteral("^-?[\\d,]*(\\.\\d{0,2})?$"));
    const QString plain = text.trimmed();
    if (plain.isEmpty() || !figure.match(plain).hasMatch())
        return std::nullopt;
    return figures::read(plain);
}

void expectReadyLines(TestDataFolder& folder, const EntryGrid& entry, const ReadyLineRules& rules) {
    const LineCells& c = rules.cells;
    // Row 0 is the heading. Lines that rules.ready rejects are not checked.
    for (int row = 1; row < entry.Rows(); ++row) {
        if (!rules.ready(row))
            continue;
        const QString code = entry.Text(row, c.code).trimmed();
        const ItemFacts item = itemFacts(folder, code);
        EXPECT_TRUE(item.found) << "line " << row << " is ready with the unknown item "
                                << code.toStdString();
        // An unknown item fails once and skips the remaining checks for that line, since there are
        // no facts to compare.
        if (!item.found)
            continue;
        if (c.description >= 0) {
            EXPECT_EQ(entry.Text(row, c.description).trimmed(), item.description.trimmed())
                << "line " << row << ", item " << code.toStdString();
        }
        if (c.stock >= 0) {
            EXPECT_TRUE(sameCents(shownNumber(entry.Text(row, c.stock)), item.stock))
                << "line " << row << " shows the stock " << entry.Text(row, c.stock).toStdString()
                << " of item " << code.toStdString() << ", which has " << item.stock;
        }
        // The price is checked only when the window has a price cell, a price rule exists and the
        // rule gives a non-negative price.
        const double price = c.price >= 0 && rules.price ? rules.price(row, item) : -1;
        if (price >= 0) {
            EXPECT_TRUE(sameCents(shownNumber(entry.Text(row, c.price)), price))
                << "line " << row << " shows the price " << entry.Text(row, c.price).toStdString()
                << " for item " << code.toStdString() << ", charged " << price;
        }
        if (c.amount >= 0 && rules.amount) {
            const double amount = rules.amount(row);
            EXPECT_TRUE(sameCents(shownNumber(entry.Text(row, c.amount)), amount))
                << "line " << row << " shows the amount " << entry.Text(row, c.amount).toStdString()
                << " where its quantity " << entry.Text(row, c.quantity).toStdString() << " makes "
                << amount;
        }
    }
}

// The rules capture `entry` by reference, so they must not be used after the grid is gone.
ReadyLineRules requestLineRules(const EntryGrid& entry, std::function<bool(int row)> canSave,
                                bool outPatientPrice, std::function<double(int row)> unitPrice,
                                double rate) {
    using namespace requests;
    ReadyLineRules rules;
    rules.cells = {.code = colCode,
                   .description = colDescription,
                   .price = colPrice,
                   .stock = colStock,
                   .quantity = colIssued,
                   .amount = colAmount};
    rules.ready = [&entry, canSave](int row) {
        // The dosage column carries the cancelled and delayed markers.
        const QString marker = entry.Text(row, colDosage).trimmed();
        return canSave(row) && marker != LineMarkers::CANCELLED && marker != LineMarkers::DELAYED;
    };
    rules.price = [outPatientPrice](int, const ItemFacts& item) {
        return outPatientPrice ? item.priceOut : item.priceIn;
    };
    rules.amount = [&entry, unitPrice, rate](int row) {
        const double full = unitPrice(row) * shownNumber(entry.Text(row, colIssued));
        // For a unit price of 50, an issued quantity of 3 and a rate of 20, a flagged line gives
        // 150 - 0.2 × 150 = 120.
        return entry.Text(row, colDiscountMark) == LineMarkers::Flag ? full - rate / 100 * full
                                                                     : full;
    };
    return rules;
}

void expectTotalOfLines(const EntryGrid& entry, int col, const QString& shown) {
    double sum = 0;
    // Every line adds its shown amount, whether or not it is ready.
    for (int row = 1; row < entry.Rows(); ++row)
        sum += shownNumber(entry.Text(row, col));
    EXPECT_TRUE(sameCents(shownNumber(shown), sum))
        << "the total shows \"" << shown.toStdString() << "\" where the lines add up to " << sum;
}

void expectEditorShowsItsCell(const EntryGrid& entry, const QStringList& given) {
    if (!entry.EditorShown())
        return;
    const EntryEditor& editor = *entry.txtEntry();
    const platform::FlexGrid& grid = *entry.flexMSEntry();
    // The cell is found from where the editor visibly sits, its centre, not from the grid's
    // current cell. An editor whose centre lies over no cell is not checked.
    const QPoint at = editor.geometry().center();
    const int row = grid.rowAt(at.y());
    const int col = grid.columnAt(at.x());
    if (row < 0 || col < 0)
        return;
    const QString text = editor.text();
    const QString cell = entry.Text(row, col);
    // The editor passes when it matches its cell, is empty, or shows one of the texts given in the
    // last step.
    EXPECT_TRUE(text == cell || text.isEmpty() || given.contains(text))
        << "the editor over line " << row << ", column " << col << " shows \"" << text.toStdString()
        << "\" where its cell holds \"" << cell.toStdString() << "\"";
}

QStringList postingRefusals() {
    return {QStringLiteral("Entries has incomplete information."),
            QStringLiteral("pls add requesting doctor"),
            QStringLiteral("Please add requesting doctor"),
            QStringLiteral("Doctor's code is not found."),
            QStringLiteral("Can't process transaction."),
            QStringLiteral("Some of the quantities entered have decimals in it."),
            QStringLiteral("Some of the items in the list either exceeds qty of 50"),
            QStringLiteral("Drug in line ")};
}

QString moneyText(double value) {
    // The English locale groups thousands with commas and uses a dot, so 1234.5 becomes
    // "1,234.50".
    return QLocale(QLocale::English).toString(value, 'f', 2);
}

void expectPrinted(const QString& printed, const QStringList& figures) {
    for (const QString& figure : figures)
        EXPECT_TRUE(printed.contains(figure))
            << "\"" << figure.toStdString() << "\" is not on the printed slip:\n"
            << printed.toStdString();
}

void expectPostedAndPrinted(const QList<CardLine>& shown, const QString& totalShown,
                            const QList<CardLine>& posted, const QString& printed) {
    expectSameLines(shown, posted);
    QStringList figures;
    // The expected total is summed from the shown lines' amounts, not from the posted ones.
    double sum = 0;
    for (const CardLine& line : shown) {
        figures << moneyText(line.amount);
        sum += line.amount;
    }
    figures << moneyText(sum);
    EXPECT_TRUE(sameCents(shownNumber(totalShown), sum))
        << "the total shown before the save was \"" << totalShown.toStdString()
        << "\"; the lines shown add up to " << sum;
    // Only a null string skips the slip check. An empty but non-null text is checked, and every
    // figure then fails.
    if (!printed.isNull())
        expectPrinted(printed, figures);
}

PrintedSlip readSlip(const QString& pdf) {
    PrintedSlip slip;
    slip.text = pdfLines(pdf);
    static const QRegularExpression itemLine(
        QStringLiteral("^\\s*([\\d.,]+)\\s+(.*\\S)\\s+([\\d,]+\\.\\d\\d)\\s*$"));
    static const QRegularExpression totalLine(
        QStringLiteral("(\\d+) item\\(s\\).*?([\\d,]+\\.\\d\\d)\\s*$"));
    bool inLines = false;
    // The column heading starts item parsing. The "item(s)" line is tried first, on any row, so it
    // is never taken as an item and it stops item parsing.
    for (const QString& row : slip.text.split(QLatin1Char('\n'))) {
        if (row.contains(QStringLiteral("QTY")) && row.contains(QStringLiteral("DESCRIPTION"))) {
            inLines = true;
            continue;
        }
        if (const auto m = totalLine.match(row); m.hasMatch()) {
            slip.count = m.captured(1).toInt();
            slip.total = figures::read(m.captured(2));
            inLines = false;
            continue;
        }
        // An item row needs an amount with exactly two decimals: "  2  ITEM A  27.25" gives
        // quantity 2, text "ITEM A" and amount 27.25. An amount figures::read cannot read becomes
        // a default Money.
        if (const auto m = itemLine.match(row); inLines && m.hasMatch())
            slip.lines.append({figures::number(QString(m.captured(1)).remove(',')), m.captured(2),
                               figures::read(m.captured(3)).value_or(platform::Money())});
    }
    return slip;
}

} // namespace support
