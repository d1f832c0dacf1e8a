/*
 * Seeds the test hospital database with stock-card lines of every kind around a report day, then
 * reads them back for report tests. Postings::post turns a Post into a StockCardLine and appends
 * it through appendStockCardRow. It takes the hospital number and room from the patient's
 * admission or out-patient visit. cashSale instead calls the Drug_AddStockCard procedure with its
 * positional values. EveryKindOfLine::SetUp runs Postings::SetUp first and derives its days from
 * the latest stock-card date. It then adds items, patients and a paid receipt before posting lines
 * before, inside and after the range. stockCard and receiptNumbers query what was stored, and
 * StockLine::kind classifies each line read.
 */
#include "EveryKindOfLine.h"

#include "core/StockCard.h"
#include "platform/db/Connection.h"
#include "suite/StockCardRow.h"

#include <QSet>

namespace reportstest {

// The return test comes first. Either transactionKind 2 or a credit flag of "C" makes a line
// Returned, with the flag compared after trimming and upper-casing. Kind 3 is a correction. Any
// other line is told apart only by the sign of its amount. The receipt take-back posted with
// amount -90 and kind 0 reads as TakenBack, while a zero amount reads as Issued.
StockLine::Kind StockLine::kind() const {
    if (transactionKind == 2 || creditFlag.trimmed().toUpper() == QLatin1String("C"))
        return Kind::Returned;
    if (transactionKind == 3)
        return Kind::Corrected;
    return amount < 0 ? Kind::TakenBack : Kind::Issued;
}

void Postings::post(const Post& p) {
    // UNION ALL looks the id up among both admissions and out-patient visits. A visit has no room
    // column, so it supplies 'OPD' as the room.
    const db::Recordset patient =
        folder.query("SELECT HospNum, RoomID FROM Patient_Data.tbPatient WHERE IDNum = ? UNION ALL "
                     "SELECT HospNum, 'OPD' FROM Patient_Data.tbOutPatient WHERE IDNum = ?",
                     {p.patient, p.patient});
    mdlMain::StockCardLine line;
    line.hospitalNumber = patient.text("HospNum");
    line.patientId = p.patient;
    line.itemCode = p.item;
    // Month/day/year text with a 24-hour clock, the same form cashSale passes to the procedure.
    line.postingTime = p.when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    line.reference = p.slip;
    line.quantity = p.quantity;
    line.amount = platform::Money::fromPesos(p.amount);
    // The discount is set only when nonzero, so lines without one leave the field at its default.
    if (p.discount != 0)
        line.discount = platform::Money::fromPesos(p.discount);
    line.employeeCode = p.user;
    line.doctorCode = p.doctor;
    line.location = p.location;
    line.room = patient.text("RoomID");
    // The shift splits at 14:00: a line at 13:30 is shift 1, and one at 14:00 or 14:30 is shift 2.
    line.shift = qint16(p.when.time().hour() < 14 ? 1 : 2);
    line.hostId = QStringLiteral("PHARMA-09");
    if (p.outPatient)
        line.patientKind = QStringLiteral("O");
    // A return gets "PC" in both line codes and credit flag "C", so kind() reads it as Returned
    // even from the flag alone. Any other kind copies a caller's lineCode into both codes instead.
    // The kind-3 line with lineCode "PC" therefore carries the codes but no credit flag, and still
    // reads as Corrected.
    if (p.kind == 2) {
        line.lineCode = line.lineCode2 = QStringLiteral("PC");
        line.creditFlag = QStringLiteral("C");
    } else if (!p.lineCode.isEmpty()) {
        line.lineCode = line.lineCode2 = p.lineCode;
    }
    // Returns and corrections store their kind and credit memo, and repeat the quantity as the
    // second quantity. Only plain charges use position25, written into the credit memo number
    // field. Examples are the "3.60" discount on out-patient charges and the item id on the
    // station request.
    if (p.kind != 0) {
        line.transactionKind = mdlMain::TransactionKind(p.kind);
        line.creditMemoNumber = p.creditMemo;
        line.secondQuantity = p.quantity;
    } else if (!p.position25.isEmpty()) {
        line.creditMemoNumber = p.position25;
    }
    // Source 0 leaves the request source unset. Source 2, a unit dose, also marks the line "UD".
    if (p.source != 0)
        line.requestSource = mdlMain::RequestSource(p.source);
    if (p.source == 2)
        line.transactionMark = QStringLiteral("UD");
    if (!p.account.isEmpty())
        line.accountNumber = p.account;
    // The row goes through the suite's stock-card append, which takes the line's values in order.
    suite::appendStockCardRow(folder.connection(), line.toValues());
}

// A cash sale's line as the cash-sales window posts it (Drug_AddStockCard's 33 values).
void Postings::cashSale(const QString& patient, const QString& item, double quantity, double amount,
                        double discount, const QString& slip, const QDateTime& when) {
    // Same text form as post uses for the posting time.
    const QString at = when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    // The values are positional, so their order must stay as the procedure takes them. "CASH"
    // stays the hospital number as it is. Any other patient gets the "H" prefix, matching the
    // HospNum SetUp gives each out-patient visit. The discount goes in both as text and as a
    // number.
    folder.connection().call("Inventory.Drug_AddStockCard",
                             {"PH",        patient == "CASH" ? "CASH" : "H" + patient,
                              patient,     item,
                              at,          "PH",
                              slip,        quantity,
                              quantity,    amount,
                              "1001",      "",
                              "",          "",
                              "101",       "20",
                              "",          "OPD",
                              "",          "",
                              "O",         0,
                              0,           QString::number(discount),
                              0,           "WALK-IN BUYER",
                              "1",         mdy(when.date()),
                              2,           0,
                              discount,    "",
                              "DR. GARCIA"});
}

void EveryKindOfLine::SetUp() {
    // The base setup must run first: the demo data it loads is what the latest-date query below
    // reads.
    Postings::SetUp();
    // Takes the first ten characters of the latest TransDate, the yyyy-MM-dd part, and parses them
    // as an ISO date.
    today = QDate::fromString(folder.query("SELECT max(TransDate) FROM Inventory.tbInvStockCard")
                                  .value(0, 0)
                                  .toString()
                                  .left(10),
                              Qt::ISODate);
    // Every other day in the fixture derives from today. An empty stock card or an unparsable date
    // stops SetUp here.
    ASSERT_TRUE(today.isValid());
    // Today minus one is the report day. Today minus two starts the range, so lines can fall
    // before, inside and after it.
    reportDay = today.addDays(-1);
    rangeStart = today.addDays(-2);
    const auto at = [](const QDate& day, int hour, int minute = 0) {
        return QDateTime(day, QTime(hour, minute));
    };
    // Admissions start five days before the range, so every posting lands within a stay.
    const QString admitted = iso(rangeStart.addDays(-5)) + " 08:00:00";

    // The regulated item is carried at locations 20 and 17. The line posted at 17 exercises the
    // second location.
    folder.addItem({.id = kRegulated,
                    .name = "RFPHENO",
                    .desc = "30mg tablet",
                    .stock = 369,
                    .priceIn = 6,
                    .regulated = true,
                    .locations = {"20", "17"},
                    .master = {{"SupplierID", "2"}, {"ItemClassificationID", "DANG"}}});
    // The tablet is flagged senior-discounted and the infusion is not. The senior lines below show
    // both cases.
    folder.addItem({.id = kTablet,
                    .name = "RFTAB",
                    .desc = "500mg tablet",
                    .stock = 500,
                    .priceIn = 4.5,
                    .master = {{"SupplierID", "3"}, {"IsSeniorDiscounted", 1}}});
    folder.addItem({.id = kInfusion,
                    .name = "RFIV",
                    .desc = "1L bottle",
                    .stock = 100,
                    .priceIn = 80,
                    .master = {{"SupplierID", "3"}, {"IsSeniorDiscounted", 0}}});

    folder.addAdmission({.id = kInPatient,
                         .last = "RAMOS",
                         .first = "ELENA",
                         .admitted = admitted,
                         .room = "MW-201",
                         .station = "MW",
                         .doctor = "111",
                         .account = "P0001"});
    // This senior is marked for the pharmacy discount on the admission and has a senior citizen id
    // on the master row.
    folder.addAdmission({.id = kSenior,
                         .last = "BAUTISTA",
                         .first = "LORENZO",
                         .admitted = admitted,
                         .room = "SW-301",
                         .station = "SW",
                         .doctor = "107",
                         .account = "P0001",
                         .senior = true,
                         .admission = {{"PharmaSeniorDiscounted", 1}},
                         .master = {{"SeniorCitizenID", "OSCA-7001"}}});
    // Each visit gets a master row with HospNum "H" plus its id, and a visit on the report day at
    // OPD. Only the senior visit gets a senior citizen id and the discount flags. PatientType "E"
    // marks the employee.
    const struct {
        QString id, last, account, type;
        bool senior;
    } visits[] = {{kOutPatient, "DIZON", "C0001", "O", false},
                  {kSeniorVisit, "LAUREL", "P0001", "O", true},
                  {kEmployeeVisit, "AQUINO", "S1002", "E", false}};
    for (const auto& v : visits) {
        folder.addRow("Patient_Data.tbMaster", {{"HospNum", "H" + v.id},
                                                {"LastName", v.last},
                                                {"FirstName", "PAZ"},
                                                {"SeniorCitizenID", v.senior ? "OSCA-7002" : ""}});
        folder.addRow("Patient_Data.tbOutPatient", {{"IDNum", v.id},
                                                    {"HospNum", "H" + v.id},
                                                    {"AdmDate", iso(reportDay) + " 08:00:00"},
                                                    {"StationID", "OPD"},
                                                    {"DoctorID", "101"},
                                                    {"AccountNum", v.account},
                                                    {"PatientType", v.type},
                                                    {"SeniorCitizen", v.senior ? 1 : 0},
                                                    {"PharmaSeniorDiscounted", v.senior ? 1 : 0}});
    }
    // The receipt the replacement takes items back from: paid at the cashier.
    folder.addRow("Billing.tbCashCommunication", {{"Refnum", "PH77001"},
                                                  {"IdNum", kOutPatient},
                                                  {"HospNum", "H" + kOutPatient},
                                                  {"PatientName", "DIZON, PAZ"},
                                                  {"ItemID", kTablet},
                                                  {"Quantity", 2},
                                                  {"UnitPrice", 45},
                                                  {"Amount", 90},
                                                  {"RevenueID", "PH"},
                                                  {"TransDate", iso(reportDay) + " 09:00:00"},
                                                  {"ORNumber", kReceipt},
                                                  {"PaidDate", iso(reportDay) + " 09:30:00"}});

    // This line falls on the day before the range starts, so it sits outside the range.
    const QDate before = rangeStart.addDays(-1);
    // The regulated item, prescribed by doctors with an S2 number (the attending doctor 111 has
    // none), one of them from outside with his S2 number typed.
    post({kInPatient, kRegulated, at(before, 8), "RF01", 5, 30, kDispenser, "101"});
    // A station request, source 1, whose position25 carries the item id.
    post({.patient = kInPatient,
          .item = kRegulated,
          .when = at(rangeStart, 9),
          .slip = "RF02",
          .quantity = 4,
          .amount = 24,
          .doctor = "101",
          .source = 1,
          .position25 = kRegulated});
    post({kInPatient, kRegulated, at(rangeStart, 10), "RF03", 6, 36, kOtherDispenser, "116"});
    post({kInPatient, kRegulated, at(rangeStart, 11), "RF04", 2, 12, kDispenser, "225"});
    // Post has no field for the S2 number, so it is written onto RF04's row after posting.
    folder.exec("UPDATE Inventory.tbInvStockCard SET s2number = 'S2-OUT-0077' WHERE RefNum = "
                "'RF04'");
    // Returns 2 of RF03's 6 units on the report day under memo RFCM01.
    post({.patient = kInPatient,
          .item = kRegulated,
          .when = at(reportDay, 8, 30),
          .slip = "RF03",
          .quantity = 2,
          .amount = 12,
          .doctor = "116",
          .kind = 2,
          .creditMemo = "RFCM01"});
    // A correction, kind 3, of one unit against RF02.
    post({.patient = kInPatient,
          .item = kRegulated,
          .when = at(reportDay, 9),
          .slip = "RF02",
          .quantity = 1,
          .amount = 6,
          .doctor = "101",
          .kind = 3,
          .creditMemo = "RFAS01"});
    // The only line posted at the regulated item's second location, 17.
    post({.patient = kInPatient,
          .item = kRegulated,
          .when = at(reportDay, 9, 30),
          .slip = "RF05",
          .quantity = 1,
          .amount = 6,
          .doctor = "101",
          .location = "17"});
    // A unit-dose charge, so post marks it "UD".
    post({.patient = kInPatient,
          .item = kTablet,
          .when = at(reportDay, 10),
          .slip = "RF06",
          .quantity = 3,
          .amount = 13.5,
          .doctor = "111",
          .source = 2});
    // An out-patient's charges, with their discount, and a return.
    post({.patient = kOutPatient,
          .item = kTablet,
          .when = at(reportDay, 10, 30),
          .slip = "RF07",
          .quantity = 10,
          .amount = 41.4,
          .doctor = "101",
          .outPatient = true,
          .account = "C0001",
          .position25 = "3.60"});
    // Shares slip RF07 with the tablet charge. The tablet's 41.4 is 10 × 4.5 = 45 less the 3.60 in
    // its position25, while the infusion's "0" means no discount.
    post({.patient = kOutPatient,
          .item = kInfusion,
          .when = at(reportDay, 10, 30),
          .slip = "RF07",
          .quantity = 1,
          .amount = 80,
          .doctor = "101",
          .outPatient = true,
          .account = "C0001",
          .position25 = "0"});
    // Takes back 2 of RF07's 10 tablets at their discounted price: 41.4 / 10 × 2 = 8.28.
    post({.patient = kOutPatient,
          .item = kTablet,
          .when = at(reportDay, 11),
          .slip = "RF07",
          .quantity = 2,
          .amount = 8.28,
          .doctor = "101",
          .outPatient = true,
          .kind = 2,
          .creditMemo = "RFCM02"});
    // An employee's medicines on the employees' account (the window names the account as the
    // doctor).
    post({.patient = kEmployeeVisit,
          .item = kTablet,
          .when = at(reportDay, 11, 30),
          .slip = "RF08",
          .quantity = 4,
          .amount = 14.4,
          .user = kOtherDispenser,
          .doctor = "S1002",
          .outPatient = true,
          .account = "S1002",
          .position25 = "3.60"});
    // Seniors the pharmacy discounts: charges, a return and corrections, one stored as the demo
    // stores its corrections.
    post({kSenior, kTablet, at(reportDay, 12), "RF09", 10, 45, kDispenser, "107"});
    // Two infusions at 80 each, 160 in all.
    post({kSenior, kInfusion, at(reportDay, 12), "RF09", 2, 160, kDispenser, "107"});
    // Given the senior discount when posted: a tablet (33.33 less 6.67) and a supply the lists
    // never discount (55.33 less 11.07); a return takes back its share of the discount.
    post({.patient = kSenior,
          .item = kTablet,
          .when = at(reportDay, 12, 15),
          .slip = "RF11",
          .quantity = 3,
          .amount = 26.66,
          .doctor = "107",
          .discount = 6.67});
    // 55.33 less 11.07 leaves the 44.26 posted.
    post({.patient = kSenior,
          .item = kInfusion,
          .when = at(reportDay, 12, 15),
          .slip = "RF11",
          .quantity = 1,
          .amount = 44.26,
          .doctor = "107",
          .discount = 11.07});
    // Returns one of RF11's three tablets with a third of the line's amount and discount: 26.66 /
    // 3 ≈ 8.89 and 6.67 / 3 ≈ 2.22.
    post({.patient = kSenior,
          .item = kTablet,
          .when = at(reportDay, 13, 15),
          .slip = "RF11",
          .quantity = 1,
          .amount = 8.89,
          .doctor = "107",
          .kind = 2,
          .creditMemo = "RFCM04",
          .discount = 2.22});
    // Posted after the 13:15 return but timed 13:00, so ordering by TransDate puts it before that
    // return.
    post({.patient = kSenior,
          .item = kTablet,
          .when = at(reportDay, 13),
          .slip = "RF09",
          .quantity = 3,
          .amount = 13.5,
          .doctor = "107",
          .kind = 2,
          .creditMemo = "RFCM03"});
    // A correction of one RF09 tablet at the undiscounted 4.5.
    post({.patient = kSenior,
          .item = kTablet,
          .when = at(reportDay, 13, 30),
          .slip = "RF09",
          .quantity = 1,
          .amount = 4.5,
          .doctor = "107",
          .kind = 3,
          .creditMemo = "RFAS02"});
    // Five tablets at 4.5 with position25 "0", so the senior visit's charge carries no discount.
    post({.patient = kSeniorVisit,
          .item = kTablet,
          .when = at(reportDay, 14),
          .slip = "RF10",
          .quantity = 5,
          .amount = 22.5,
          .doctor = "101",
          .outPatient = true,
          .account = "P0001",
          .position25 = "0"});
    // Kind 3 with lineCode "PC" stores the codes a return would carry, but with no credit flag, so
    // kind() reads it as Corrected.
    post({.patient = kSeniorVisit,
          .item = kTablet,
          .when = at(reportDay, 14, 30),
          .slip = "RF10",
          .quantity = 1,
          .amount = 4.5,
          .doctor = "101",
          .outPatient = true,
          .kind = 3,
          .creditMemo = "RFAS03",
          .lineCode = "PC"});
    // Cash sales: a walk-in's (the regulated item too) and an out-patient's.
    cashSale("CASH", kTablet, 2, 9, 0, "RFCI01", at(reportDay, 15));
    // A second item on the walk-in's slip RFCI01, this time the regulated one.
    cashSale("CASH", kRegulated, 1, 6, 0, "RFCI01", at(reportDay, 15));
    // The out-patient's cash sale is 72 after an 8 discount on the infusion's 80.
    cashSale(kOutPatient, kInfusion, 1, 72, 8, "RFCI02", at(reportDay, 15, 30));
    // The receipt's items taken back and replaced.
    post({.patient = kOutPatient,
          .item = kTablet,
          .when = at(reportDay, 16),
          .slip = kReceipt,
          .quantity = 2,
          .amount = -90,
          .user = kOtherDispenser,
          .doctor = "101",
          .outPatient = true,
          .lineCode = "PH"});
    // The replacement posted under the paid receipt's number. It follows the -90 take-back, which
    // kind() reads as TakenBack.
    post({.patient = kOutPatient,
          .item = kInfusion,
          .when = at(reportDay, 16),
          .slip = kReceipt,
          .quantity = 1,
          .amount = 80,
          .user = kOtherDispenser,
          .doctor = "101",
          .outPatient = true});
    // After the range.
    post({kInPatient, kRegulated, at(today, 1), "RF11", 3, 18, kDispenser, "116"});
    // Posted today, after the range ends.
    post({.patient = kInPatient,
          .item = kRegulated,
          .when = at(today, 2),
          .slip = "RF11",
          .quantity = 1,
          .amount = 6,
          .doctor = "116",
          .kind = 2,
          .creditMemo = "RFCM04"});
    // The patient's own medicine: on the outside-medicine card, never the pharmacy's.
    folder.addRow("Inventory.tbinvOutSideMedsStockCard",
                  {{"SummaryCode", "PH"},
                   {"Idnum", kInPatient},
                   {"Itemid", kRegulated},
                   {"Transdate", iso(reportDay) + " 10:00:00"},
                   {"Refnum", "OM900"},
                   {"Quantity", "2"},
                   {"LocationID", "20"}});
}

// `where` is spliced into the SQL as a condition on alias x, and only `params` are bound. Ties on
// TransDate fall back to StockCardID. A null discount comes back as 0.
QList<StockLine> Postings::stockCard(const QString& where, const QVariantList& params) {
    const db::Recordset rs = folder.query(
        "SELECT x.StockCardID, x.IdNum, x.HospNum, x.ItemID, x.TransDate, x.RefNum, x.UserID, "
        "x.DoctorID, x.LocationID, x.PatientType, x.CreditFlag, x.CashIDnum, x.CreditMemoNum, "
        "x.AccountNum, x.s2number, x.Quantity, x.Amount, x.TransactionKind, x.Shift, "
        "coalesce(x.Discount, 0) "
        "FROM Inventory.tbInvStockCard x WHERE " +
            where + " ORDER BY x.TransDate, x.StockCardID",
        params);
    QList<StockLine> lines;
    // Columns are read by position, so these indexes must follow the SELECT list's order.
    for (const auto& r : rs.rows()) {
        StockLine l;
        l.id = r.at(0).toLongLong();
        l.idNum = r.at(1).toString();
        l.hospNum = r.at(2).toString();
        l.item = r.at(3).toString();
        l.transDate = r.at(4).toString();
        l.refNum = r.at(5).toString();
        l.user = r.at(6).toString();
        l.doctor = r.at(7).toString();
        l.location = r.at(8).toString();
        l.patientType = r.at(9).toString();
        l.creditFlag = r.at(10).toString();
        l.cashIdNum = r.at(11).toString();
        l.creditMemo = r.at(12).toString();
        l.account = r.at(13).toString();
        l.s2number = r.at(14).toString();
        l.quantity = r.at(15).toDouble();
        l.amount = r.at(16).toDouble();
        l.transactionKind = r.at(17).toInt();
        l.shift = r.at(18).toInt();
        l.discount = r.at(19).toDouble();
        lines << l;
    }
    return lines;
}

// Skips rows with no OR number and collapses repeats into the set.
QSet<QString> Postings::receiptNumbers() {
    QSet<QString> numbers;
    for (const auto& r :
         rowsOf("SELECT DISTINCT ORNumber FROM Billing.tbCashCommunication WHERE ORNumber "
                "IS NOT NULL"))
        numbers.insert(r.at(0).toString());
    return numbers;
}

} // namespace reportstest
