// Every report of the viewer against the stock card: each figure the report prints (its rows,
// group totals, grand totals and balances), read back from what the engine laid out, is compared
// with what the report says it counts, worked out here from the lines themselves. The hospital is
// the demo's with a line of every kind the program posts (EveryKindOfLine).

#include "EveryKindOfLine.h"
#include "ListedRows.h"

#include "platform/db/Connection.h"
#include "platform/report/Export.h"
#include "platform/report/PagePainter.h"
#include "posted/frmListPosted.h"
#include "support/ExportReaders.h"
#include "support/PickList.h"
#include "support/Screenshot.h"

#include <QPushButton>
#include <QSet>
#include <functional>
#include <memory>

namespace {

using namespace reportstest;
using platform::report::PageModel;
using Kind = StockLine::Kind;

QString money(double value) {
    return figure(value);
}

class ReportFigures : public EveryKindOfLine {
protected:
    // The report as the viewer lays it out for these inputs, read back.
    PrintedFigures show(int code, const door::ReportInputs& inputs, const QString& look = {}) {
        auto w = open(qint16(code), inputs);
        EXPECT_TRUE(w->hasReport()) << code;
        if (!w->hasReport())
            return {};
        const PageModel& model = w->viewer()->report();
        const QString looking = support::lookingFolder(QStringLiteral("reports"));
        if (!looking.isEmpty() && !look.isEmpty())
            platform::report::writePdf(model, looking + "/figures-" + look + ".pdf");
        return readBack(model);
    }

    // The first column of each row as the key, the others as its values.
    QHash<QString, QStringList> lookup(const QString& sql) {
        QHash<QString, QStringList> map;
        for (const auto& r : rowsOf(sql)) {
            QStringList values;
            for (qsizetype i = 1; i < r.size(); ++i)
                values << r.at(i).toString();
            map.insert(r.at(0).toString(), values);
        }
        return map;
    }
    // The station a patient is listed under: its name, its code, or "(NO STATION)".
    QHash<QString, QString> stations(const QString& patients) {
        QHash<QString, QString> names;
        const auto rows = lookup("SELECT p.IDNum, p.StationID, s.Station FROM " + patients +
                                 " p LEFT JOIN Build_File.tbCoStation s ON s.StationID = "
                                 "p.StationID");
        for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
            QString name = it.value().at(1).isEmpty() ? it.value().at(0) : it.value().at(1);
            names.insert(it.key(), name.isEmpty() ? QStringLiteral("(NO STATION)") : name);
        }
        return names;
    }
    QString range(const QDate& first, const QDate& last) {
        return QStringLiteral("x.TransDate >= '%1' AND x.TransDate < '%2'")
            .arg(iso(first), iso(last.addDays(1)));
    }
    // The lines the income reports count: patients' own, not cash sales nor replacements.
    QList<StockLine> patientLines(const QDate& first, const QDate& last) {
        const QSet<QString> receipts = receiptNumbers();
        QList<StockLine> lines;
        for (const StockLine& l : stockCard(range(first, last)))
            if (l.cashIdNum.isEmpty() && l.idNum != "CASH" && !receipts.contains(l.refNum))
                lines << l;
        return lines;
    }
    // A line's amount as the income reports count it: returns and corrections negative; and its
    // share in the charges (corrections lower them) and in the returns.
    static double signedAmount(const StockLine& l) {
        return l.kind() == Kind::Returned || l.kind() == Kind::Corrected ? -l.amount : l.amount;
    }
    static double signedQuantity(const StockLine& l) {
        return l.kind() == Kind::Returned || l.kind() == Kind::Corrected ? -l.quantity : l.quantity;
    }
    static double charges(const StockLine& l) {
        return l.kind() == Kind::Returned ? 0 : signedAmount(l);
    }
    static double returns(const StockLine& l) { return l.kind() == Kind::Returned ? -l.amount : 0; }
    // Issued, returned (returns and what a replacement takes back), corrected.
    static QHash<QString, double> quantities(const StockLine& l) {
        const Kind k = l.kind();
        return {{"Issued", k == Kind::Issued ? l.quantity : 0},
                {"Returned", k == Kind::Returned || k == Kind::TakenBack ? l.quantity : 0},
                {"Corrected", k == Kind::Corrected ? l.quantity : 0},
                {"Net", l.comesBack() ? -l.quantity : l.quantity}};
    }
    // What the line does to the stock on hand.
    static double movement(const StockLine& l) { return l.comesBack() ? l.quantity : -l.quantity; }

