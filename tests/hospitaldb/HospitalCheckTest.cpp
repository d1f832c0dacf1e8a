// The check of a hospital: sound on the demo hospital, each way a posting is found torn, the
// discharge clearances, the settings file, and what a server's setup lets a log-in do.

#include "WorkstationAttacker.h"

#include "hospitaladmin/HospitalCheck.h"
#include "hospitaladmin/SecuritySettings.h"
#include "hospitaladmin/ServerSetupCheck.h"
#include "platform/Cipher.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using hospitaldb::CheckFinding;
using Kind = CheckFinding::Kind;

QString findingsOf(const hospitaldb::CheckReport& report) {
    QStringList lines;
    for (const CheckFinding& f : report.findings)
        lines << QStringLiteral("%1 %2").arg(int(f.kind)).arg(f.text);
    return lines.join(QLatin1Char('\n'));
}

TEST(HospitalCheckTest, TheDemoHospitalIsSound) {
    for (const auto content :
         {support::TestDataFolder::Content::Demo, support::TestDataFolder::Content::FullDemo}) {
        support::TestDataFolder folder(content);
        const hospitaldb::CheckReport report = hospitaldb::checkHospital(folder.connection());
        EXPECT_TRUE(report.sound()) << findingsOf(report).toStdString();
        // Every database was read by the engine (a data folder's Main.db too).
        EXPECT_EQ(std::count_if(report.findings.cbegin(), report.findings.cend(),
                                [](const CheckFinding& f) {
                                    return f.text.contains(QStringLiteral("database engine"));
                                }),
                  folder.engine() == db::Engine::SQLite ? 8 : 7)
            << findingsOf(report).toStdString();
    }
}

