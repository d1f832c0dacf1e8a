// What reads postings back agrees with what was posted. A random history of one hospital is posted
// through the program's windows (support/PostingHistory.h); then every reader of it is held against
// the stock card and the cash card, summed here by the test's own statements and rules, never by
// the program's code: the in-patient, out-patient and employee posted lists (every line, every
// total, and that the totals add up), what Print List hands its report and what the printed list
// shows, the reprint of every charge slip, credit memo and adjustment slip on them (its lines and
// total against what that document posted), the cash lists of the board, report 27 and the income
// summary.

#include "PrintedFigures.h"

#include "core/SlipPrinting.h"
#include "core/mdlMain.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportViewer.h"
#include "platform/widgets/ModelGrid.h"
#include "posted/frmListPosted.h"
#include "reports/frmReportsRange.h"
#include "reports/frmView.h"
#include "support/BoardTest.h"
#include "support/CashRules.h"
#include "support/Figures.h"
#include "support/FixedClock.h"
#include "support/PdfPrinter.h"
#include "support/Pesos.h"
#include "support/PostingHistory.h"
#include "support/PrintedRows.h"
#include "support/RandomWalk.h"
#include "support/SignIn.h"

#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

namespace {

using platform::Money;
using reportstest::Expectation;
using reportstest::PrintedFigures;
using support::PostingHistory;
using support::RandomWalk;
using ListKind = frmListPosted::Kind;

// One stock-card line as the test reads it.
struct ReadLine {
    qlonglong id = 0;
    QString idNum, hospNum, item, refNum, creditMemo, creditFlag, patientType, cashIdNum, day;
    double quantity = 0;
    Money amount, given;
    int kind = 0; // the transaction kind: 2 a return, 3 a correction