    door::ReportInputs day(const QDate& d) {
        door::ReportInputs in;
        in.ReportDate = QDateTime(d, QTime(17, 45));
        return in;
    }
    // The inputs the list of posted medicines passes the viewer for a patient (Print List).
    door::ReportInputs listedInputs(const QString& patient, bool inPatient) {
        auto passed = std::make_shared<door::ReportInputs>();
        modals.on("frmView", [passed](QDialog&) {
            *passed = frmView::state();
            return int(QDialog::Rejected);
        });
        const int before = modals.shown("frmView");
        const auto kind =
            inPatient ? frmListPosted::Kind::InPatient : frmListPosted::Kind::OutPatient;
        // The test's admission numbers are not digits: the list takes them from its pick list.
        support::answerPickList(modals, patient);
        frmListPosted::state(kind).IDNum = patient;
        const std::unique_ptr<frmListPosted> list =
            inPatient ? std::make_unique<frmListPosted>() : std::make_unique<frmListPostedOP>();
        list->show();
        list->findChild<QPushButton*>("cdmPrintPosted")->click();
        EXPECT_EQ(modals.shown("frmView"), before + 1);
        return *passed;
    }
    door::ReportInputs ranged() {
        door::ReportInputs in;
        in.StartDate = mdy(rangeStart);
        in.EndDate = mdy(reportDay);
        return in;
    }
};

// Reports 4, 5, 12 and 13: the patients' charges, returns and corrections of a day, a line each,
// by shift and station or by charge account.
TEST_F(ReportFigures, DailyIncomeReportsAddUpTheDaysPatientLines) {
    const auto inStations = stations("Patient_Data.tbPatient");
    const auto outStations = stations("Patient_Data.tbOutPatient");
    const auto visitAccounts = lookup("SELECT IDNum, AccountNum FROM Patient_Data.tbOutPatient");
    const auto companies = lookup("SELECT AccountNum, Company, Class FROM Build_File.tbCoCompany");
    const Expectation::Sums byShift = {
        {"ShiftCharges", "Charges"}, {"ShiftReturns", "Returns"}, {"ShiftNet", "Amount"}};
    const Expectation::Sums byStation = {
        {"StationCharges", "Charges"}, {"StationReturns", "Returns"}, {"StationNet", "Amount"}};
    const Expectation::Sums dayTotals = {
        {"DayCharges", "Charges"}, {"DayReturns", "Returns"}, {"DayNet", "Amount"}};
    for (const QDate& d : {reportDay, today}) {
        SCOPED_TRACE(d.toString(Qt::ISODate).toStdString());
        const QList<StockLine> lines = patientLines(d, d);
        Expectation in({byShift, byStation}, dayTotals), out({byShift, byStation}, dayTotals),
            accounts({{{"AccountCharges", "Charges"},
                       {"AccountReturns", "Returns"},
                       {"AccountNet", "Amount"}}},
                     dayTotals),
            employees({{{"EmployeeCharges", "Charges"},
                        {"EmployeeReturns", "Returns"},
                        {"EmployeeNet", "Amount"}}},
                      dayTotals);
        for (const StockLine& l : lines) {
            const QStringList row = {l.refNum, money(signedQuantity(l)), money(signedAmount(l))};
            const QHash<QString, double> figures = {
                {"Charges", charges(l)}, {"Returns", returns(l)}, {"Amount", signedAmount(l)}};
            const QString shift = QString::number(l.shift);
            if (l.patientType.isEmpty()) {
                in.add({shift, inStations.value(l.idNum, "(NO STATION)")}, row, figures);
            } else if (l.patientType == "O") {
                out.add({shift, outStations.value(l.idNum, "(NO STATION)")}, row, figures);
                const QString account =
                    l.account.isEmpty() ? visitAccounts.value(l.idNum).value(0) : l.account;
                const QStringList company = companies.value(account);
                QString name = company.value(0).isEmpty() ? account : company.value(0);
                accounts.add({name.isEmpty() ? "(NO ACCOUNT)" : name}, row, figures);
                if (company.value(1) == "S")
                    employees.add({name}, row, figures);
            }
        }
        EXPECT_GT(in.lines() + out.lines(), 0);
        for (const auto& [code, expected] : {std::pair{4, &in}, std::pair{5, &out},
                                             std::pair{12, &accounts}, std::pair{13, &employees}}) {
            SCOPED_TRACE(code);
            expected->check(show(code, day(d), QStringLiteral("%1-%2").arg(code).arg(iso(d))),
                            {"RefNum", "Quantity", "Amount"});
        }
    }
}