// Each tear of a posting across the hospital's databases (as a copy of the files taken one after
// the other, while postings went on, would hold it), each made on the same hospital, is found.
TEST(HospitalCheckTest, EveryTornPostingIsFound) {
    support::TestDataFolder folder;
    const auto pendingRequest = [&] {
        folder.addRow("Station.tbnursecommunicationfile", {{"IdNum", "900001"},
                                                           {"ItemID", "10001"},
                                                           {"Quantity", 2},
                                                           {"StationID", "ICU"},
                                                           {"RecordStatus", "P"}});
        return folder.connection().lastInsertRowId();
    };
    const auto requestLine = [&](const QString& slip, qint64 request, const QString& patient) {
        folder.addRow("Inventory.tbInvStockCard", {{"IdNum", patient},
                                                   {"ItemID", "10001"},
                                                   {"RefNum", slip},
                                                   {"Quantity", 2},
                                                   {"HostID", "PHARMA-09"},
                                                   {"RequestNum", QString::number(request)},
                                                   {"RequestSource", 1}});
    };
    const auto series = [&](const char* id) {
        return folder
            .query("SELECT NextNumber FROM Inventory.tbPharmaSeries WHERE SeriesID = ?",
                   {QString::fromLatin1(id)})
            .value(0, 0)
            .toLongLong();
    };

    // The stock card newer than the requests: a line whose request is still pending.
    const qint64 pending = pendingRequest();
    requestLine(QStringLiteral("00099990"), pending, QStringLiteral("900001"));
    // The requests newer than the stock card: issued under a slip the series has not given.
    const QString unborn =
        QString::number(series("DispensingChargeSlip")).rightJustified(8, QLatin1Char('0'));
    const qint64 ahead = pendingRequest();
    folder.exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I', ReferenceNum = ? "
                "WHERE RequestNum = ?",
                {unborn, ahead});
    // One request on two slips.
    const qint64 twice = pendingRequest();
    folder.exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I', ReferenceNum = "
                "'00099991' WHERE RequestNum = ?",
                {twice});
    requestLine(QStringLiteral("00099991"), twice, QStringLiteral("900001"));
    requestLine(QStringLiteral("00099992"), twice, QStringLiteral("900001"));
    // An assessment the request was taken over by is not there.
    const qint64 assessed = pendingRequest();
    folder.exec("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'X', ReferenceNum = "
                "'PH99999' WHERE RequestNum = ?",
                {assessed});
    // The stock card newer than the requests: a line of a request newer than all they hold.
    const qint64 unheard = pendingRequest() + 1000;
    requestLine(QStringLiteral("00099994"), unheard, QStringLiteral("900001"));
    // A series that did not move past the numbers it gave.
    folder.exec("UPDATE Inventory.tbPharmaSeries SET NextNumber = 1 WHERE SeriesID = 'CreditMemo'");
    // Print lines of numbers never posted.
    folder.addRow("Inventory.tbPharmaChargePrint", {{"UserID", "PHARMA-09"},
                                                    {"RefNum", "00099993"},
                                                    {"IdNum", "900001"},
                                                    {"ItemID", "10001"}});
    folder.addRow("Inventory.tbPharmaCMPrint",
                  {{"UserID", "PHARMA-09"}, {"RefNum", "CM999999"}, {"IdNum", "900001"}});
    // A slip with the lines of two patients.
    const QString slip = folder
                             .query("SELECT min(RefNum) FROM Inventory.tbInvStockCard WHERE "
                                    "RefNum >= '00100000'")
                             .value(0, 0)
                             .toString();
    folder.addRow("Inventory.tbInvStockCard",
                  {{"IdNum", "900999"}, {"ItemID", "10002"}, {"RefNum", slip}, {"HostID", "X"}});
    // An assessment of two patients (a walk-in among them), one of two walk-ins, a cash slip of
    // two workstations, a save of outside medicines of two patients: numbers two postings shared.
    // One walk-in's name written twice, in other capitals and blanks, is one patient.
    const struct {
        const char* assessment;
        const char* patient;
        const char* name;
    } assessments[] = {
        {"PH11", "900001", ""},
        {"PH11", "CASH", "WALK-IN, ANA"},
        {"PH12", "CASH", "WALK-IN, ANA"},
        {"PH12", "CASH", "WALK-IN, BEN"},
        {"PH13", "CASH", "WALK-IN, CORA"},
        {"PH13", "CASH", " walk-in, cora "},
    };
    for (const auto& a : assessments)
        folder.addRow("Billing.tbCashCommunication", {{"Refnum", a.assessment},
                                                      {"IdNum", a.patient},
                                                      {"PatientName", a.name},
                                                      {"ItemID", "10001"}});
    for (const char* host : {"PHARMA-01", "PHARMA-02"})
        folder.addRow("Inventory.tbPharmaCashStockCard",
                      {{"CISlip", "PH00000011"}, {"ItemID", "10001"}, {"HostID", host}});
    for (const char* patient : {"900001", "900002"})
        folder.addRow("Inventory.tbinvOutSideMedsStockCard", {{"Refnum", "OM1"},
                                                              {"Idnum", patient},
                                                              {"Itemid", "10001"},
                                                              {"HostName", "PHARMA-01"}});
    // A database an earlier version made.
    folder.exec("UPDATE Station.tbSchemaVersion SET Version = 1");

    const hospitaldb::CheckReport report = hospitaldb::checkHospital(folder.connection());
    const struct {
        Kind kind;
        QString says;
    } expected[] = {
        {Kind::Fault,
         QStringLiteral("slip 00099990 serves request %1, which is not issued").arg(pending)},
        {Kind::Fault, QStringLiteral("request %1 is issued under %2, a slip the series has not "
                                     "given yet")
                          .arg(ahead)
                          .arg(unborn)},
        {Kind::Fault, QStringLiteral("request %1 on slips 00099991 and 00099992").arg(twice)},
        {Kind::Fault, QStringLiteral("slip 00099994 serves request %1, which the requests do not "
                                     "hold")
                          .arg(unheard)},
        {Kind::Fault, QStringLiteral("request %1 under PH99999").arg(assessed)},
        {Kind::Fault, QStringLiteral("The credit-memo series gives CM000001 next, but "
                                     "Inventory.tbInvStockCard already holds CM")},
        {Kind::Fault, QStringLiteral("Charge print lines name slips that were never posted: "
                                     "00099993")},
        {Kind::Fault, QStringLiteral("Credit-memo print lines name numbers that were never "
                                     "posted: CM999999")},
        {Kind::Fault, QStringLiteral("several patients or workstations: %1").arg(slip)},
        {Kind::Fault, QStringLiteral("assessment PH11")},
        {Kind::Fault, QStringLiteral("assessment PH12")},
        {Kind::Fault, QStringLiteral("cash slip PH00000011")},
        {Kind::Fault, QStringLiteral("outside medicines' number OM1")},
        {Kind::EarlierVersion, QStringLiteral("Station is at version 1")},
    };
    for (const auto& e : expected) {
        const bool found =
            std::any_of(report.findings.cbegin(), report.findings.cend(),
                        [&](const auto& f) { return f.kind == e.kind && f.text.contains(e.says); });
        EXPECT_TRUE(found) << e.says.toStdString() << "\n" << findingsOf(report).toStdString();
    }
    EXPECT_FALSE(findingsOf(report).contains(QStringLiteral("PH13")))
        << findingsOf(report).toStdString();
    EXPECT_FALSE(report.sound());
    // Everything else still reads sound: each tear is found where it is, and only there.
    EXPECT_EQ(report.faults(Kind::Fault), 9) << findingsOf(report).toStdString();
}