    // How the posted lists and their printed list name the line's transaction.
    QString listed() const {
        return kind == 2   ? QStringLiteral("Returned")
               : kind == 3 ? QStringLiteral("Adjusted")
                           : QStringLiteral("Issued");
    }
    bool credit() const { return kind == 2 || kind == 3; }
};

// `rate` percent of an amount, to the centavo, half away from zero.
Money percentOf(Money amount, int rate) {
    const qint64 c = amount.centavos() * rate;
    return Money::fromCentavos(c >= 0 ? (c + 50) / 100 : -((-c + 50) / 100));
}

QString text(Money m) {
    return support::figures::plain(m);
}

// A quantity as the slips print it ("#,##0.##").
QString printedQuantity(double quantity) {
    return QString::number(std::abs(quantity), 'f', 2)
        .remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

class ReadersAgreeTest : public support::BoardTest,
                         public ::testing::WithParamInterface<RandomWalk::Case> {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // A day of its own, far from the demo hospital's postings.
        clock.emplace(QDateTime(QDate(2030, 6, 18), QTime(7, 0)));
        // The windows are worked as the board opens them; the board itself is started for the
        // cash lists, once the history is posted.
        support::signIn();
        if (HasFatalFailure())
            return;
        // As the start-up and the board leave them.
        frmLogOff::setEntered(true);
        mdlMain::DrugListComponent->DrugsORCSR = true;
        mdlMain::DrugListComponent->CheckStockWarning = false;
        printer.emplace(scratch.filePath(QStringLiteral("printed")), QStringLiteral("Readers"));
    }
    void TearDown() override {
        history.reset();
        printer.reset();
        BoardTest::TearDown();
        clock.reset();
    }

    // --- what the stock card holds, read by the test's own statements ---------------------------

    QList<ReadLine> card(const QString& where, const QVariantList& params) {
        QList<ReadLine> lines;
        const db::Recordset rows = folder->query(
            QStringLiteral("SELECT StockCardID, coalesce(IdNum, ''), coalesce(HospNum, ''), "
                           "ItemID, coalesce(RefNum, ''), coalesce(CreditMemoNum, ''), "
                           "coalesce(CreditFlag, ''), coalesce(PatientType, ''), "
                           "coalesce(CashIDnum, ''), TransDate, Quantity, Amount, "
                           "coalesce(Discount, 0), coalesce(TransactionKind, 0) "
                           "FROM Inventory.tbInvStockCard WHERE %1 "
                           "ORDER BY TransDate, StockCardID")
                .arg(where),
            params);
        for (const QVector<QVariant>& r : rows.rows())
            lines.append({.id = r.at(0).toLongLong(),
                          .idNum = r.at(1).toString(),
                          .hospNum = r.at(2).toString(),
                          .item = r.at(3).toString(),
                          .refNum = r.at(4).toString(),
                          .creditMemo = r.at(5).toString(),
                          .creditFlag = r.at(6).toString(),
                          .patientType = r.at(7).toString(),
                          .cashIdNum = r.at(8).toString(),
                          .day = r.at(9).toString().left(10),
                          .quantity = r.at(10).toDouble(),
                          .amount = support::figures::stored(r.at(11)),
                          .given = support::figures::stored(r.at(12)),
                          .kind = r.at(13).toInt()});
        return lines;
    }
    int flag(const QString& sql, const QString& key) {
        const db::Recordset r = folder->query(sql, {key});
        return r.recordCount() > 0 ? r.field(0).toInt() : 0;
    }
    int seniorRate() {
        return folder
            ->query(QStringLiteral("SELECT SeniorCitizenDiscount FROM "
                                   "Inventory.tbPharmaOptions"))
            .field(0)
            .toInt();
    }
    bool takesSeniorDiscount(const QString& item) {
        return flag(QStringLiteral("SELECT IsSeniorDiscounted FROM Inventory.tbInvMaster WHERE "
                                   "ItemID = ?"),
                    item) == 1;
    }

    // A figure shown, read by the test's own reader as a user reads it, compared with the test's.
    void same(const QString& shown, Money expected, const QString& what) {
        ++figures;
        const std::optional<Money> read = support::figures::shown(shown);
        if (!read)
            ADD_FAILURE() << what.toStdString() << " shows \"" << shown.toStdString()
                          << "\", no amount";
        else
            EXPECT_EQ(*read, expected)
                << what.toStdString() << " shows \"" << shown.toStdString() << "\"";
    }
    // A figure of the panel as it shows it; none counts as nothing (same() says so).
    static Money panelFigure(const QString& shown) {
        return support::figures::shown(shown).value_or(Money());
    }
    void same(Money got, Money expected, const QString& what) {
        ++figures;
        EXPECT_EQ(got, expected) << what.toStdString();
    }
    void same(const QVariant& printed, Money expected, const QString& what) {
        ++figures;
        EXPECT_EQ(reportstest::figure(printed).toStdString(),
                  support::figures::plain(expected).toStdString())
            << what.toStdString();
    }

    // The report the viewer lays out while `action` runs (none: it showed none), and what it was
    // handed.
    std::optional<PrintedFigures> viewed(const std::function<void()>& action,
                                         std::optional<door::ReportInputs>* passed = nullptr) {
        std::optional<PrintedFigures> printed;
        modals.on(QStringLiteral("frmView"), [&](QDialog& dialog) {
            auto& view = static_cast<frmView&>(dialog);
            if (passed)
                *passed = frmView::state();
            view.show();
            if (view.hasReport())
                printed = reportstest::readBack(view.viewer()->report());
            return int(QDialog::Rejected);
        });
        action();
        return printed;
    }

    // --- the posted lists ---------------------------------------------------------------------

    // What a posted list should show: each line's amount (less the discount the list gives) and
    // the panel's figures.
    struct Panel {
        QList<ReadLine> lines;
        QList<Money> net;
        Money posted, returned, adjusted, discount;
        Money total() const { return posted - returned - adjusted - discount; }
        Money ofKind(const QString& kind) const {
            Money sum;
            for (const ReadLine& l : lines)
                if (l.listed() == kind)
                    sum += l.amount;
            return sum;
        }
    };
    Panel expectedPanel(ListKind kind, const QString& id) {
        Panel p;
        p.lines = kind == ListKind::Employee ? card(QStringLiteral("HospNum = ?"), {id})
                                             : card(QStringLiteral("IdNum = ?"), {id});
        const bool discounted =
            kind == ListKind::InPatient
                ? flag(QStringLiteral("SELECT PharmaSeniorDiscounted FROM Patient_Data.tbPatient "
                                      "WHERE IdNum = ?"),
                       id) == 1
            : kind == ListKind::OutPatient
                ? flag(QStringLiteral("SELECT PharmaSeniorDiscounted FROM "
                                      "Patient_Data.tbOutPatient WHERE IdNum = ?"),
                       id) == 1
                : false;
        const int rate = seniorRate();
        for (const ReadLine& l : p.lines) {
            // The list's own discount, on a line charged without one.
            const Money off = discounted && l.given.isZero() && takesSeniorDiscount(l.item)
                                  ? percentOf(l.amount, rate)
                                  : Money();
            p.net << l.amount - off;
            if (l.kind == 2)
                p.returned += l.amount;
            else if (l.kind == 3)
                p.adjusted += l.amount;
            else
                p.posted += l.amount;
            p.discount += l.credit() ? -off : off;
        }
        // The out-patient lists show the posted figure less the corrections.
        if (kind != ListKind::InPatient) {
            p.posted -= p.adjusted;
            p.adjusted = Money();
        }
        return p;
    }

    std::unique_ptr<frmListPosted> openList(ListKind kind, const QString& id) {
        std::unique_ptr<frmListPosted> w;
        if (kind == ListKind::Employee) {
            frmListPosted::state(kind).HospNum = id;
            frmListPosted::state(kind).PatientName = PostingHistory::employeeName();
            w = std::make_unique<frmListPostedEM>();
        } else {
            frmListPosted::state(kind).IDNum = id;
            w = kind == ListKind::InPatient ? std::make_unique<frmListPosted>()
                                            : std::make_unique<frmListPostedOP>();
        }
        w->show();
        return w;
    }

    void checkList(ListKind kind, const QString& id) {
        SCOPED_TRACE(id.toStdString());
        ++readers;
        const Panel p = expectedPanel(kind, id);
        // How far the history reached: corrections of a thousand and more, parts of a unit.
        if (kind == ListKind::InPatient && p.adjusted >= Money::fromCentavos(100000))
            ++largeCorrections;
        for (const ReadLine& l : p.lines)
            if (l.quantity != std::trunc(l.quantity))
                ++partsOfUnits;
        const std::unique_ptr<frmListPosted> w = openList(kind, id);
        const platform::ModelGrid& grid = w->flexMSHList();
        EXPECT_EQ(grid.Rows() - 1, std::max(int(p.lines.size()), 1));
        for (int i = 0; i < p.lines.size() && i + 1 < grid.Rows(); ++i) {
            const ReadLine& l = p.lines.at(i);
            const QString row = QStringLiteral("line %1 (%2 %3)").arg(i + 1).arg(l.refNum, l.item);
            EXPECT_EQ(grid.TextMatrix(i + 1, frmListPosted::colRefNum),
                      l.credit() ? l.creditMemo : l.refNum)
                << row.toStdString();
            EXPECT_EQ(grid.TextMatrix(i + 1, frmListPosted::colKind), l.listed())
                << row.toStdString();
            same(grid.TextMatrix(i + 1, frmListPosted::colAmount), p.net.at(i), row);
        }
        const auto label = [&w](const char* name) { return w->totalText(QLatin1String(name)); };
        same(label("lblTotalPosted"), p.posted, QStringLiteral("Total Posted"));
        same(label("lblTotalReturn"), p.returned, QStringLiteral("Total Returned"));
        if (kind == ListKind::InPatient)
            same(label("lblAdjusted"), p.adjusted, QStringLiteral("Total Adjusted"));
        same(label("lblDiscount"), p.discount, QStringLiteral("Total Discount"));
        same(label("lblTotal"), p.total(), QStringLiteral("Total"));
        // The figures of the panel add up as shown.
        same(panelFigure(label("lblTotalPosted")) - panelFigure(label("lblTotalReturn")) -
                 panelFigure(label("lblAdjusted")) - panelFigure(label("lblDiscount")),
             panelFigure(label("lblTotal")), QStringLiteral("the panel's sum"));

        checkPrintList(kind, id, *w, p);
        checkReprints(kind, id, *w, p);
    }

    // Print List: what it hands the viewer is what the panel shows, and the printed list shows the
    // patient's lines by kind, each kind's subtotal and the figures, worked out here.
    void checkPrintList(ListKind kind, const QString& id, frmListPosted& w, const Panel& p) {
        ++readers;
        std::optional<door::ReportInputs> passed;
        const std::optional<PrintedFigures> printed =
            viewed([&w] { w.findChild<QPushButton*>(QStringLiteral("cdmPrintPosted"))->click(); },
                   &passed);
        ASSERT_TRUE(passed.has_value()) << "Print List showed no report";
        same(passed->TotalPosted, p.posted, QStringLiteral("Print List's posted total"));
        same(passed->TotalReturned, p.returned, QStringLiteral("Print List's returned total"));
        same(passed->TotalAdjusted, p.adjusted, QStringLiteral("Print List's adjusted total"));
        same(passed->TotalDiscount, p.discount, QStringLiteral("Print List's discount"));
        same(passed->Total.value_or(Money::fromCentavos(-1)), p.total(),
             QStringLiteral("Print List's net"));
        ASSERT_TRUE(printed.has_value()) << "the printed list was not laid out";
        same(printed->named.value(QStringLiteral("TotalPosted")), p.posted,
             QStringLiteral("the printed posted total"));
        same(printed->named.value(QStringLiteral("TotalReturned")), p.returned,
             QStringLiteral("the printed returned total"));
        same(printed->named.value(QStringLiteral("TotalDiscount")), p.discount,
             QStringLiteral("the printed discount"));
        if (kind == ListKind::InPatient)
            same(printed->named.value(QStringLiteral("TotalAdjusted")), p.adjusted,
                 QStringLiteral("the printed adjusted total"));
        same(printed->named.value(QStringLiteral("Net")), p.total(),
             QStringLiteral("the printed net"));
        // The employee's list names no visit: it prints its figures without lines.
        if (kind == ListKind::Employee)
            return;
        Expectation lines({{{QStringLiteral("KindAmount"), QStringLiteral("Amount")}}}, {});
        for (const ReadLine& l : p.lines)
            lines.add({l.listed().toUpper()},
                      {l.credit() ? l.creditMemo : l.refNum, QString::number(l.quantity, 'f', 2),
                       text(l.amount)},
                      {{QStringLiteral("Amount"), l.amount.toDouble()}});
        lines.check(*printed,
                    {QStringLiteral("Slip"), QStringLiteral("Quantity"), QStringLiteral("Amount")});
        figures += lines.lines() + 1;
        Q_UNUSED(id)
    }

    // Reprint of every document on the list: its lines and total are what the document posted.
    void checkReprints(ListKind kind, const QString& id, frmListPosted& w, const Panel& p) {
        platform::ModelGrid& grid = w.flexMSHList();
        QSet<QString> done;
        for (int i = 0; i < p.lines.size() && i + 1 < grid.Rows(); ++i) {
            const ReadLine& l = p.lines.at(i);
            const QString number = l.credit() ? l.creditMemo : l.refNum;
            const QString key = l.listed() + QLatin1Char(' ') + number;
            if (done.contains(key))
                continue;
            done.insert(key);
            // What the document posted: a charge slip its charge lines (never a return or
            // correction posted later under its number), a credit memo or adjustment slip its
            // own lines.
            QList<ReadLine> posted;
            for (const ReadLine& o : p.lines)
                if (l.credit() ? o.credit() && o.creditMemo == number
                               : !o.credit() && o.refNum == number && o.idNum == l.idNum)
                    posted << o;
            SCOPED_TRACE(key.toStdString());
            ++readers;
            printer->newPrints();
            grid.setCurrentCell(i + 1, 0);
            w.cmdPrint_Click();
            const QStringList prints = printer->newPrints();
            ASSERT_EQ(prints.size(), 1) << "the reprint printed " << prints.size() << " papers";
            const QString paper = support::pdfLines(prints.first());
            // The slip's count of items and its total, on the row that ends it.
            static const QRegularExpression totalRow(
                QStringLiteral("(\\d+)\\s+item\\(s\\).*?(-?[\\d,]+\\.\\d\\d)\\s*$"),
                QRegularExpression::MultilineOption);
            const QRegularExpressionMatch end = totalRow.match(paper);
            Money total;
            for (const ReadLine& o : posted)
                total += o.amount;
            ++figures;
            EXPECT_EQ(end.captured(1).toInt(), posted.size()) << paper.toStdString();
            same(end.captured(2), total, QStringLiteral("the reprint's total"));
            const QList<QStringList> rows = support::printedRows(paper);
            QList<int> taken;
            for (const ReadLine& o : posted) {
                ++figures;
                EXPECT_GE(support::takeRow(
                              rows,
                              {printedQuantity(o.quantity), support::cashrules::printed(o.amount)},
                              taken),
                          0)
                    << "no line of " << o.quantity << " for " << text(o.amount).toStdString()
                    << " on\n"
                    << paper.toStdString();
            }
        }
        Q_UNUSED(kind)
        Q_UNUSED(id)
    }

    // --- reports 27 and 6, through the range window -------------------------------------------

    // The report the range window shows for the day of the history.
    std::optional<PrintedFigures> rangeReport(qint16 type) {
        frmReportsRange::setReportType(type);
        frmReportsRange range;
        range.show();
        return viewed(
            [&range] { range.findChild<QPushButton*>(QStringLiteral("cmdGenerate"))->click(); });
    }
    QString historyDay() const { return QDate(2030, 6, 18).toString(Qt::ISODate); }
    // The day's lines of the patients: neither cash sales nor what replaced a paid receipt.
    QList<ReadLine> patientsLines() {
        QList<ReadLine> lines;
        QSet<QString> receipts;
        // (A recordset's rows live as long as the recordset.)
        const db::Recordset paid =
            folder->query(QStringLiteral("SELECT DISTINCT ORNumber FROM "
                                         "Billing.tbCashCommunication WHERE ORNumber IS NOT NULL"));
        for (const QVector<QVariant>& r : paid.rows())
            receipts.insert(r.at(0).toString());
        for (const ReadLine& l :
             card(QStringLiteral("substr(TransDate, 1, 10) = ?"), {historyDay()}))
            if (l.cashIdNum.isEmpty() && l.idNum != QLatin1String("CASH") &&
                !receipts.contains(l.refNum))
                lines << l;
        return lines;
    }
    static bool returned(const ReadLine& l) {
        return l.kind == 2 || l.creditFlag.trimmed().toUpper() == QLatin1String("C");
    }
    static bool creditedBack(const ReadLine& l) { return returned(l) || l.kind == 3; }

    // Report 27: the senior citizens' lines of the day by the item's supplier, returns and
    // corrections negative, each with the discount it was given when posted, else the one the
    // posted lists give on top.
    void checkSeniorReport() {
        ++readers;
        const int rate = seniorRate();
        Expectation expected({{{QStringLiteral("SupplierQuantity"), QStringLiteral("Quantity")},
                               {QStringLiteral("SupplierAmount"), QStringLiteral("Amount")},
                               {QStringLiteral("SupplierDiscount"), QStringLiteral("Discount")}}},
                             {{QStringLiteral("TotalQuantity"), QStringLiteral("Quantity")},
                              {QStringLiteral("TotalAmount"), QStringLiteral("Amount")},
                              {QStringLiteral("TotalDiscount"), QStringLiteral("Discount")}});
        for (const ReadLine& l : patientsLines()) {
            const QString table = l.patientType.isEmpty() ? QStringLiteral("tbPatient")
                                                          : QStringLiteral("tbOutPatient");
            if (!l.patientType.isEmpty() && l.patientType != QLatin1String("O"))
                continue;
            const db::Recordset patient = folder->query(
                QStringLiteral("SELECT coalesce(SeniorCitizen, 0), "
                               "coalesce(PharmaSeniorDiscounted, 0) FROM Patient_Data.%1 "
                               "WHERE IDNum = ?")
                    .arg(table),
                {l.idNum});
            const bool senior = patient.recordCount() > 0 && patient.value(0, 0).toInt() == 1;
            const bool discounted = patient.recordCount() > 0 && patient.value(0, 1).toInt() == 1;
            if (!senior && !discounted)
                continue;
            const Money amount = creditedBack(l) ? -l.amount : l.amount;
            const double quantity = creditedBack(l) ? -l.quantity : l.quantity;
            const Money discount = !l.given.isZero() ? (creditedBack(l) ? -l.given : l.given)
                                   : discounted && takesSeniorDiscount(l.item)
                                       ? percentOf(amount, rate)
                                       : Money();
            expected.add(
                {QStringLiteral("NO SUPPLIER")},
                {l.refNum, QString::number(quantity, 'f', 2), text(amount), text(discount)},
                {{QStringLiteral("Quantity"), quantity},
                 {QStringLiteral("Amount"), amount.toDouble()},
                 {QStringLiteral("Discount"), discount.toDouble()}});
        }
        const std::optional<PrintedFigures> printed = rangeReport(27);
        ASSERT_TRUE(printed.has_value()) << "report 27 was not shown";
        expected.check(*printed, {QStringLiteral("RefNum"), QStringLiteral("Quantity"),
                                  QStringLiteral("Amount"), QStringLiteral("Discount")});
        figures += expected.lines() + 3;
    }

    // Report 6 (the income summary) for the day: the in-patients' charges less their corrections,
    // the patients' returns (negative), the out-patients' charges less their corrections, the cash
    // sales of the cash report date net of their discounts, and their sum.
    void checkIncomeSummary() {
        ++readers;
        Money inPatient, returns, outPatient, cash;
        for (const ReadLine& l : patientsLines()) {
            if (!l.patientType.isEmpty() && l.patientType != QLatin1String("O"))
                continue;
            if (returned(l))
                returns -= l.amount;
            else
                (l.patientType.isEmpty() ? inPatient : outPatient) +=
                    l.kind == 3 ? -l.amount : l.amount;
        }
        const db::Recordset sales =
            folder->query(QStringLiteral("SELECT Amount FROM Inventory.tbPharmaCashStockCard "
                                         "WHERE substr(ReportDate, 1, 10) = ?"),
                          {historyDay()});
        for (const QVector<QVariant>& r : sales.rows())
            cash += support::figures::stored(r.at(0));
        const std::optional<PrintedFigures> printed = rangeReport(1);
        ASSERT_TRUE(printed.has_value()) << "the income summary was not shown";
        ASSERT_EQ(printed->rows.size(), 1);
        const auto summaryFigure = [&printed](const char* name) {
            const auto item = printed->rows.first().items.value(QLatin1String(name));
            return item.value.isValid() ? item.value : QVariant(item.text);
        };
        same(summaryFigure("InPatient"), inPatient,
             QStringLiteral("the summary's in-patient charges"));
        same(summaryFigure("Returns"), returns, QStringLiteral("the summary's returns"));
        same(summaryFigure("OPD"), outPatient, QStringLiteral("the summary's out-patient charges"));
        same(summaryFigure("Cash"), cash, QStringLiteral("the summary's cash sales"));
        same(summaryFigure("Total"), inPatient + returns + outPatient + cash,
             QStringLiteral("the summary's total"));
        same(printed->named.value(QStringLiteral("GrandTotal")),
             inPatient + returns + outPatient + cash, QStringLiteral("the summary's grand total"));
    }

    // --- the cash lists of the board ---------------------------------------------------------

    // Unpaid › Current and Paid › Current: a line per assessment of the day not revoked nor
    // dispensed, its amount the sum of its lines as money.
    void checkCashLists() {
        start();
        if (HasFatalFailure())
            return;
        const struct {
            const char* node;
            bool paid;
            int patient, amount; // the list's columns
        } lists[] = {{"_4.2.1", false, 2, 5}, {"_4.1.1", true, 1, 7}};
        for (const auto& list : lists) {
            SCOPED_TRACE(list.node);
            ++readers;
            QMap<QString, Money> expected;
            const db::Recordset assessed = folder->query(
                QStringLiteral("SELECT Refnum, IdNum, Amount FROM Billing.tbCashCommunication "
                               "WHERE RevenueID = 'PH' AND RecordStatus IS NULL AND ORNumber IS "
                               "%1 NULL AND substr(TransDate, 1, 10) = ?")
                    .arg(list.paid ? QStringLiteral("NOT") : QString()),
                {historyDay()});
            for (const QVector<QVariant>& r : assessed.rows())
                expected[r.at(0).toString() + QLatin1Char('/') + r.at(1).toString()] +=
                    support::figures::stored(r.at(2));
            clickNode(QString::fromLatin1(list.node));
            QMap<QString, QString> shown;
            for (int row = 1; row < board->listRows(); ++row)
                if (!board->listText(row, 0).trimmed().isEmpty())
                    shown.insert(board->listText(row, 0).trimmed() + QLatin1Char('/') +
                                     board->listText(row, list.patient).trimmed(),
                                 board->listText(row, list.amount));
            EXPECT_EQ(QStringList(shown.keys()).join(' ').toStdString(),
                      QStringList(expected.keys()).join(' ').toStdString());
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                if (shown.contains(it.key())) {
                    same(shown.value(it.key()), it.value(), it.key());
                    // Money shows its centavos.
                    EXPECT_TRUE(shown.value(it.key()).contains(
                        QRegularExpression(QStringLiteral("\\.\\d\\d$"))))
                        << it.key().toStdString() << " shows "
                        << shown.value(it.key()).toStdString();
                }
        }
    }

    std::optional<support::FixedClock> clock;
    std::optional<support::PdfPrinter> printer;
    std::unique_ptr<PostingHistory> history;
    int readers = 0;
    int figures = 0;
    int largeCorrections = 0; // in-patients whose corrections total 1,000.00 or more
    int partsOfUnits = 0;     // lines of a quantity with a part of a unit
};

TEST_P(ReadersAgreeTest, EveryReaderAgreesWithTheCards) {
    RandomWalk walk(GetParam());
    history = std::make_unique<PostingHistory>(walk, *folder, modals);
    history->prepare();
    const bool walked = history->run(walk.stepCount(18));
    const PostingHistory::Tally& t = history->tally();
    if (walked) {
        for (const QString& id : PostingHistory::admissions())
            checkList(ListKind::InPatient, id);
        for (const QString& id : PostingHistory::visits())
            checkList(ListKind::OutPatient, id);
        checkList(ListKind::Employee, PostingHistory::employeeHospitalNumber());
        checkSeniorReport();
        checkIncomeSummary();
        checkCashLists();
        for (const QString& box : history->takeUnexpected())
            ADD_FAILURE() << "a reader showed \"" << box.toStdString() << "\"";
        if (HasFailure())
            walk.reportFailure(QStringLiteral("in its readers"));
    }
    if (qEnvironmentVariableIsSet("PHARMACY_WALK_TRAIL"))
        std::printf("%s\n", qPrintable(walk.trail().join(QLatin1Char('\n'))));
    std::printf("readers ReadersAgreeTest seed %llu: postings %d, returns %d, corrections %d, "
                "readers %d, figures %d, corrections of 1,000.00 and more %d, parts of a unit "
                "%d\n",
                static_cast<unsigned long long>(walk.seed()), t.postings, t.returns, t.corrections,
                readers, figures, largeCorrections, partsOfUnits);
    std::fflush(stdout);
    if (walked && (t.postings == 0 || readers == 0 || figures == 0))
        ADD_FAILURE() << "the history compared nothing";
}

// Seed 4 reaches an admission whose corrections total 1,000.00 and more, and parts of a unit.
INSTANTIATE_TEST_SUITE_P(Seeds, ReadersAgreeTest,
                         ::testing::ValuesIn(RandomWalk::seeds({{1}, {2}, {3}, {4}})));

} // namespace