// Report 6: this workstation's rebuild of the range, a line a day: in-patient charges (less their
// corrections), the patients' returns, out-patient charges and the cash report date's sales.
TEST_F(ReportFigures, IncomeSummaryAddsUpEachDayOfTheRange) {
    const QDate first = rangeStart.addDays(-1);
    db::Connection& c = folder.connection();
    c.call("Inventory.dbo.PharmaIncomeSummary_Delete");
    c.call("Inventory.dbo.PharmaIncomeSummary_Load", {mdy(first), mdy(today)});
    c.call("Inventory.dbo.PharmaIncomeSummary_Load_Two", {mdy(first), mdy(today)});

    QMap<QString, QHash<QString, double>> days;
    for (const StockLine& l : patientLines(first, today)) {
        if (!l.patientType.isEmpty() && l.patientType != "O")
            continue;
        QHash<QString, double>& d = days[l.day()];
        d[l.patientType.isEmpty() ? "InPatient" : "OPD"] += charges(l);
        d["Returns"] += returns(l);
    }
    for (const auto& r : rowsOf("SELECT ReportDate, Amount FROM Inventory.tbPharmaCashStockCard "
                                "WHERE ReportDate >= ? AND ReportDate <= ?",
                                {iso(first), iso(today)}))
        days[r.at(0).toString().left(10)]["Cash"] += r.at(1).toDouble();
    Expectation expected({}, {{"GrandInPatient", "InPatient"},
                              {"GrandReturns", "Returns"},
                              {"GrandOPD", "OPD"},
                              {"GrandCash", "Cash"},
                              {"GrandTotal", "Total"}});
    for (auto it = days.begin(); it != days.end(); ++it) {
        QHash<QString, double>& d = it.value();
        d["Total"] = d["InPatient"] + d["Returns"] + d["OPD"] + d["Cash"];
        expected.add({},
                     {it.key(), money(d["InPatient"]), money(d["Returns"]), money(d["OPD"]),
                      money(d["Cash"]), money(d["Total"])},
                     d);
    }
    door::ReportInputs in;
    in.StartDate = mdy(first);
    in.EndDate = mdy(today);
    expected.check(show(6, in, "6"),
                   {"SummaryDate", "InPatient", "Returns", "OPD", "Cash", "Total"});
}