// A hospital.ini whose key does not fit every employee's password is damaged, and so is one that
// lacks its key or its seed: each is a fault that names the file. The employees' passwords stand
// in the table as the key and seed of the hospital's own file enciphered them.
TEST(HospitalCheckTest, ASettingsFileIsSoundOnlyWhenItsKeyAndSeedFitEveryPassword) {
    support::TestDataFolder hospital(support::TestDataFolder::Content::Schema);
    const QString key = QStringLiteral("KQXJRMWBTEPZH");
    const int seed = 75;
    for (const auto& [id, password] : {std::pair{"1001", "PHARMA"}, std::pair{"2001", "SUPER26"}})
        hospital.addRow(
            QStringLiteral("PASSWORD.tbpasswordmain"),
            {{QStringLiteral("EmployeeID"), QString::fromLatin1(id)},
             {QStringLiteral("DepartmentID"), QStringLiteral("15")},
             {QStringLiteral("Password"),
              platform::cipherText(QStringLiteral("E"), key, QString::fromLatin1(password), seed)},
             {QStringLiteral("Name"), QStringLiteral("EMPLOYEE, ONE")}});

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("hospital.ini"));
    hospitaldb::writeSecurity(file, key, seed);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray own = written.readAll();
    written.close();
    ASSERT_TRUE(own.contains("CipherKey=KQXJRMWBTEPZH")) << own.constData();
    const auto withKey = [&](const char* changed) {
        return QByteArray(own).replace("CipherKey=KQXJRMWBTEPZH",
                                       QByteArray("CipherKey=") + changed);
    };
    const auto without = [](QByteArray text, const char* name) {
        const qsizetype at = text.indexOf(name);
        return at < 0 ? text : text.remove(at, text.indexOf('\n', at) + 1 - at);
    };

    const struct {
        const char* what;
        QByteArray content;
        bool sound;
    } cases[] = {
        {"the hospital's own", own, true},
        {"its own, as an earlier version wrote it", without(own, "CipherCheck"), true},
        // Every changed letter below still deciphers both passwords into capitals and signs.
        {"one letter of the key changed", withKey("LQXJRMWBTEPZH"), false},
        {"every letter of the key changed", withKey("LRYKSNXCUFQAI"), false},
        // Without the check the passwords tell: 1001's still deciphers into capitals (a wrong
        // one, "P8ARMA"), 2001's does not.
        {"one letter changed in an earlier version's file",
         without(withKey("KAXJRMWBTEPZH"), "CipherCheck"), false},
        {"a seed and no key", without(own, "CipherKey"), false},
        {"a key and no seed", without(own, "CipherSeed"), false},
        {"another seed, no check",
         without(own, "CipherCheck").replace("CipherSeed=75", "CipherSeed=76"), false},
    };
    // Each case in a file of its own: a file read once and written again within the same
    // moment at the same size could be read as it was (the settings reader keeps what it read
    // of a file until its size or time changes).
    int judged = 0;
    const auto judge = [&](const QByteArray& content, db::Connection* passwords, bool sound) {
        const QString path = dir.filePath(QStringLiteral("case-%1/hospital.ini").arg(++judged));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile ini(path);
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(content);
        ini.close();
        hospitaldb::CheckReport report;
        hospitaldb::checkHospitalSettings(path, passwords, report);
        EXPECT_EQ(report.sound(), sound) << findingsOf(report).toStdString();
        if (!sound) {
            EXPECT_TRUE(std::any_of(report.findings.cbegin(), report.findings.cend(),
                                    [&](const CheckFinding& f) {
                                        return f.kind == Kind::Fault && f.text.contains(path);
                                    }))
                << "names the file: " << findingsOf(report).toStdString();
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        judge(c.content, &hospital.connection(), c.sound);
    }

    // Where no password is read, the file is judged by itself: its CipherCheck holds the seed as
    // well as the key.
    const struct {
        const char* what;
        QByteArray content;
        bool sound;
    } alone[] = {
        {"the hospital's own, alone", own, true},
        {"another seed, the check kept", QByteArray(own).replace("CipherSeed=75", "CipherSeed=76"),
         false},
        {"one letter of the key changed, alone", withKey("LQXJRMWBTEPZH"), false},
    };
    for (const auto& c : alone) {
        SCOPED_TRACE(c.what);
        judge(c.content, nullptr, c.sound);
    }
}

