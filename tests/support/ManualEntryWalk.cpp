#include "support/ManualEntryWalk.h"

#include "core/Conversions.h"
#include "core/entrygrid/EntryEditor.h"
#include "core/entrygrid/EntryGrid.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "support/Keys.h"
#include "support/PdfPrinter.h"
#include "support/PickList.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>

namespace support {
namespace {

const QStringList kDosages = {"TID", "BID", "OD", "QID", "Q6H", "HS", "PRN", "ZZ"};

// Quantities as a pharmacist types them: mostly a few units, now and then nothing, a fraction,
// more than the stock or than the size limits.
QString anyQuantity(RandomWalk& walk) {
    const int kind = walk.below(20);
    if (kind < 16)
        return QString::number(1 + walk.below(12));
    if (kind < 17)
        return QStringLiteral("2.5");
    if (kind < 18)
        return QStringLiteral("0");
    if (kind < 19)
        return QString::number(30 + walk.below(40));
    return QStringLiteral("101");
}

bool near(double a, double b) {
    return std::abs(a - b) < 0.005;
}

// A printed line of a slip: quantity, the description and dosage between, the amount.
struct PrintedLine {
    double quantity = 0;
    QString text;
    double amount = 0;
};

// The lines as the window shows them, for a failure's report.
std::string describe(const EntryWindowDriver& driver) {
    QString text = QStringLiteral("The lines shown:\n");
    for (const ShownLine& l : driver.lines())
        text += QStringLiteral("  %1 | %2 | %3 | %4 | qty %5 | stock %6 | price %7 | amount %8 | "
                               "discount %9%10%11\n")
                    .arg(l.row)
                    .arg(l.code, l.description, l.dosage, l.quantity)
                    .arg(l.stock)
                    .arg(l.price)
                    .arg(l.amount)
                    .arg(l.discount)
                    .arg(l.discounted ? QStringLiteral(" *") : QString(),
                         l.ready ? QStringLiteral(" ready") : QString());
    const ShownTotals t = driver.totals();
    text += QStringLiteral("  totals: gross %1, discount %2, net %3\n")
                .arg(t.gross.value_or(-1))
                .arg(t.discount.value_or(-1))
                .arg(t.net.value_or(-1));
    return text.toStdString();
}

} // namespace

TestDataFolder::Item WalkItem::row(const QVariantMap& master) const {
    QVariantMap columns = master;
    columns.insert(QStringLiteral("IsSeniorDiscounted"), takesDiscount ? 1 : 0);
    return {.id = code,
            .name = name,
            .desc = desc,
            .barcode = barcode.isEmpty() ? QVariant() : QVariant(barcode),
            .stock = stock,
            .priceIn = priceIn,
            .priceOut = priceOut,
            .inactive = inactive,
            .regulated = regulated,
            .master = columns};
}

const QList<WalkItem>& walkItems() {
    static const QList<WalkItem> items = {
        {"660001", "", "CO-AMOXICLAV", "625MG TABLET", 200, 6.75, 7.75},
        {"660002", "4800066000012", "IBUPROFEN", "400MG TABLET", 50, 2.5, 3.35},
        {"660003", "4800066000029", "CEFAZOLIN", "1G VIAL", 5, 210, 231.45, false},
        {"660004", "4800066000036", "NALBUPHINE", "10MG/ML AMPULE", 20, 85, 86.5, false, false,
         true},
        {"660005", "", "FAMOTIDINE", "20MG TABLET", 40, 6.5, 7.5, true, true},
        {"660006", "4800066000043", "MEROPENEM", "1G VIAL", 3, 180.33, 199.99, false},
        {"660007", "4800066000050", "AMBROXOL", "15MG/5ML SYRUP", 100, 1.17, 1.23},
    };
    return items;
}

double cents(double value) {
    return conv::numericValue(conv::format(value, QStringLiteral("0.00")));
}

double inPatientPrice(const WalkItem& item, double) {
    return item.priceIn;
}

Priced atPrice(const WalkItem&, double price, double quantity, double, bool) {
    const double amount = cents(price * quantity);
    return {amount, 0, amount};
}

void ManualEntryWalk::eachSeed(const QList<RandomWalk::Case>& kept,
                               const std::function<void(RandomWalk&, int steps)>& walk) {
    for (const RandomWalk::Case& walkCase : RandomWalk::seeds(kept)) {
        if (::testing::Test::HasFailure())
            return;
        SCOPED_TRACE(::testing::PrintToString(walkCase));
        RandomWalk random(walkCase);
        walk(random, random.stepCount(300));
    }
}

ManualEntryWalk::ManualEntryWalk(RandomWalk& walk, ModalInterceptor& modals, PdfPrinter& printer,
                                 TestDataFolder& folder, Window window)
    : walk_(walk), modals_(modals), printer_(printer), folder_(folder), w_(std::move(window)),
      driver_(w_.driver), messages_(walk) {
    answerDialogs();
}

const WalkItem* ManualEntryWalk::item(const QString& code) const {
    for (const WalkItem& i : walkItems())
        if (i.code == code)
            return &i;
    return nullptr;
}

void ManualEntryWalk::readStock() {
    for (const WalkItem& i : walkItems())
        stock_.insert(i.code, folder_.stockOnHand(i.code));
}

int ManualEntryWalk::anyRow() {
    const int lines = driver_.grid().Rows() - 1;
    return walk_.chance(90) ? 1 + walk_.below(std::min(6, lines)) : 1 + walk_.below(lines);
}

// The dialogs a step may bring up, answered at random as a pharmacist would.
void ManualEntryWalk::answerDialogs() {
    modals_.on(QStringLiteral("PickListDialog"), [this](QDialog& list) {
        QString code;
        if (list.windowTitle().contains(QStringLiteral("Dosage"))) {
            if (walk_.chance(80))
                code = walk_.pick(kDosages.mid(0, kDosages.size() - 1));
        } else if (walk_.chance(80)) {
            code = walk_.pick(walkItems()).code;
        }
        walk_.note(QStringLiteral("   %1: \"%2\"").arg(list.windowTitle(), code));
        return pickFromList(list, code);
    });
    modals_.on<frmOverStock>([this](frmOverStock& d) {
        d.show();
        const int choice = walk_.below(3);
        walk_.note(QStringLiteral("   over stock: %1").arg(QStringList{"1", "2", "X"}[choice]));
        if (choice == 2)
            QTest::keyClick(&d, Qt::Key_Up);
        else if (choice == 1)
            QTest::keyClick(&d, Qt::Key_Down);
        QTest::keyClick(&d, Qt::Key_Return);
        return d.result();
    });
    modals_.on<frmOverQty>([this](frmOverQty& d) {
        const bool yes = walk_.chance(60);
        walk_.note(QStringLiteral("   large line: %1").arg(yes ? "yes" : "no"));
        yes ? d.imgYes_Click(0) : d.imgNo_Click(0);
        return d.result();
    });
    modals_.on<frmPriceInOut>([this](frmPriceInOut& d) {
        d.show();
        auto* price = d.findChild<QLineEdit*>(QStringLiteral("txtNewPrice"));
        const double actual = frmPriceInOut::ItemPrice().toDouble();
        // Now and then below the actual price, which is refused and put back.
        const double typed =
            walk_.chance(20) ? actual / 2 : actual + walk_.below(2000) / 100.0 + 0.01;
        walk_.note(QStringLiteral("   new price: %1").arg(typed));
        for (int attempt = 0; attempt < 3 && d.result() != QDialog::Accepted; ++attempt) {
            price->setFocus();
            price->selectAll();
            QTest::keyClicks(price, conv::plainNumber(attempt == 0 ? typed : actual));
            QTest::keyClick(price, Qt::Key_Return);
            // A price that passes moves on to the total, where Enter proceeds.
            if (price->text() == conv::plainNumber(attempt == 0 ? typed : actual))
                QTest::keyClick(d.findChild<QLineEdit*>(QStringLiteral("txtTotalAmount")),
                                Qt::Key_Return);
        }
        if (d.result() == QDialog::Accepted)
            priceTaken_ = frmPriceInOut::ItemPrice().toDouble();
        return d.result();
    });
}

QList<RandomWalk::Step> ManualEntryWalk::steps() {
    EntryWindowDriver& d = driver_;
    // A step that changes cells without typing into the editor: an editor still open over a cell
    // that changed shows the cell's new text.
    auto byProgram = [this](std::function<QString()> action) {
        return [this, action] {
            EntryGrid& g = driver_.grid();
            const bool open = g.EditorShown();
            const int row = g.Row();
            const int col = g.Col();
            const QString before = g.Text(row, col);
            const QString said = action();
            if (open && g.EditorShown() && g.Row() == row && g.Col() == col &&
                g.Text(row, col) != before) {
                EXPECT_EQ(g.EditorText(), g.Text(row, col))
                    << "the editor over line " << row << " shows another value than its cell";
            }
            return said;
        };
    };
    QList<RandomWalk::Step> list = {
        {"code", 6,
         [this, &d] {
             const int row = anyRow();
             const WalkItem& it = walk_.pick(walkItems());
             QString text;
             const int kind = walk_.below(10);
             if (kind < 3)
                 text = it.code;
             else if (kind < 4)
                 text = QStringLiteral(" ") + it.code;
             else if (kind < 7)
                 text = it.barcode.isEmpty() ? it.code : it.barcode;
             else if (kind < 8)
                 text = it.name.left(4);
             else if (kind < 9)
                 text = QStringLiteral("669999");
             d.typeCode(row, text);
             return QStringLiteral("line %1: \"%2\"").arg(row).arg(text);
         }},
        {"dosage", 4,
         [this, &d] {
             const int row = anyRow();
             const QString text = walk_.pick(kDosages);
             d.typeDosage(row, text);
             return QStringLiteral("line %1: \"%2\"").arg(row).arg(text);
         }},
        {"quantity", 6,
         [this, &d] {
             const int row = anyRow();
             const QString text = anyQuantity(walk_);
             d.typeQuantity(row, text);
             return QStringLiteral("line %1: \"%2\"").arg(row).arg(text);
         }},
        {"cancel line", 1, byProgram([this, &d] {
             const int row = anyRow();
             d.cancelLine(row);
             if (d.grid().BlankRow(qint16(row)))
                 changedPrice_.remove(row);
             return QStringLiteral("line %1").arg(row);
         })},
    };
    // The patient looked up again with lines in the grid.
    list.append({"patient again", 1, byProgram([&d] {
                     d.takePatient();
                     return QString();
                 })});
    if (d.hasPriceChange()) {
        list.append({"price", 2, byProgram([this, &d] {
                         const int row = anyRow();
                         priceTaken_.reset();
                         d.changePrice(row);
                         if (priceTaken_)
                             changedPrice_.insert(row, *priceTaken_);
                         return QStringLiteral("line %1").arg(row);
                     })});
    }
    if (!d.discountRates().isEmpty()) {
        list.append({"discount", 2, byProgram([this, &d] {
                         const QString rate = walk_.pick(d.discountRates());
                         if (d.applyDiscount(rate))
                             rate_ = conv::leadingNumber(QString(rate).remove('%'));
                         return rate;
                     })});
        list.append({"no discount", 1, byProgram([this, &d] {
                         if (d.removeDiscount())
                             rate_ = 0;
                         return QString();
                     })});
    }
    if (d.hasRateBox()) {
        list.append({"rate", 1, byProgram([this, &d] {
                         const QString typed =
                             walk_.pick(QStringList{"0", "5", "10", "15", "20", "100", "150"});
                         d.typeRate(typed);
                         if (typed.toDouble() > 100) {
                             // Not taken: the box keeps the focus until the rate is put right.
                             d.typeRate(QStringLiteral("0"));
                             rate_ = 0;
                         } else {
                             rate_ = typed.toDouble();
                         }
                         return typed;
                     })});
    }
    if (!w_.doctors.isEmpty()) {
        list.append({"doctor", 1, byProgram([this, &d] {
                         const QString code = walk_.pick(w_.doctors);
                         d.takeDoctor(code);
                         return code;
                     })});
    }
    for (const RandomWalk::Step& step : w_.more)
        list.append({step.name, step.weight, byProgram(step.run)});
    return list;
}

void ManualEntryWalk::check() {
    ShownTotals expected;
    double gross = 0;
    double discount = 0;
    double net = 0;
    for (const ShownLine& l : driver_.lines()) {
        if (l.code.isEmpty())
            continue;
        SCOPED_TRACE(QStringLiteral("line %1 (%2)").arg(l.row).arg(l.code).toStdString());
        EXPECT_EQ(l.code, l.code.trimmed()) << "a code posted with blanks";
        const WalkItem* it = item(l.code.trimmed());
        if (!it) {
            ADD_FAILURE() << "the line holds a code of no item";
            continue;
        }
        EXPECT_FALSE(it->inactive) << "a line holds an inactive item";
        // The code and the item's data come from one lookup.
        EXPECT_EQ(l.description, it->description());
        EXPECT_DOUBLE_EQ(l.stock, stock_.value(it->code));
        const double list = w_.listPrice(*it, rate_);
        if (!near(l.price, list)) {
            EXPECT_TRUE(changedPrice_.contains(l.row) && near(l.price, changedPrice_[l.row]))
                << "price " << l.price << ", the item's " << list;
        } else {
            changedPrice_.remove(l.row);
        }
        if (!l.ready)
            continue;
        const Priced p = priced(l);
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d$")).match(l.amount).hasMatch())
            << "amount \"" << l.amount.toStdString() << "\"";
        EXPECT_NEAR(conv::leadingNumber(l.amount), p.amount, 0.001)
            << "quantity " << l.quantity.toStdString() << " at " << l.price;
        if (driver_.columns().discount >= 0) {
            EXPECT_NEAR(l.discount, p.discount, 0.001) << "the line's discount";
        }
        gross += p.gross;
        discount += p.discount;
        net += p.amount;
    }
    // Every manual window shows its total; the gross and discount totals are compared where the
    // window shows them.
    const ShownTotals shown = driver_.totals();
    if (!shown.net) {
        ADD_FAILURE() << "the window shows no total";
        return;
    }
    if (::testing::Test::HasFailure() || !near(*shown.net, net))
        std::cerr << describe(driver_) << std::flush;
    EXPECT_NEAR(*shown.net, net, 0.001) << "the total";
    if (shown.discount) {
        EXPECT_NEAR(*shown.discount, discount, 0.001) << "the discount total";
    }
    if (shown.gross) {
        EXPECT_NEAR(*shown.gross, gross, 0.001) << "the gross total";
    }
}

Priced ManualEntryWalk::priced(const ShownLine& line) const {
    const WalkItem* it = item(line.code.trimmed());
    if (!it)
        return {};
    return w_.rule(*it, line.price, conv::leadingNumber(line.quantity), rate_, line.discounted);
}

bool ManualEntryWalk::run(int count) {
    int done = 0;
    QList<RandomWalk::Step> all;
    while (done < count) {
        driver_.takePatient();
        if (all.isEmpty())
            all = steps(); // the window's own controls decide its steps
        readStock();
        driver_.newlyPosted();
        check();
        const int n = std::min(count - done, 4 + walk_.below(24));
        if (!walk_.run(n, all, [this] { check(); }))
            return false;
        done += n;
        ++rounds_;
        finish();
        if (::testing::Test::HasFailure()) {
            walk_.reportFailure(QStringLiteral("at its save"));
            return false;
        }
    }
    if (qEnvironmentVariableIsSet("PHARMACY_WALK_TRAIL"))
        std::cout << walk_.trail().join(QLatin1Char('\n')).toStdString() << std::endl;
    std::cout << "Seed " << walk_.seed() << ": " << count << " steps in " << rounds_ << " rounds, "
              << postings_ << " postings of " << linesPosted_ << " lines, " << slipsRead_
              << " slips read back" << std::endl;
    return true;
}

void ManualEntryWalk::finish() {
    const QList<ShownLine> before = driver_.lines();
    QList<ShownLine> expected;
    for (const ShownLine& l : before)
        if (driver_.posts(l))
            expected.append(l);
    const auto doctor = driver_.doctorShown();
    const auto account = driver_.accountShown();
    const bool print = walk_.chance(50);
    const QStringList slipsBefore = w_.slip.isEmpty() ? QStringList() : printer_.prints(w_.slip);
    walk_.note(print ? QStringLiteral("print") : QStringLiteral("save"));
    print ? driver_.print() : driver_.save();
    QStringList slips;
    if (!w_.slip.isEmpty())
        for (const QString& pdf : printer_.prints(w_.slip))
            if (!slipsBefore.contains(pdf))
                slips.append(pdf);

    const QList<PostedLine> posted = driver_.newlyPosted();
    if (posted.isEmpty()) {
        // Refused: the lines stay as they were, and no slip prints.
        if (!driver_.waitsForPatient()) {
            const QList<ShownLine> after = driver_.lines();
            EXPECT_EQ(after.size(), before.size()) << "a refused save changed the lines";
        }
        EXPECT_TRUE(slips.isEmpty()) << "a slip printed for nothing posted";
        return;
    }
    ASSERT_EQ(posted.size(), expected.size()) << "posted lines besides the ready lines shown";
    for (int i = 0; i < posted.size(); ++i) {
        const PostedLine& p = posted[i];
        const ShownLine& l = expected[i];
        SCOPED_TRACE(QStringLiteral("line %1").arg(l.row).toStdString());
        EXPECT_EQ(p.item, l.code.trimmed());
        EXPECT_EQ(p.dosage, l.dosage);
        EXPECT_DOUBLE_EQ(p.quantity, conv::leadingNumber(l.quantity));
        // The account is compared where the window shows one.
        if (account) {
            EXPECT_EQ(p.account, account);
        }
        if (!driver_.postsCharges())
            continue;
        if (!p.amount || !p.discount || !p.doctor) {
            ADD_FAILURE() << "the posted line was not read back whole";
            continue;
        }
        EXPECT_NEAR(*p.amount, conv::leadingNumber(l.amount), 0.001);
        EXPECT_NEAR(*p.discount, priced(l).discount, 0.001);
        EXPECT_EQ(*p.doctor, doctor.value_or(QString()));
    }
    EXPECT_TRUE(driver_.waitsForPatient()) << "posted lines stay in the window";
    ++postings_;
    linesPosted_ += int(posted.size());
    if (print && !w_.slip.isEmpty())
        checkSlip(slips, expected);
    changedPrice_.clear();
}

// The slip's lines between its column heading and its "item(s)" line: the quantity, then the
// description (and dosage), then the amount; then the count and the total.
void ManualEntryWalk::checkSlip(const QStringList& slips, const QList<ShownLine>& posted) {
    ASSERT_EQ(slips.size(), 1) << "the slip of the lines posted";
    ++slipsRead_;
    const QStringList text = pdfLines(slips.first()).split(QLatin1Char('\n'));
    static const QRegularExpression itemLine(
        QStringLiteral("^\\s*([\\d.,]+)\\s+(.*\\S)\\s+([\\d,]+\\.\\d\\d)\\s*$"));
    static const QRegularExpression totalLine(
        QStringLiteral("(\\d+) item\\(s\\).*?([\\d,]+\\.\\d\\d)\\s*$"));
    QList<PrintedLine> printed;
    bool inLines = false;
    double total = -1;
    int count = -1;
    for (const QString& row : text) {
        if (row.contains(QStringLiteral("QTY")) && row.contains(QStringLiteral("DESCRIPTION"))) {
            inLines = true;
            continue;
        }
        if (const auto m = totalLine.match(row); m.hasMatch()) {
            count = m.captured(1).toInt();
            total = conv::leadingNumber(m.captured(2).remove(QLatin1Char(',')));
            inLines = false;
            continue;
        }
        if (const auto m = itemLine.match(row); inLines && m.hasMatch())
            printed.append({conv::leadingNumber(m.captured(1)), m.captured(2),
                            conv::leadingNumber(m.captured(3).remove(QLatin1Char(',')))});
    }
    ASSERT_EQ(printed.size(), posted.size()) << pdfLines(slips.first()).toStdString();
    double sum = 0;
    QList<ShownLine> shown = posted;
    for (const PrintedLine& p : printed) {
        // The slip lists its lines in an order of its own: each matches one line shown.
        const auto found = std::find_if(shown.begin(), shown.end(), [&](const ShownLine& l) {
            const WalkItem* it = item(l.code.trimmed());
            return it && p.text.contains(it->name) &&
                   near(p.quantity, conv::leadingNumber(l.quantity)) &&
                   near(p.amount, conv::leadingNumber(l.amount));
        });
        EXPECT_TRUE(found != shown.end())
            << "printed: " << p.text.toStdString() << " " << p.quantity << " " << p.amount;
        if (found != shown.end())
            shown.erase(found);
        sum += p.amount;
    }
    EXPECT_EQ(count, posted.size());
    EXPECT_NEAR(total, cents(sum), 0.001) << "the slip's total";
}

} // namespace support