// Report 6 over a day of two charges of the largest amount a line holds: the day's sums are what
// its lines add up to (more than one line holds), never the server's "numeric field overflow".
TEST_F(ReportFigures, IncomeSummaryAddsUpADayPastWhatALineHolds) {
    const QDate day = today.addDays(40); // a day of no other line
    const platform::Money largest = platform::Money::fromCentavos(999'999'999'999);
    db::Connection& c = folder.connection();
    for (const char* slip : {"00999991", "00999992"})
        c.execute("INSERT INTO Inventory.tbInvStockCard (IdNum, HospNum, ItemID, RefNum, "
                  "TransDate, Quantity, Amount, SummaryCode, LocationID) VALUES (?, 'H1', ?, ?, "
                  "?, 1, ?, 'PH', '20')",
                  {kInPatient, kTablet, QString::fromLatin1(slip), iso(day) + " 10:00:00",
                   largest.toValue()});
    c.call("Inventory.dbo.PharmaIncomeSummary_Delete");
    c.call("Inventory.dbo.PharmaIncomeSummary_Load", {mdy(day), mdy(day)});
    c.call("Inventory.dbo.PharmaIncomeSummary_Load_Two", {mdy(day), mdy(day)});

    const double sum = (largest + largest).toDouble();
    Expectation expected({}, {{"GrandInPatient", "InPatient"}, {"GrandTotal", "Total"}});
    expected.add({}, {iso(day), money(sum), money(0), money(0), money(0), money(sum)},
                 {{"InPatient", sum}, {"Total", sum}});
    door::ReportInputs in;
    in.StartDate = mdy(day);
    in.EndDate = mdy(day);
    expected.check(show(6, in), {"SummaryDate", "InPatient", "Returns", "OPD", "Cash", "Total"});
}

// Reports 7, 22 and 23: one item's lines at the pharmacy (or, ticked, the other location) in the
// range, each in the column of what it is; the logbook names the line's own doctor, his S2 number
// (or the one typed for an outside doctor) and the dispenser. Report 25 adds the balance after
// each line, worked back from today's stock on hand, and the opening and closing balance.
TEST_F(ReportFigures, ItemReportsShowEachLineOfTheItemAndTheBalance) {
    const auto doctors = lookup("SELECT DoctorID, 'DR. ' || coalesce(LastName, '') || "
                                "CASE WHEN coalesce(FirstName, '') = '' THEN '' ELSE ', ' || "
                                "FirstName END, coalesce(s2number, '') FROM Build_File.tbcodoctor");
    const auto dispensers =
        lookup("SELECT EmployeeID, max(Name) FROM PASSWORD.tbpasswordmain GROUP BY EmployeeID");
    // The fixture's regulated item and the demo's item with the most lines in the range.
    const QString demoItem =
        folder
            .query("SELECT x.ItemID FROM Inventory.tbInvStockCard x WHERE " +
                   range(rangeStart, reportDay) +
                   " AND x.ItemID NOT LIKE 'RF-%' GROUP BY x.ItemID ORDER BY count(*) DESC, "
                   "x.ItemID LIMIT 1")
            .value(0, 0)
            .toString();
    const Expectation::Sums totals = {{"TotalIssued", "Issued"},
                                      {"TotalReturned", "Returned"},
                                      {"TotalCorrected", "Corrected"},
                                      {"TotalNet", "Net"}};
    for (const QString& item : {kRegulated, demoItem}) {
        if (item.isEmpty())
            continue;
        for (const QString& location : {QStringLiteral("20"), QStringLiteral("17")}) {
            SCOPED_TRACE((item + " at " + location).toStdString());
            const QList<StockLine> lines =
                stockCard("x.ItemID = ? AND x.LocationID = ? AND " + range(rangeStart, reportDay),
                          {item, location});
            Expectation plain({}, totals), logbook({}, totals);
            for (const StockLine& l : lines) {
                const auto q = quantities(l);
                const QStringList figures = {money(q["Issued"]), money(q["Returned"]),
                                             money(q["Corrected"]), money(q["Net"])};
                plain.add({}, QStringList{l.transDate, l.refNum} + figures, q);
                const QStringList doctor = doctors.value(l.doctor);
                const QString s2 =
                    l.s2number.trimmed().isEmpty() ? doctor.value(1) : l.s2number.trimmed();
                logbook.add({},
                            QStringList{l.transDate, l.refNum, doctor.value(0), s2,
                                        dispensers.value(l.user).value(0, l.user)} +
                                figures,
                            q);
            }
            if (item == kRegulated && location == "20") {
                EXPECT_EQ(plain.lines(), 6);
            }
            door::ReportInputs in = ranged();
            in.DrugCode = item;
            in.DrugName = item;
            in.OnHand = "0";
            in.Checked = location == "17";
            const QStringList columns = {"TransDate", "RefNum",    "Issued",
                                         "Returned",  "Corrected", "Net"};
            const QString look = item + "-" + location;
            plain.check(show(7, in, "7-" + look), columns);
            for (int code : {22, 23})
                logbook.check(show(code, in, QString::number(code) + "-" + look),
                              {"TransDate", "RefNum", "Doctor", "S2Number", "Dispenser", "Issued",
                               "Returned", "Corrected", "Net"});

            // The balance: today's stock on hand less what the lines since the range moved.
            // (An item the location does not carry has no stock there.)
            const auto stock = rowsOf("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ? "
                                      "AND LocationID = ?",
                                      {item, location});
            double balance = stock.isEmpty() ? 0 : stock.first().first().toDouble();
            for (const StockLine& l :
                 stockCard("x.ItemID = ? AND x.LocationID = ? AND x.TransDate >= ?",
                           {item, location, iso(reportDay.addDays(1))}))
                balance -= movement(l);
            const double closing = balance;
            for (const StockLine& l : lines)
                balance -= movement(l);
            const double opening = balance;
            Expectation pdea({}, {{"TotalIssued", "Issued"},
                                  {"TotalReturned", "Returned"},
                                  {"TotalCorrected", "Corrected"}});
            for (const StockLine& l : lines) {
                balance += movement(l);
                const auto q = quantities(l);
                const QStringList doctor = doctors.value(l.doctor);
                pdea.add({},
                         {l.transDate, l.refNum, doctor.value(0),
                          l.s2number.trimmed().isEmpty() ? doctor.value(1) : l.s2number.trimmed(),
                          money(q["Issued"]), money(q["Returned"]), money(q["Corrected"]),
                          money(balance)},
                         q);
            }
            in.ItemID = item;
            in.ItemName = item;
            in.LocationID = location;
            const PrintedFigures printed = show(25, in, "25-" + look);
            pdea.check(printed, {"TransDate", "RefNum", "Doctor", "S2Number", "Issued", "Returned",
                                 "Corrected", "Balance"});
            EXPECT_EQ(figure(printed.named.value("OpeningBalance")), money(opening));
            EXPECT_EQ(figure(printed.named.value("ClosingBalance")), money(closing));
        }
    }
}

// Reports 20 and 21: a line per item over the range, one dispenser's (wherever posted) or one
// location's by classification: issued, returned, corrected, net and the net amount.
TEST_F(ReportFigures, ItemTotalsAddUpTheRangesLinesPerItem) {
    const auto classes =
        lookup("SELECT m.ItemID, coalesce(k.ItemClassificationName, 'UNCLASSIFIED') FROM "
               "Inventory.tbInvMaster m LEFT JOIN Inventory.tbinvclassification k ON "
               "k.ItemClassificationID = m.ItemClassificationID");
    const auto perItem = [&](const QList<StockLine>& lines) {
        QMap<QString, QHash<QString, double>> items;
        for (const StockLine& l : lines) {
            QHash<QString, double>& t = items[l.item];
            const auto q = quantities(l);
            for (auto it = q.cbegin(); it != q.cend(); ++it)
                t[it.key()] += it.value();
            t["Amount"] += signedAmount(l);
        }
        return items;
    };
    for (const QString& user : {kDispenser, kOtherDispenser}) {
        SCOPED_TRACE(user.toStdString());
        Expectation expected({}, {{"TotalIssued", "Issued"},
                                  {"TotalReturned", "Returned"},
                                  {"TotalCorrected", "Corrected"},
                                  {"TotalAmount", "Amount"}});
        const auto items =
            perItem(stockCard("x.UserID = ? AND " + range(rangeStart, reportDay), {user}));
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            expected.add({},
                         {it.key(), money(it.value()["Issued"]), money(it.value()["Returned"]),
                          money(it.value()["Corrected"]), money(it.value()["Amount"])},
                         it.value());
        EXPECT_GT(expected.lines(), 0);
        door::ReportInputs in = ranged();
        in.DispenserCode = user;
        expected.check(show(20, in, "20-" + user),
                       {"ItemID", "Issued", "Returned", "Corrected", "Amount"});
    }
    // Report 21 always reads the pharmacy.
    Expectation expected({{{"ClassIssued", "Issued"},
                           {"ClassReturned", "Returned"},
                           {"ClassCorrected", "Corrected"},
                           {"ClassNet", "Net"},
                           {"ClassAmount", "Amount"}}},
                         {{"TotalIssued", "Issued"},
                          {"TotalReturned", "Returned"},
                          {"TotalCorrected", "Corrected"},
                          {"TotalNet", "Net"},
                          {"TotalAmount", "Amount"}});
    const auto items =
        perItem(stockCard("x.LocationID = '20' AND " + range(rangeStart, reportDay)));
    for (auto it = items.cbegin(); it != items.cend(); ++it)
        expected.add({classes.value(it.key()).value(0, "UNCLASSIFIED")},
                     {it.key(), money(it.value()["Issued"]), money(it.value()["Returned"]),
                      money(it.value()["Corrected"]), money(it.value()["Net"]),
                      money(it.value()["Amount"])},
                     it.value());
    expected.check(show(21, ranged(), "21"),
                   {"ItemID", "Issued", "Returned", "Corrected", "Net", "Amount"});
}

// Report 11: what a dispenser issued on a day by slip (charges, cash sales, a replacement's new
// items), with each slip's amount.
TEST_F(ReportFigures, DispenserReportListsWhatTheDispenserIssued) {
    for (const QDate& d : {reportDay, today})
        for (const QString& user : {kDispenser, kOtherDispenser}) {
            SCOPED_TRACE((user + " " + iso(d)).toStdString());
            Expectation expected({{{"SlipAmount", "Amount"}}}, {{"TotalAmount", "Amount"}});
            for (const StockLine& l : stockCard("x.UserID = ? AND " + range(d, d), {user}))
                if (!l.comesBack())
                    expected.add({l.refNum}, {l.idNum, money(l.quantity), money(l.amount)},
                                 {{"Amount", l.amount}});
            door::ReportInputs in = day(d);
            in.DispenserCode = user;
            expected.check(show(11, in, "11-" + user + "-" + iso(d)),
                           {"IdNum", "Quantity", "Amount"});
        }
}

// Reports 8 and 15: the cash report date's sales by shift with gross, discount and net; the
// receipt of this workstation's cash sale with its slips' totals.
TEST_F(ReportFigures, CashReportsAddUpTheCashSales) {
    for (const QDate& d : {reportDay, today}) {
        SCOPED_TRACE(iso(d).toStdString());
        Expectation expected(
            {{{"ShiftGross", "Gross"}, {"ShiftDiscount", "Discount"}, {"ShiftNet", "Amount"}}},
            {{"TotalGross", "Gross"}, {"TotalDiscount", "Discount"}, {"TotalNet", "Amount"}});
        for (const auto& r :
             rowsOf("SELECT CISlip, Quantity, UnitPrice, coalesce(Discount, 0), Amount, "
                    "coalesce(Shift, 0) FROM Inventory.tbPharmaCashStockCard WHERE "
                    "ReportDate = ?",
                    {iso(d)})) {
            const double discount = r.at(3).toDouble(), amount = r.at(4).toDouble();
            expected.add(
                {r.at(5).toString()},
                {r.at(0).toString(), money(r.at(1).toDouble()), money(r.at(2).toDouble()),
                 money(discount), money(amount)},
                {{"Gross", amount + discount}, {"Discount", discount}, {"Amount", amount}});
        }
        EXPECT_GT(expected.lines(), 0);
        expected.check(show(8, day(d), "8-" + iso(d)),
                       {"CISlip", "Quantity", "UnitPrice", "Discount", "Amount"});
    }

    const QString host =
        folder.query("SELECT max(UserID) FROM Inventory.tbPharmaCashPrint").value(0, 0).toString();
    ASSERT_FALSE(host.isEmpty());
    Expectation receipt({{{"Amount", "Amount"}}},
                        {{"TotalDiscount", "Discount"}, {"Total", "Amount"}});
    for (const auto& r : rowsOf("SELECT CISlip, Quantity, UnitPrice, Discount, Amount FROM "
                                "Inventory.tbPharmaCashPrint WHERE UserID = ?",
                                {host}))
        receipt.add({r.at(0).toString()},
                    {money(r.at(1).toDouble()), money(r.at(2).toDouble()),
                     money(r.at(3).toDouble()), money(r.at(4).toDouble())},
                    {{"Discount", r.at(3).toDouble()}, {"Amount", r.at(4).toDouble()}});
    EXPECT_EQ(receipt.lines(), 3);
    door::ReportInputs in;
    in.EmployeeNumber = host;
    receipt.check(show(15, in, "15"), {"Qty", "UnitPrice", "Discount", "Amount"});
}

// Reports 9, 19 and 10: a patient's lines by kind as the posted list sorts them (returned and
// adjusted by their transaction kind), each kind's subtotal, the totals the list window passes
// (Print List) and the net, every figure worked out here from the patient's lines; report 16:
// the medicines given (what comes back left out).
TEST_F(ReportFigures, PostedListsAndDrugProfileShowThePatientsLines) {
    const double rate = folder.query("SELECT SeniorCitizenDiscount FROM Inventory.tbPharmaOptions")
                            .value(0, 0)
                            .toDouble();
    const auto discounted = lookup("SELECT ItemID, IsSeniorDiscounted FROM Inventory.tbInvMaster");
    const struct {
        int code;
        QString patient;
        bool inPatient; // the in-patient list passes the adjustments on their own
        bool senior;
    } cases[] = {{9, kInPatient, true, false},
                 {19, kSenior, true, true},
                 {10, kOutPatient, false, false},
                 {10, kSeniorVisit, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE((QString::number(c.code) + " " + c.patient).toStdString());
        Expectation expected({{{"KindAmount", "Amount"}}}, {});
        // The discount the list gives on top: none on a line given one when posted, which is out
        // of its amount already.
        double posted = 0, returned = 0, adjusted = 0, discount = 0;
        for (const StockLine& l : stockCard("x.IdNum = ?", {c.patient})) {
            const QString kind = l.transactionKind == 2   ? "RETURNED"
                                 : l.transactionKind == 3 ? "ADJUSTED"
                                                          : "ISSUED";
            const double off =
                l.discount == 0 && c.senior && discounted.value(l.item).value(0) == "1"
                    ? rate / 100 * l.amount
                    : 0;
            (kind == "ISSUED" ? posted : kind == "ADJUSTED" ? adjusted : returned) += l.amount;
            discount += kind == "ISSUED" ? off : -off;
            expected.add(
                {kind},
                {kind == "ISSUED" ? l.refNum : l.creditMemo, money(l.quantity), money(l.amount)},
                {{"Amount", l.amount}});
        }
        if (c.senior) {
            EXPECT_NE(money(discount), money(0));
        }
        const PrintedFigures printed =
            show(c.code, listedInputs(c.patient, c.inPatient), QString::number(c.code) + c.patient);
        expected.check(printed, {"Slip", "Quantity", "Amount"});
        EXPECT_EQ(figure(printed.named.value("TotalPosted")),
                  money(c.inPatient ? posted : posted - adjusted));
        EXPECT_EQ(figure(printed.named.value("TotalReturned")), money(returned));
        EXPECT_EQ(figure(printed.named.value("TotalDiscount")), money(discount));
        if (c.inPatient) {
            EXPECT_EQ(figure(printed.named.value("TotalAdjusted")), money(adjusted));
        }
        EXPECT_EQ(figure(printed.named.value("Net")),
                  money(posted - adjusted - returned - discount));
    }

    Expectation profile({}, {{"ItemCount", "#"}});
    for (const StockLine& l : stockCard("x.IdNum = ?", {kInPatient}))
        if (!l.comesBack())
            profile.add({}, {l.refNum, money(l.quantity)}, {});
    EXPECT_EQ(profile.lines(), 7);
    door::ReportInputs in;
    in.AdmNum = kInPatient;
    profile.check(show(16, in, "16"), {"RefNum", "Quantity"});
}

// Report 27: the senior citizens' charges, returns and corrections over the range by the item's
// supplier, with the discount each line was given when posted, or else the one the posted lists
// give it.
TEST_F(ReportFigures, SeniorReportShowsTheSeniorsLinesWithTheirDiscount) {
    const double rate = folder.query("SELECT SeniorCitizenDiscount FROM Inventory.tbPharmaOptions")
                            .value(0, 0)
                            .toDouble();
    const auto items =
        lookup("SELECT m.ItemID, m.IsSeniorDiscounted, coalesce(m.SupplierID, ''), "
               "coalesce(u.SupplierName, 'NO SUPPLIER') FROM Inventory.tbInvMaster m "
               "LEFT JOIN Inventory.tbInvSupplier u ON u.SupplierID = m.SupplierID");
    // IDNum -> senior, discounted by the pharmacy.
    const auto admissions = lookup("SELECT IDNum, SeniorCitizen, PharmaSeniorDiscounted FROM "
                                   "Patient_Data.tbPatient");
    const auto visits = lookup("SELECT IDNum, SeniorCitizen, PharmaSeniorDiscounted FROM "
                               "Patient_Data.tbOutPatient");
    for (const QString& supplier : {QString(), QStringLiteral("3")}) {
        SCOPED_TRACE(supplier.toStdString());
        Expectation expected({{{"SupplierQuantity", "Quantity"},
                               {"SupplierAmount", "Amount"},
                               {"SupplierDiscount", "Discount"}}},
                             {{"TotalQuantity", "Quantity"},
                              {"TotalAmount", "Amount"},
                              {"TotalDiscount", "Discount"}});
        for (const StockLine& l : patientLines(rangeStart, reportDay)) {
            const QStringList patient = l.patientType.isEmpty() ? admissions.value(l.idNum)
                                        : l.patientType == "O"  ? visits.value(l.idNum)
                                                                : QStringList();
            if (patient.value(0) != "1" && patient.value(1) != "1")
                continue;
            const QStringList item = items.value(l.item);
            if (!supplier.isEmpty() && item.value(1) != supplier)
                continue;
            const bool credit = l.kind() == Kind::Returned || l.kind() == Kind::Corrected;
            const double discount = l.discount != 0 ? (credit ? -l.discount : l.discount)
                                    : patient.value(1) == "1" && item.value(0) == "1"
                                        ? signedAmount(l) * rate / 100
                                        : 0;
            expected.add(
                {item.value(2)},
                {l.refNum, money(signedQuantity(l)), money(signedAmount(l)), money(discount)},
                {{"Quantity", signedQuantity(l)},
                 {"Amount", signedAmount(l)},
                 {"Discount", discount}});
        }
        EXPECT_GT(expected.lines(), 0);
        door::ReportInputs in = ranged();
        in.SupplierID = supplier;
        expected.check(show(27, in, "27-" + supplier),
                       {"RefNum", "Quantity", "Amount", "Discount"});
    }
}

// Reports 1, 2, 3, 14, 17, 18, 24 and 26: the lists of patients, orders, documents and items,
// with their counts.
TEST_F(ReportFigures, PatientAndItemListsCountTheirRows) {
    const auto inStations = stations("Patient_Data.tbPatient");
    const QString admitted = "FROM Patient_Data.tbPatient p WHERE p.DischargeDate IS NULL";
    const QHash<QString, Admission> patients = admissions(folder);

    Expectation list({{{"StationCount", "#"}}}, {{"PatientCount", "#"}});
    for (const auto& r : rowsOf("SELECT p.IDNum " + admitted))
        list.add({inStations.value(r.at(0).toString())}, {r.at(0).toString()}, {});
    list.check(show(1, {}, "1"), {"IDNum"});

    for (const QDate& d : {reportDay, today}) {
        Expectation discharged({{{"StationCount", "#"}}}, {{"DischargeCount", "#"}});
        for (const auto& r : rowsOf("SELECT IDNum FROM Patient_Data.tbPatient WHERE "
                                    "substr(DischargeDate, 1, 10) = ?",
                                    {iso(d)}))
            discharged.add({inStations.value(r.at(0).toString())}, {r.at(0).toString()}, {});
        discharged.check(show(2, day(d), "2"), {"IDNum"});

        // Notices up to the day, with the requests still pending.
        Expectation notices({{{"StationCount", "#"}}}, {{"PatientCount", "#"}});
        for (const Notice& n : noticesOfAdmitted(folder, patients))
            if (n.day <= d)
                notices.add({patients.value(n.patient).station},
                            {n.patient, money(n.pendingRequests)}, {});
        notices.check(show(14, day(d), "14"), {"IDNum", "Pending"});
    }

    Expectation withNotice({}, {{"PatientCount", "#"}});
    for (const Notice& n : noticesOfAdmitted(folder, patients))
        withNotice.add({}, {n.patient}, {});
    EXPECT_GT(withNotice.lines(), 0);
    withNotice.check(show(17, {}, "17"), {"IDNum"});

    // The active unit-dose orders by station and patient.
    Expectation orders({{}, {{"OrderCount", "#"}}}, {{"TotalOrders", "#"}});
    for (const UnitDoseOrder& o : activeUnitDoseOrders(folder, patients)) {
        const Admission& a = patients[o.patient];
        orders.add({a.station, QStringList{a.name, a.id, a.room}.join(' ')},
                   {o.item, money(o.quantity)}, {});
    }
    EXPECT_GT(orders.lines(), 0);
    orders.check(show(3, {}, "3"), {"ItemID", "Quantity"});

    const QString reference =
        folder.query("SELECT min(RefNum) FROM Billing.tbPARSDocument").value(0, 0).toString();
    Expectation document({}, {{"Found", "#"}});
    for (const auto& r : rowsOf("SELECT RefNum, Amount FROM Billing.tbPARSDocument WHERE "
                                "RefNum = ?",
                                {reference}))
        document.add({}, {r.at(0).toString(), money(r.at(1).toDouble())}, {});
    door::ReportInputs verifying;
    verifying.vlRefnum = reference;
    document.check(show(18, verifying, "18"), {"RefNum", "Amount"});

    // Items at or below their critical level at the pharmacy, by supplier (24) and all (26):
    // charges on the stock card bring some of the demo's items to their level, past it, or to
    // one above it; one of them is no longer carried. What the card took off is read back.
    QList<PharmacyItem> before;
    for (const PharmacyItem& item : pharmacyItems(folder))
        if (item.active && item.id.startsWith("1000") && item.stock > item.critical + 2)
            before << item;
    ASSERT_GE(before.size(), 4);
    const double past[] = {0, 2, -1, 1};
    for (int i = 0; i < 4; ++i)
        post({.patient = kInPatient,
              .item = before[i].id,
              .when = QDateTime(today, QTime(16, 0)),
              .slip = "RF-CRIT",
              .quantity = before[i].stock - before[i].critical + past[i],
              .amount = 1});
    folder.exec("UPDATE Inventory.tbinvent SET ItemStatus = '1' WHERE LocationID = '20' AND "
                "ItemID = ?",
                {before[3].id});
    QHash<QString, double> taken;
    for (const StockLine& l : stockCard("x.RefNum = ?", {"RF-CRIT"}))
        taken[l.item] += movement(l);
    Expectation critical({{{"SupplierCount", "#"}}}, {{"ItemCount", "#"}}),
        forOrder({}, {{"ItemCount", "#"}});
    for (PharmacyItem item : pharmacyItems(folder)) {
        for (const PharmacyItem& was : before)
            if (was.id == item.id)
                item.stock = was.stock + taken.value(item.id);
        if (!item.atCriticalLevel())
            continue;
        const QStringList row = {item.id, money(item.stock), money(item.critical),
                                 money(item.reorder)};
        critical.add({item.supplier}, row, {});
        forOrder.add({}, row, {});
    }
    EXPECT_GE(critical.lines(), 2);
    const QStringList columns = {"ItemID", "StockOnHand", "CriticalLevel", "ReorderQuantity"};
    critical.check(show(24, {}, "24"), columns);
    forOrder.check(show(26, {}, "26"), columns);
}

// Each report's Excel export has the paper's columns: every heading of the page header in a cell
// of its own, and each detail column's values under its heading.
TEST_F(ReportFigures, ExportsKeepThePapersColumns) {
    door::ReportInputs in = ranged();
    in.ReportDate = QDateTime(reportDay, QTime(9, 0));
    in.DrugCode = in.ItemID = kRegulated;
    in.DrugName = in.ItemName = "RFPHENO 30mg tablet";
    in.LocationID = "20";
    in.DispenserCode = kDispenser;
    in.AdmNum = kInPatient;
    in.EmployeeNumber =
        folder.query("SELECT max(UserID) FROM Inventory.tbPharmaCashPrint").value(0, 0).toString();
    in.vlRefnum =
        folder.query("SELECT min(RefNum) FROM Billing.tbPARSDocument").value(0, 0).toString();
    for (int code = 1; code <= 27; ++code) {
        SCOPED_TRACE(code);
        auto w = open(qint16(code), in);
        ASSERT_TRUE(w->hasReport());
        const PageModel& model = w->viewer()->report();
        QStringList headings;
        QList<double> detailLefts;
        for (const auto& item : model.pages.value(0).items) {
            if (item.kind != platform::report::ItemKind::Text)
                continue;
            if (item.section == platform::report::SectionKind::PageHeader && !item.text.isEmpty())
                headings << item.text;
            if (item.section == platform::report::SectionKind::Detail && item.row == 0 &&
                !detailLefts.contains(item.rect.left()))
                detailLefts << item.rect.left();
        }
        const QString file = scratch.filePath(QStringLiteral("report-%1.xls").arg(code));
        platform::report::writeXls(model, file);
        const support::XlsSheet sheet = support::readXls(file);
        ASSERT_TRUE(sheet.error.isEmpty()) << sheet.error.toStdString();
        if (headings.isEmpty())
            continue;
        const int row = sheet.rowWith(headings.first());
        ASSERT_GE(row, 0);
        EXPECT_EQ(sheet.rowTexts(row).join(" | ").toStdString(),
                  headings.join(" | ").toStdString());
        // As many columns as the paper's detail band, each heading over its own column.
        if (!detailLefts.isEmpty()) {
            int cells = 0;
            for (const auto& cell : sheet.rows.at(row))
                cells += cell.type != 0 ? 1 : 0;
            EXPECT_LE(cells, int(detailLefts.size()));
        }
    }
}

} // namespace