// A discharge clearance stands on the patient's discharge notice with nothing pending to the
// department; one without its notice, or made while a request was pending, is a fault that names
// it, on a data folder as on a server.
TEST(HospitalCheckTest, AClearanceWithoutItsNoticeOrWithARequestPendingIsFound) {
    support::TestDataFolder folder;
    const auto cleared = [&](const char* admission, bool notice) {
        if (notice)
            folder.addRow("Station.tbDischargeNotice",
                          {{"IDNum", admission}, {"NoticeDate", "2026-10-06 09:00:00"}});
        folder.addRow("Billing.tbClearance", {{"IDNum", admission},
                                              {"RevenueID", "PH"},
                                              {"UserID", "1001"},
                                              {"ClearDate", "2026-10-06 10:00:00"}});
    };
    cleared("2599998", true);
    cleared("2599999", false);
    cleared("2599997", true);
    folder.addRow("Station.tbnursecommunicationfile", {{"IdNum", "2599997"},
                                                       {"ItemID", "10001"},
                                                       {"Quantity", 1},
                                                       {"StationID", "ICU"},
                                                       {"RevenueID", "PH"},
                                                       {"RequestDate", "2026-10-06 08:00:00"},
                                                       {"RecordStatus", "P"}});

    const hospitaldb::CheckReport report = hospitaldb::checkHospital(folder.connection());
    const QString found = findingsOf(report);
    EXPECT_EQ(report.faults(Kind::Fault), 1) << found.toStdString();
    EXPECT_TRUE(found.contains("2599999 cleared for PH without a discharge notice"))
        << found.toStdString();
    EXPECT_TRUE(found.contains("2599997 cleared for PH while 1 requests to PH were pending"))
        << found.toStdString();
    EXPECT_FALSE(found.contains("2599998")) << found.toStdString();
}

// Each kind of line holds the signs the program writes for it: a charge that credits, a return
// that takes stock off, a negative discount (an earlier program wrote one through a pasted
// employee's rate), quantity issued or unit cost, a take-back of a quantity below 0, a charge of
// an amount below 0 past what its receipt's replacement takes back, a cash sale's or an
// assessment's line below 0 (as an earlier server let them through, or another system wrote them)
// are each named with the numbers that break its signs, on a data folder as on a server; what a
// replacement takes back of its receipt, a line of no quantity given, a charge of nothing and a
// discount of 0 are not.
TEST(HospitalCheckTest, ALineOfSignsItsKindDoesNotHaveIsFound) {
    support::TestDataFolder folder;
    const QString slip = folder
                             .query("SELECT min(RefNum) FROM Inventory.tbInvStockCard WHERE "
                                    "RefNum >= '00100000'")
                             .value(0, 0)
                             .toString();
    folder.addRow("Billing.tbCashCommunication", {{"Refnum", "PH99001"},
                                                  {"IdNum", "CASH"},
                                                  {"ItemID", "10001"},
                                                  {"Quantity", 1},
                                                  {"Amount", 25},
                                                  {"RevenueID", "PH"},
                                                  {"ORNumber", "481002"}});
    const auto with = [](QVariantMap row, const QVariantMap& more) {
        row.insert(more);
        return row;
    };
    const QVariantMap charge{{"IdNum", "900001"}, {"ItemID", "10001"}, {"RefNum", "00099980"}};
    const QVariantMap credit = with(
        charge, {{"RefNum", slip}, {"TransactionKind", 2}, {"CreditFlag", "C"}, {"QtyIssued", 4}});
    const QVariantMap takeBack{{"IdNum", "CASH"}, {"ItemID", "10001"}, {"RefNum", "481002"}};
    const QString stockCard = QStringLiteral("Inventory.tbInvStockCard");
    const QString cashCard = QStringLiteral("Inventory.tbPharmaCashStockCard");
    const QVariantMap sale{{"CISlip", "PH09999980"}, {"ItemID", "10001"}, {"Quantity", 1}};
    // Each case's rows are written alone on the hospital; the last of them is the one judged.
    const struct {
        QString table;
        QList<QVariantMap> rows;
        QString says; // empty: sound
    } cases[] = {
        {stockCard,
         {with(charge, {{"Quantity", -500}, {"Amount", -99999}})},
         "a charge, holds quantity -500, amount -99999.00"},
        {stockCard,
         {with(credit, {{"CreditMemoNum", "CM099980"}, {"Quantity", -3}, {"Amount", 30}})},
         "a return or correction, holds quantity -3"},
        {stockCard,
         {with(
             credit,
             {{"CreditMemoNum", "CM099981"}, {"Quantity", 1}, {"Amount", 10}, {"Discount", -2.5}})},
         "a return or correction, holds discount -2.50"},
        {stockCard,
         {with(charge, {{"Quantity", 2}, {"Amount", 30}, {"Discount", -5}})},
         "a charge, holds discount -5.00"},
        {stockCard,
         {with(charge, {{"Quantity", 2}, {"QtyIssued", -2}, {"Amount", 30}, {"UnitCost", -1.5}})},
         "a charge, holds qtyissued -2, unitcost -1.5"},
        {stockCard,
         {with(takeBack, {{"Quantity", -1}, {"Amount", -25}})},
         "a receipt's take-back, holds quantity -1"},
        {stockCard,
         {with(takeBack, {{"Quantity", 1}, {"Amount", -25}}),
          with(takeBack, {{"Quantity", 1}, {"Amount", -25}})},
         "a charge, holds amount -25.00"},
        {cashCard,
         {with(sale, {{"UnitPrice", -5}, {"Amount", 5}})},
         "a cash sale's line, holds unitprice -5.00"},
        {cashCard,
         {with(sale, {{"UnitPrice", 5}, {"Discount", -1}, {"Amount", 6}})},
         "a cash sale's line, holds discount -1.00"},
        {QStringLiteral("Billing.tbCashCommunication"),
         {{{"Refnum", "PH99002"}, {"IdNum", "CASH"}, {"ItemID", "10001"}, {"Quantity", -2}}},
         "an assessment's line, holds quantity -2"},
        // What a replacement takes back of its receipt; a line of no quantity given; a charge of
        // nothing, with nothing off and no cost.
        {stockCard, {with(takeBack, {{"Quantity", 1}, {"Amount", -25}})}, {}},
        {stockCard, {charge}, {}},
        {stockCard,
         {with(charge, {{"Quantity", 1}, {"Amount", 0}, {"Discount", 0}, {"UnitCost", 0}})},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        const QString key = c.table == stockCard  ? QStringLiteral("StockCardID")
                            : c.table == cashCard ? QStringLiteral("CashStockCardID")
                                                  : QStringLiteral("CashCommID");
        qint64 first = 0;
        for (const QVariantMap& row : c.rows) {
            folder.addRow(c.table, row);
            first = first ? first : folder.connection().lastInsertRowId();
        }
        const qint64 judged = folder.connection().lastInsertRowId();
        const QString found = findingsOf(hospitaldb::checkHospital(folder.connection()));
        if (c.says.isEmpty())
            EXPECT_TRUE(found.contains("Every line holds the signs of its kind"))
                << found.toStdString();
        else
            EXPECT_TRUE(
                found.contains(QStringLiteral("1 lines hold signs their kind does not")) &&
                found.contains(
                    QStringLiteral(": line %1 of %2, %3\n").arg(judged).arg(c.table, c.says)))
                << found.toStdString();
        folder.exec(QStringLiteral("DELETE FROM %1 WHERE %2 >= ?").arg(c.table, key), {first});
    }
}

// What a receipt's replacement takes back is held to the receipt: each paid line taken back once,
// with its item, its quantity, the negative of its amount and its patient. A take-back of another
// item, of more than was paid (quantity or amount), to another patient, or of a line taken back
// already is named, with its receipt; the replacement as the program writes it (its items taken
// back, an item sold for nothing among them, then its new items) is not, nor are the charges of a
// slip whose number is a receipt's.
TEST(HospitalCheckTest, WhatAReplacementTakesBackIsFoundAgainstItsReceipt) {
    support::TestDataFolder folder;
    const auto paid = [&](const char* receipt, const char* item, double quantity, double amount) {
        folder.addRow("Billing.tbCashCommunication", {{"Refnum", "PH99010"},
                                                      {"IdNum", "61299B"},
                                                      {"HospNum", "H61299"},
                                                      {"ItemID", item},
                                                      {"Quantity", quantity},
                                                      {"Amount", amount},
                                                      {"RevenueID", "PH"},
                                                      {"ORNumber", receipt},
                                                      {"RecordStatus", "Y"}});
    };
    const auto line = [&](const char* receipt, const char* item, double quantity, double amount,
                          const char* patient = "61299B") {
        folder.addRow("Inventory.tbInvStockCard", {{"RefNum", receipt},
                                                   {"IdNum", patient},
                                                   {"HospNum", "H61299"},
                                                   {"ItemID", item},
                                                   {"Quantity", quantity},
                                                   {"QtyIssued", quantity},
                                                   {"Amount", amount},
                                                   {"PatientType", "O"}});
        return folder.connection().lastInsertRowId();
    };
    // The program's replacement: both paid lines taken back, one of them sold for nothing, then
    // the new items (one of them given for nothing too).
    paid("482201", "10001", 2, 30);
    paid("482201", "10002", 1, 0);
    line("482201", "10002", 1, 0);
    line("482201", "10001", 2, -30);
    line("482201", "10003", 1, 28);
    line("482201", "10002", 1, 0);
    // A charge slip whose number is a paid receipt's OR number (which the receipt then cannot
    // take) holds charges, no take-backs.
    paid("482207", "10001", 2, 30);
    line("482207", "10005", 3, 45, "2500002");
    line("482207", "10002", 1, 0, "2500002");
    // Each other receipt paid 2 of 10001 for 30.00 (the last one 1 of 10002 for 5.00 too).
    for (const char* receipt : {"482202", "482203", "482204", "482205", "482206"})
        paid(receipt, "10001", 2, 30);
    paid("482206", "10002", 1, 5);
    line("482206", "10001", 2, -30);
    const struct {
        const char* receipt;
        qint64 line;
    } named[] = {
        {"482202", line("482202", "10003", 2, -30)},           // another item
        {"482203", line("482203", "10001", 3, -30)},           // more than was paid
        {"482204", line("482204", "10001", 2, -45)},           // more than was paid for it
        {"482205", line("482205", "10001", 2, -30, "61300B")}, // to another patient
        {"482206", line("482206", "10001", 2, -30)},           // twice
    };

    const QString found = findingsOf(hospitaldb::checkHospital(folder.connection()));
    EXPECT_TRUE(found.contains("5 lines take back of a receipt what none of its paid lines left "
                               "to take back holds"))
        << found.toStdString();
    for (const auto& n : named)
        EXPECT_TRUE(found.contains(
            QStringLiteral("line %1 under receipt %2 takes back").arg(n.line).arg(n.receipt)))
            << n.receipt << "\n"
            << found.toStdString();
    for (const char* sound : {"receipt 482201", "receipt 482207"})
        EXPECT_FALSE(found.contains(sound)) << found.toStdString();
    // Nor are the signs of any of them broken: each is a take-back of 0 or less.
    EXPECT_FALSE(found.contains("hold signs their kind does not")) << found.toStdString();
}

// On a server, any log-in of the hospital's database but its owner that may take an advisory
// lock itself, of any form (session or transaction, shared, try, on one key or two), or make a
// large object, is named for the server's superuser; once the right is taken back, it is not.
TEST(HospitalCheckTest, SetupNamesALogInThatMayTakeAnyAdvisoryLockOrMakeALargeObject) {
    if (support::testEngine() != db::Engine::PostgreSQL)
        GTEST_SKIP() << "a server's own setup";
    support::TestDataFolder hospital(support::TestDataFolder::Content::Schema);
    db::Connection& owner = hospital.connection();
    const QString logIn = attacker::roleOfItsOwn(QStringLiteral("setup"));
    owner.executeScript(QStringLiteral("CREATE ROLE %1 LOGIN").arg(logIn));
    const auto dropped = qScopeGuard([&] { attacker::dropRoles(owner, {logIn}); });
    owner.executeScript(
        QStringLiteral("DO $$ BEGIN EXECUTE format('GRANT CONNECT ON DATABASE %I TO "
                       "%I', current_database(), '%1'); END $$")
            .arg(logIn));
    const auto named = [&] {
        hospitaldb::CheckReport report;
        hospitaldb::checkServerSetup(owner, report);
        QStringList setup;
        for (const CheckFinding& f : report.findings)
            if (f.kind == Kind::ServerSetup)
                setup << f.text;
        return setup.join(QLatin1Char('\n'));
    };
    ASSERT_FALSE(named().contains(logIn)) << named().toStdString();

    QStringList functions;
    for (const char* name :
         {"pg_advisory_lock", "pg_advisory_lock_shared", "pg_advisory_xact_lock",
          "pg_advisory_xact_lock_shared", "pg_try_advisory_lock", "pg_try_advisory_lock_shared",
          "pg_try_advisory_xact_lock", "pg_try_advisory_xact_lock_shared"})
        for (const char* key : {"bigint", "integer, integer"})
            functions << QStringLiteral("%1(%2)").arg(QLatin1String(name), QLatin1String(key));
    functions << QStringLiteral("lo_create(oid)") << QStringLiteral("lo_creat(integer)")
              << QStringLiteral("lo_from_bytea(oid, bytea)");
    for (const QString& function : std::as_const(functions)) {
        SCOPED_TRACE(function.toStdString());
        owner.executeScript(
            QStringLiteral("GRANT EXECUTE ON FUNCTION pg_catalog.%1 TO %2").arg(function, logIn));
        const QString said = named();
        EXPECT_TRUE(said.contains(logIn)) << said.toStdString();
        EXPECT_TRUE(said.contains(function.startsWith(QLatin1String("lo_"))
                                      ? QStringLiteral("large objects")
                                      : QStringLiteral("advisory locks")))
            << said.toStdString();
        owner.executeScript(QStringLiteral("REVOKE EXECUTE ON FUNCTION pg_catalog.%1 FROM %2")
                                .arg(function, logIn));
        EXPECT_FALSE(named().contains(logIn)) << named().toStdString();
    }
}

} // namespace
