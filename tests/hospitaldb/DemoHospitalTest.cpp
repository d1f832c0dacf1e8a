/*
 * Tests of the demo hospital that fillDemo writes into a new data folder. They cover who can log
 * on and with which rights, the stations, patients, drugs, stock-card lines and reference data the
 * posting windows read, and whether the fill is repeatable and dated correctly. Most tests share
 * one small demo, built once per suite at a fixed clock and then only read. The determinism, fill
 * and clock tests build their own folders. Every moment the demo writes follows from the clock
 * fixed while it is filled.
 */
#include "hospitaladmin/demo/DemoHospital.h"
#include "hospitaladmin/DataFolder.h"
#include "hospitaladmin/demo/BaseDemo.h"
#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/StockOnHand.h"
#include "platform/AppError.h"
#include "platform/Cipher.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The moment the shared demo is made at. The test of today's out-patients writes the same day as a
// literal, so the two must agree.
const QDateTime kMadeAt(QDate(2025, 3, 14), QTime(10, 30, 0));

// The clock is fixed before init and fill so every moment they write comes from kMadeAt. It is
// reset afterwards so later code sees the real clock again.
std::shared_ptr<db::Connection> makeHospital(const QString& folder,
                                             const hospitaldb::DemoSize& size) {
    platform::clock::setFixed(kMadeAt);
    hospitaldb::initDataFolder(folder);
    auto c = db::Connection::openFolder(folder);
    hospitaldb::fillDemo(*c, size);
    platform::clock::reset();
    return c;
}

// One small demo hospital for all tests of this suite; they only read it.
class DemoHospitalTest : public ::testing::Test {
protected:
    // The directory is allocated on the heap so it lives across every test in the suite.
    static void SetUpTestSuite() {
        hospitaldb::registerStandIns();
        dir = new QTemporaryDir;
        folder = dir->filePath(QStringLiteral("hospital"));
        connection = makeHospital(folder, hospitaldb::DemoSize::small());
    }
    // The connection is dropped before the directory is deleted, so the database files are closed
    // before their folder is removed.
    static void TearDownTestSuite() {
        connection.reset();
        delete dir;
    }

    // Returns the first column of the first row, or a null QVariant when no row comes back; count
    // reads that null as 0.
    static QVariant scalar(const QString& sql, const QVariantList& params = {}) {
        const db::Recordset rs = connection->open(sql, params);
        return rs.recordCount() ? rs.value(0, 0) : QVariant();
    }
    static int count(const QString& sql, const QVariantList& params = {}) {
        return scalar(sql, params).toInt();
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString folder;
    static inline std::shared_ptr<db::Connection> connection;
};

TEST_F(DemoHospitalTest, DemoUserLogsOnWithPharmaAndHasTheIncomeSummaryRight) {
    const db::Recordset user = connection->open(
        QStringLiteral("SELECT Password, Name, Initials, Rights FROM PASSWORD.tbpasswordmain "
                       "WHERE EmployeeID = ? AND DepartmentID = ?"),
        {QStringLiteral("1001"), QStringLiteral("15")});
    ASSERT_EQ(user.recordCount(), 1);
    const QString key = hospitaldb::cipherKey(folder);
    const int seed = hospitaldb::cipherSeed(folder);
    // The call with "E" must give exactly the stored password, and the call with "D" must turn the
    // stored password back into PHARMA, both with the folder's own key and seed.
    EXPECT_EQ(user.text(QStringLiteral("Password")),
              platform::cipherText(QStringLiteral("E"), key, QStringLiteral("PHARMA"), seed));
    EXPECT_EQ(
        platform::cipherText(QStringLiteral("D"), key, user.text(QStringLiteral("Password")), seed),
        QStringLiteral("PHARMA"));
    EXPECT_TRUE(user.text(QStringLiteral("Rights")).contains(QLatin1Char('S')));
    // The name must be capitals and spaces, a comma, more capitals and spaces, then a single
    // capital initial and a period.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Z ]+, [A-Z ]+ [A-Z]\\.$"))
                    .match(user.text(QStringLiteral("Name")))
                    .hasMatch())
        << user.text(QStringLiteral("Name")).toStdString();
    EXPECT_FALSE(user.text(QStringLiteral("Initials")).isEmpty());

    // Another pharmacist lacks the right, and no password is stored in the clear.
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM PASSWORD.tbpasswordmain WHERE "
                                   "DepartmentID = '15' AND Rights NOT LIKE '%S%'")),
              1);
    // Binding PHARMA as a parameter finds any row whose password is stored exactly as typed; there
    // must be none.
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) FROM PASSWORD.tbpasswordmain WHERE Password = ?"),
              {QStringLiteral("PHARMA")}),
        0);
}

// DISTINCT turns several qualifying users of one department into one row, so exactly two rows
// means both 00 and 15 have at least one user with A and S in the two right codes.
TEST_F(DemoHospitalTest, SupervisorsConfirmInThePharmacyAndTheAdministration) {
    const db::Recordset rs = connection->open(
        QStringLiteral("SELECT DISTINCT DepartmentID FROM PASSWORD.tbpasswordmain WHERE "
                       "DepartmentID IN ('15', '00') AND Right_Code1 = 'A' AND Right_Code2 = 'S' "
                       "ORDER BY DepartmentID"));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(0, 0).toString(), QStringLiteral("00"));
    EXPECT_EQ(rs.value(1, 0).toString(), QStringLiteral("15"));
}

TEST_F(DemoHospitalTest, SpecialStationsExistAndSendPendingRequests) {
    const QList<QPair<QString, QString>> stations = {
        {"OR", "Operating Room"},       {"ER", "Emergency Room"}, {"DR", "Delivery Room"},
        {"ICU", "Intensive Care Unit"}, {"NIC", "Neunatal ICU"},
    };
    // Each special station must carry its expected name and have at least one pending in-patient
    // request.
    for (const auto& [id, name] : stations) {
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT Station FROM Build_File.tbCoStation WHERE StationID = ?"),
                   {id})
                .toString(),
            name);
        EXPECT_GE(
            count(QStringLiteral("SELECT count(*) FROM Station.tbnursecommunicationfile WHERE "
                                 "StationID = ? AND RecordStatus = 'P' AND PatientType = 'I'"),
                  {id}),
            1)
            << id.toStdString();
    }
    // Besides ICU and NIC, at least three stations must be marked as wards.
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM Build_File.tbCoStation WHERE IsWard = 1 "
                                   "AND StationID NOT IN ('ICU', 'NIC')")),
              3);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) FROM Station.tbnursecommunicationfile WHERE "
                                   "RecordStatus = 'P' AND PatientType = 'O'")),
              1);
}

TEST_F(DemoHospitalTest, SizesAreThoseAskedFor) {
    const hospitaldb::DemoSize size = hospitaldb::DemoSize::small();
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT count(*) FROM Patient_Data.tbPatient WHERE DischargeDate IS NULL")),
              size.admittedPatients);
    // The README's out-patient and its three request lines, the three visits of its manual
    // out-patient posting and its employee's visit come on top of the sizes asked for.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Patient_Data.tbOutPatient")),
              size.outPatients + 5);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Inventory.tbInvMaster")), size.drugs);
    // Pending requests are the size asked for plus the three lines the preceding comment
    // describes.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Station.tbnursecommunicationfile "
                                   "WHERE RecordStatus = 'P'")),
              size.pendingRequests + 3);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Inventory.tbInvStockCard")),
              size.stockCardLines);
    // Every patient, visit and request points at rows that exist.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT count(*) FROM Patient_Data.tbPatient p LEFT JOIN "
                  "Patient_Data.tbMaster m ON m.HospNum = p.HospNum WHERE m.HospNum IS NULL")),
              0);
    // A request's item must exist in the master when IsGeneric is 0 and in the generics table when
    // it is 1. Its station must exist in either case. Any request breaking one of these rules is
    // counted, and the count must be zero.
    EXPECT_EQ(
        count(QStringLiteral(
            "SELECT count(*) FROM Station.tbnursecommunicationfile r WHERE "
            "(r.IsGeneric = 0 AND NOT EXISTS (SELECT 1 FROM Inventory.tbInvMaster i WHERE i.ItemID "
            "= r.ItemID)) "
            "OR (r.IsGeneric = 1 AND NOT EXISTS (SELECT 1 FROM Inventory.tbForGeneric g "
            "WHERE g.GenericID = r.ItemID)) OR NOT EXISTS (SELECT 1 FROM Build_File.tbCoStation s "
            "WHERE s.StationID = r.StationID)")),
        0);
}

TEST_F(DemoHospitalTest, PatientsCoverEveryBillingSituation) {
    const QString current =
        QStringLiteral("FROM Patient_Data.tbPatient WHERE DischargeDate IS NULL ");
    // GLOB '*[^0-9]*' matches any ID containing a non-digit, so current in-patients' IDs must be
    // digits only.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) ") + current +
                    QStringLiteral("AND IDNum GLOB '*[^0-9]*'")),
              0);
    // Every out-patient ID must end in a capital letter.
    EXPECT_EQ(count(QStringLiteral(
                  "SELECT count(*) FROM Patient_Data.tbOutPatient WHERE IDNum NOT GLOB '*[A-Z]'")),
              0);
    struct Case {
        const char* what;
        const char* condition;
    };
    const Case cases[] = {
        {"senior citizen", "AND SeniorCitizen = 1"},
        {"billed, late charges allowed", "AND BillingDate IS NOT NULL AND LateCharges = 1"},
        {"billed, closed", "AND BillingDate IS NOT NULL AND LateCharges = 0"},
        {"cash basis only", "AND CashBasis = 1"},
        {"executive package", "AND PackageID IS NOT NULL"},
        {"cleared", "AND IDNum IN (SELECT IDNum FROM Billing.tbClearance WHERE RevenueID = 'PH')"},
        {"notice, not cleared", "AND IDNum IN (SELECT IDNum FROM Station.tbDischargeNotice) "
                                "AND IDNum NOT IN (SELECT IDNum FROM Billing.tbClearance)"},
        {"patients med",
         "AND IDNum IN (SELECT IdNum FROM Patient_Data.tbPatient2 WHERE PatientsMed = 1)"},
        {"in the ICU", "AND StationID = 'ICU'"},
        {"in the NIC", "AND StationID = 'NIC'"},
    };
    // Each billing situation must hold for at least one current in-patient; the case's text is
    // appended to the shared WHERE clause.
    for (const Case& c : cases)
        EXPECT_GE(
            count(QStringLiteral("SELECT count(*) ") + current + QString::fromLatin1(c.condition)),
            1)
            << c.what;
    // Out-patients seen today, yesterday with late charges, and one employee on the staff account.
    EXPECT_GE(
        count(
            QStringLiteral(
                "SELECT count(*) FROM Patient_Data.tbOutPatient WHERE substr(AdmDate, 1, 10) = ?"),
            {QStringLiteral("2025-03-14")}),
        1);
    EXPECT_GE(count(QStringLiteral(
                  "SELECT count(*) FROM Patient_Data.tbOutPatient WHERE LateCharges = 1")),
              1);
    // The employee visit, PatientType E, must be billed to a company of class S; scalar reads only
    // the first row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT c.Class FROM Patient_Data.tbOutPatient o JOIN "
                                    "Build_File.tbCoCompany c ON c.AccountNum = o.AccountNum WHERE "
                                    "o.PatientType = 'E'"))
                  .toString(),
              QStringLiteral("S"));
}

// The pharmacy clears a patient for discharge only when none of the patient's requests is pending.
TEST_F(DemoHospitalTest, AClearedPatientHasNoPendingRequest) {
    // ASSERT first, so the zero count below cannot pass merely because no current patient is
    // cleared.
    ASSERT_GE(count(QStringLiteral("SELECT count(*) FROM Billing.tbClearance k JOIN "
                                   "Patient_Data.tbPatient p ON p.IDNum = k.IDNum WHERE "
                                   "p.DischargeDate IS NULL AND k.RevenueID = 'PH'")),
              1);
    // The join matches on revenue as well as patient, so a clearance rules out pending requests of
    // its own revenue only.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM Station.tbnursecommunicationfile r JOIN "
                                   "Billing.tbClearance k ON k.IDNum = r.IdNum AND k.RevenueID = "
                                   "r.RevenueID WHERE r.RecordStatus = 'P'")),
              0);
}

// Each kind of stock-card line carries the codes the posting windows write for it.
TEST_F(DemoHospitalTest, StockCardLinesCarryTheCodesThePostingsWrite) {
    struct Kind {
        const char* what;
        const char* condition;
        const char* summaryCode;
        const char* creditFlag;
    };
    const Kind kinds[] = {
        {"charge", "TransactionKind IS NULL", "PH", ""},
        {"return", "TransactionKind = 2", "PC", "C"},
        {"correction", "TransactionKind = 3", "PH", ""},
    };
    // Each kind is tested on its own slice of the stock card, picked by TransactionKind.
    for (const Kind& k : kinds) {
        const QString lines = QStringLiteral(" FROM Inventory.tbInvStockCard WHERE (%1)")
                                  .arg(QString::fromLatin1(k.condition));
        // At least one line of each kind must exist, so the zero count that follows proves
        // something.
        ASSERT_GE(count(QStringLiteral("SELECT count(*)") + lines), 1) << k.what;
        // coalesce turns NULL into an empty string, so a charge's blank credit flag matches
        // whether it is stored as NULL or as ''. SummaryCode and LineCode must both equal the
        // kind's code, and any line breaking this is counted.
        EXPECT_EQ(count(QStringLiteral("SELECT count(*)") + lines +
                            QStringLiteral(" AND NOT (coalesce(SummaryCode, '') = ? AND "
                                           "coalesce(LineCode, '') = ? AND "
                                           "coalesce(CreditFlag, '') = ?)"),
                        {k.summaryCode, k.summaryCode, k.creditFlag}),
                  0)
            << k.what;
    }
}

// "FOR ORDER" is steady on the new demo, and dispensing makes it blink: nothing is at its
// critical level, and pending requests take their items there.
TEST_F(DemoHospitalTest, StockIsAboveCriticalButDispensingReachesIt) {
    // Called with 1, the procedure must return no row on the new demo.
    EXPECT_EQ(connection->call(QStringLiteral("Inventory.sp_inv_PharmaCriticalStocks"), {1})
                  .recordCount(),
              0);
    // At least two pending item requests at location 20 would bring the stock on hand exactly to
    // its critical level once dispensed.
    EXPECT_GE(
        count(QStringLiteral("SELECT count(*) FROM Station.tbnursecommunicationfile r JOIN "
                             "Inventory.tbinvent i ON i.ItemID = r.ItemID AND i.LocationID = '20' "
                             "WHERE r.RecordStatus = 'P' AND r.IsGeneric = 0 AND "
                             "i.StockOnHand - r.Quantity = i.CriticalLevel")),
        2);
}

// The stock on hand agrees with the stock card: taking the history back from today's figures,
// line by line, never finds an item below zero, nor any item's figure before the history.
TEST_F(DemoHospitalTest, StockOnHandAgreesWithTheStockCard) {
    // Keys are "item@location", so one item's stock at different locations is tracked separately.
    QHash<QString, double> onHand;
    const db::Recordset stock = connection->open(
        QStringLiteral("SELECT ItemID, LocationID, StockOnHand FROM Inventory.tbinvent"));
    for (int r = 0; r < stock.recordCount(); ++r)
        onHand.insert(stock.value(r, 0).toString() + u'@' + stock.value(r, 1).toString(),
                      stock.value(r, 2).toDouble());
    // Lines come newest first, with StockCardID breaking ties within one moment, so undoing them
    // in this order walks each figure back through time.
    const db::Recordset lines = connection->open(QStringLiteral(
        "SELECT ItemID, LocationID, Quantity, Amount, TransactionKind, CreditFlag FROM "
        "Inventory.tbInvStockCard ORDER BY TransDate DESC, StockCardID DESC"));
    ASSERT_GT(lines.recordCount(), 100);
    for (int r = 0; r < lines.recordCount(); ++r) {
        const QString key = lines.value(r, 0).toString() + u'@' + lines.value(r, 1).toString();
        ASSERT_TRUE(onHand.contains(key)) << key.toStdString();
        // Checked before the line is undone: the figure just after this line happened must not be
        // negative.
        ASSERT_GE(onHand.value(key), 0) << key.toStdString() << " after line " << r;
        // stockMovement gives the change the line made to its item's stock; subtracting it gives
        // the figure before the line.
        onHand[key] -= hospitaldb::stockMovement({.item = lines.value(r, 0).toString(),
                                                  .location = lines.value(r, 1).toString(),
                                                  .quantity = lines.value(r, 2).toDouble(),
                                                  .amount = lines.value(r, 3).toDouble(),
                                                  .kind = lines.value(r, 4),
                                                  .creditFlag = lines.value(r, 5).toString()});
    }
    // Once every line is undone, what remains is each item's figure before the recorded history,
    // and none may be negative.
    for (auto it = onHand.cbegin(); it != onHand.cend(); ++it)
        EXPECT_GE(it.value(), 0) << it.key().toStdString() << " before the history";
}

TEST_F(DemoHospitalTest, DrugsCoverStockPricesAndRegulation) {
    const QString pharmacy =
        QStringLiteral("FROM Inventory.tbInvMaster m JOIN Inventory.tbinvent i ON "
                       "i.ItemID = m.ItemID AND i.LocationID = '20' ");
    // Every drug in the master must have a stock row at location 20, since the count over the join
    // equals the number of drugs asked for.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) ") + pharmacy),
              hospitaldb::DemoSize::small().drugs);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) ") + pharmacy +
                    QStringLiteral("WHERE m.PDEA = 1 AND m.ItemStatus = '0'")),
              2);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) ") + pharmacy +
                    QStringLiteral("WHERE m.ItemStatus = '1'")),
              1);
    EXPECT_GE(count(QStringLiteral("SELECT count(*) ") + pharmacy +
                    QStringLiteral("WHERE coalesce(m.Barcode, '') = ''")),
              1);
    // Drugs of type D outside class OUTM must have positive selling prices and a positive unit
    // cost below SellingPriceIn.
    EXPECT_EQ(
        count(QStringLiteral("SELECT count(*) ") + pharmacy +
              QStringLiteral(
                  "WHERE m.ItemType = 'D' AND (i.SellingPriceIn <= 0 OR i.SellingPriceOut <= 0 "
                  "OR i.UnitCost <= 0 OR i.UnitCost >= i.SellingPriceIn) AND "
                  "m.ItemClassificationID <> 'OUTM'")),
        0);
    EXPECT_GE(
        count(QStringLiteral("SELECT count(*) FROM Inventory.tbinvent WHERE LocationID = '17'")),
        1);

    // Barcodes are unique EAN-13 codes.
    const db::Recordset codes = connection->open(QStringLiteral(
        "SELECT Barcode FROM Inventory.tbInvMaster WHERE coalesce(Barcode, '') <> ''"));
    QSet<QString> seen;
    for (const auto& row : codes.rows()) {
        const QString code = row.at(0).toString();
        ASSERT_EQ(code.size(), 13) << code.toStdString();
        int sum = 0;
        // The first twelve digits are weighted 1 and 3 in turn. The check digit is what brings the
        // weighted sum to a multiple of ten: a sum of 89 gives (10 - 9) % 10 = 1, and a sum of 90
        // gives 0 through the outer % 10.
        for (int i = 0; i < 12; ++i)
            sum += code.at(i).digitValue() * (i % 2 ? 3 : 1);
        EXPECT_EQ(code.at(12).digitValue(), (10 - sum % 10) % 10) << code.toStdString();
        // Barcodes must not repeat; seen collects those already read.
        EXPECT_FALSE(seen.contains(code)) << code.toStdString();
        seen.insert(code);
    }
    EXPECT_GE(count(QStringLiteral(
                  "SELECT count(*) FROM Station.tbnursecommunicationfile WHERE IsGeneric = 1")),
              1);
}

// The posting windows refuse a regulated item unless its doctor has an S2 number, or is the
// outside doctor with one typed: the demo's lines are ones the program could have posted.
TEST_F(DemoHospitalTest, RegulatedLinesNameADoctorWithAnS2Number) {
    const QString regulated =
        QStringLiteral("FROM Inventory.tbInvStockCard x JOIN Inventory.tbInvMaster m ON "
                       "m.ItemID = x.ItemID LEFT JOIN Build_File.tbcodoctor d ON d.DoctorID = "
                       "x.DoctorID WHERE m.PDEA = 1 ");
    // At least five regulated lines must exist, so the zero count that follows has lines to test.
    EXPECT_GE(count(QStringLiteral("SELECT count(*) ") + regulated), 5);
    // A regulated line passes if its doctor has an S2 number, or if its doctor is 225 and the line
    // carries an S2 number typed for it. The LEFT JOIN keeps lines whose doctor is missing from
    // tbcodoctor, and coalesce makes their S2 number blank, so those lines count as failures.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) ") + regulated +
                    QStringLiteral("AND coalesce(d.s2number, '') = '' AND NOT (x.DoctorID = '225' "
                                   "AND coalesce(x.s2number, '') <> '')")),
              0);
}

TEST_F(DemoHospitalTest, ReferenceDataOfThePostingChecks) {
    // Doctor 225 has no S2 number of its own, so its lines can only pass through an S2 number
    // typed on the line.
    EXPECT_EQ(
        scalar(QStringLiteral(
            "SELECT coalesce(s2number, '') FROM Build_File.tbcodoctor WHERE DoctorID = '225'")),
        QString());
    EXPECT_GE(count(QStringLiteral(
                  "SELECT count(*) FROM Build_File.tbcodoctor WHERE coalesce(s2number, '') <> ''")),
              1);
    // Another doctor without an S2 number exists, so the refusal of a regulated item can be
    // reached.
    EXPECT_GE(
        count(QStringLiteral("SELECT count(*) FROM Build_File.tbcodoctor WHERE DoctorID <> '225' "
                             "AND coalesce(s2number, '') = ''")),
        1);
    EXPECT_GE(
        count(QStringLiteral("SELECT count(*) FROM Build_File.tbCoCompany WHERE Class = 'S'")), 1);
    EXPECT_GE(
        count(QStringLiteral("SELECT count(*) FROM Build_File.tbcodosage WHERE Frequency > 0")), 3);

    // Exactly one shift row must exist. Only the three hour columns are compared; the minute
    // columns are read but not checked.
    const db::Recordset shift =
        connection->open(QStringLiteral("SELECT FirstHr, FirstMin, SecondHr, SecondMin, ThirdHr, "
                                        "ThirdMin FROM Inventory.tbPharmaShift"));
    ASSERT_EQ(shift.recordCount(), 1);
    EXPECT_EQ(shift.value(0, 0).toInt(), 7);
    EXPECT_EQ(shift.value(0, 2).toInt(), 15);
    EXPECT_EQ(shift.value(0, 4).toInt(), 23);

    const db::Recordset options = connection->open(QStringLiteral(
        "SELECT CommunicationTimer, SeniorCitizenDiscount FROM Inventory.tbPharmaOptions"));
    ASSERT_EQ(options.recordCount(), 1);
    EXPECT_EQ(options.value(0, 0).toInt(), 1);
    EXPECT_EQ(options.value(0, 1).toInt(), 20);

    // Each of these switch keys must read as true.
    for (const char* key : {"14", "15", "80"})
        EXPECT_TRUE(
            scalar(QStringLiteral("SELECT KeyValue FROM Inventory.tbPharmaSwitch WHERE IDKey = ?"),
                   {QString::fromLatin1(key)})
                .toBool())
            << key;
    EXPECT_EQ(scalar(QStringLiteral("SELECT Company FROM Patient_Data.tbHospitalInfo")).toString(),
              QStringLiteral("SAN LORENZO GENERAL HOSPITAL"));
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Address1 FROM Patient_Data.tbHospitalInfo"))
                     .toString()
                     .isEmpty());

    // The dispensing series continues after the last slip on the stock card.
    const qint64 next = scalar(QStringLiteral("SELECT NextNumber FROM Inventory.tbPharmaSeries "
                                              "WHERE SeriesID = 'DispensingChargeSlip'"))
                            .toLongLong();
    const qint64 last = scalar(QStringLiteral("SELECT max(CAST(RefNum AS INTEGER)) FROM "
                                              "Inventory.tbInvStockCard WHERE SummaryCode = 'PH'"))
                            .toLongLong();
    // RefNum is cast to an integer so that leading zeros do not affect the maximum; the next
    // number must be exactly one past the highest charge slip.
    EXPECT_EQ(next, last + 1);
    EXPECT_GE(count(QStringLiteral(
                  "SELECT count(*) FROM Inventory.tbInvStockCard WHERE SummaryCode = 'PC' "
                  "AND CreditMemoNum IS NOT NULL")),
              1);
}

// The cash sale of the walk-through: the paid in-patient's orders are listed for the sale, a
// supply among them, with the patient's orders text; the cash-invoice numbers continue after
// the sale already dispensed, whose slips have the window's form.
TEST_F(DemoHospitalTest, APaidInPatientWaitsForItsCashSale) {
    const db::Recordset paid = connection->open(QStringLiteral(
        "SELECT DISTINCT IdNum, RoomID FROM Billing.tbCashCommunication WHERE ORNumber IS NOT "
        "NULL AND RecordStatus IS NULL AND RequestNum IS NOT NULL"));
    // Exactly one patient must have paid orders that are not yet processed: an OR number, no
    // record status, and a request number.
    ASSERT_EQ(paid.recordCount(), 1);
    hospitaldb::registerStandIns();
    const QString id = paid.value(0, 0).toString();
    // The procedure, given the patient, the room and PH, must list three orders, and each must
    // carry a generic code.
    db::Recordset orders =
        connection->call(QStringLiteral("Inventory..Drug_ListTranscription"),
                         {id, paid.value(0, 1).toString(), QStringLiteral("PH")});
    ASSERT_EQ(orders.recordCount(), 3);
    int supplies = 0;
    for (orders.moveFirst(); !orders.eof(); orders.moveNext()) {
        EXPECT_FALSE(orders.text(QStringLiteral("Generic Code")).isEmpty());
        // Supplies are counted across all of the listed orders' prescription lines.
        supplies += count(QStringLiteral("SELECT count(*) FROM Inventory.tbInvPrescription p JOIN "
                                         "Inventory.tbInvMaster m ON m.ItemID = p.ItemID WHERE "
                                         "p.RequestNum = ? AND m.ItemType = 'S'"),
                          {orders.field(QStringLiteral("RequestNum"))});
    }
    // The small hospital's formulary stops before the supplies.
    const bool stocksSupplies = count(QStringLiteral(
        "SELECT count(*) FROM Inventory.tbInvMaster WHERE ItemType = 'S' AND ItemStatus = '0'"));
    // When the formulary stocks an active supply, exactly one of the orders must be a supply;
    // otherwise none is.
    EXPECT_EQ(supplies, stocksSupplies ? 1 : 0);
    EXPECT_FALSE(scalar(QStringLiteral("SELECT Orders FROM Inventory.tbInvPrescriptionOrders "
                                       "WHERE IdNum = ?"),
                        {id})
                     .toString()
                     .isEmpty());

    const QString slip =
        scalar(QStringLiteral("SELECT max(CISlip) FROM Inventory.tbPharmaCashStockCard"))
            .toString();
    // Slips are PH followed by eight digits, so max over the text also picks the highest number.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^PH\\d{8}$")).match(slip).hasMatch())
        << slip.toStdString();
    // The cash counter must hold the next number, which is the newest slip's digits plus one.
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT CashNumber FROM Inventory.tbPharmaCashNumbers")).toInt(),
        slip.mid(2).toInt() + 1);
}

// ORDER BY 1, 2 fixes the row order, so two dumps are equal only when the tables hold the same
// rows.
QVector<QVector<QVariant>> dump(db::Connection& c) {
    QVector<QVector<QVariant>> all;
    for (const char* table :
         {"Patient_Data.tbPatient", "Patient_Data.tbMaster", "Inventory.tbInvMaster",
          "Inventory.tbinvent", "Station.tbnursecommunicationfile", "Inventory.tbInvStockCard",
          "Billing.tbCashCommunication"})
        all +=
            c.open(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QString::fromLatin1(table)))
                .rows();
    return all;
}

TEST(DemoDeterminism, TheSameSeedAndClockMakeTheSameHospital) {
    QTemporaryDir dir;
    hospitaldb::DemoSize size = hospitaldb::DemoSize::small();
    auto first = makeHospital(dir.filePath(QStringLiteral("a")), size);
    auto second = makeHospital(dir.filePath(QStringLiteral("b")), size);
    // Two hospitals built from the same size and seed under the same fixed clock must match row
    // for row.
    EXPECT_TRUE(dump(*first) == dump(*second));

    // Changing only the seed must change at least one row.
    size.seed += 1;
    auto third = makeHospital(dir.filePath(QStringLiteral("c")), size);
    EXPECT_FALSE(dump(*first) == dump(*third));
}

// However long the history, the past admissions' numbers end below the current ones (at five
// million stock-card lines they once ran into them); a usual history keeps its 24000xx numbers.
TEST(DemoFill, PastAdmissionNumbersEndBelowTheCurrentOnes) {
    using hospitaldb::base::demo::kCurrentAdmissions;
    using hospitaldb::base::demo::pastAdmissionNumbers;
    EXPECT_EQ(pastAdmissionNumbers(25000).first, 2400000); // a million lines
    // For counts from a handful to millions, first must not be negative and the step must be at
    // least one. Even taking the widest step count times, the numbers must still end below
    // kCurrentAdmissions.
    for (const qint64 count : {5LL, 33333LL, 33334LL, 125000LL, 1000000LL, 2499999LL}) {
        const auto numbers = pastAdmissionNumbers(count);
        EXPECT_GE(numbers.maxStep, 1) << count;
        EXPECT_GE(numbers.first, 0) << count;
        EXPECT_LT(numbers.first + count * numbers.maxStep, kCurrentAdmissions) << count;
    }
    // As many past admissions as kCurrentAdmissions itself cannot fit below it, and the call is
    // refused.
    EXPECT_THROW(pastAdmissionNumbers(kCurrentAdmissions), platform::AppError);
}

TEST(DemoFill, RefusesAFolderWithoutItsCipher) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("hospital"));
    hospitaldb::initDataFolder(folder);
    // Removing the settings file leaves the folder without its cipher key and seed.
    QFile::remove(hospitaldb::settingsFile(folder));
    auto c = db::Connection::openFolder(folder);
    EXPECT_THROW(hospitaldb::fillDemo(*c, hospitaldb::DemoSize::small()), platform::AppError);
    // The refusal must leave nothing written: the password table stays empty.
    EXPECT_EQ(
        c->open(QStringLiteral("SELECT count(*) FROM PASSWORD.tbpasswordmain")).value(0, 0).toInt(),
        0);
    // The refusal must not leave a transaction open on the connection.
    EXPECT_FALSE(c->inTransaction());
}

} // namespace

namespace {

// The demo's dated rows that the README's walks and the windows rely on, made at any hour: each
// on the day it is meant for (0 today, 1 yesterday, ...) and none after the moment it was made.
struct DatedRows {
    const char* what;
    int daysAgo;
    // Every non-null cell these queries return is checked; rows with no moment at all count for
    // nothing.
    const char* sql; // the moments, one or more columns; NULL cells are left out
};

const DatedRows kDatedRows[] = {
    {"today's visits", 0,
     "SELECT AdmDate FROM Patient_Data.tbOutPatient WHERE IDNum IN ('61199A', '61203B', '61205A', "
     "'61208B', '61216A', '61219B', '59001B')"},
    {"yesterday's visits", 1,
     "SELECT AdmDate FROM Patient_Data.tbOutPatient WHERE IDNum IN ('61213B', '59002B')"},
    {"visits of three days ago", 3,
     "SELECT AdmDate FROM Patient_Data.tbOutPatient WHERE IDNum IN ('59003B', '59101B')"},
    {"the walk's out-patient request", 0,
     "SELECT RequestDate FROM Station.tbnursecommunicationfile WHERE IdNum = '61199A'"},
    {"today's assessments, paid or not", 0,
     "SELECT TransDate, PaidDate FROM Billing.tbCashCommunication WHERE Refnum BETWEEN 'PH15231' "
     "AND 'PH15236'"},
    {"yesterday's assessments", 1,
     "SELECT TransDate, PaidDate FROM Billing.tbCashCommunication WHERE Refnum IN ('PH15237', "
     "'PH15238')"},
    {"the assessment of two days ago", 2,
     "SELECT TransDate FROM Billing.tbCashCommunication WHERE Refnum = 'PH15239'"},
    {"the paid in-patient's orders", 0,
     "SELECT TransDate FROM Inventory.tbInvPrescription UNION ALL SELECT TransDate FROM "
     "Inventory.tbInvPrescriptionOrders"},
    {"yesterday's cash sale", 1,
     "SELECT TransDate, ReportDate FROM Inventory.tbPharmaCashStockCard WHERE CISlip = "
     "'PH00003302'"},
    {"the day's cash sales", 0,
     "SELECT TransDate, ReportDate FROM Inventory.tbPharmaCashStockCard WHERE CISlip > "
     "'PH00003302'"},
    {"the discharge of today", 0,
     "SELECT DischargeDate FROM Patient_Data.tbPatient WHERE IDNum = '2597001'"},
    {"the discharge of yesterday", 1,
     "SELECT DischargeDate FROM Patient_Data.tbPatient WHERE IDNum = '2597002'"},
    {"today's charges of the walks' admission", 0,
     "SELECT max(TransDate) FROM Inventory.tbInvStockCard WHERE IdNum = '2500004'"},
    {"today's charges of today's visits", 0,
     "SELECT max(TransDate) FROM Inventory.tbInvStockCard WHERE IdNum IN ('61203B', '61205A', "
     "'61208B', '61216A') GROUP BY IdNum"},
    {"the late charges of yesterday's visit", 1,
     "SELECT TransDate FROM Inventory.tbInvStockCard WHERE IdNum = '61213B'"},
    {"the discharge notices and clearances of admitted patients", 0,
     "SELECT n.NoticeDate, n.OrderedDate, k.ClearDate FROM Station.tbDischargeNotice n JOIN "
     "Patient_Data.tbPatient p ON p.IDNum = n.IDNum LEFT JOIN Billing.tbClearance k ON k.IDNum "
     "= n.IDNum WHERE p.DischargeDate IS NULL"},
    {"the unit doses issued and stopped today", 0,
     "SELECT max(DateIssued) FROM Station.tbNurseUnitDose UNION ALL SELECT DiscontinuedDate FROM "
     "Station.tbNurseUnitDose WHERE DiscontinuedDate IS NOT NULL"},
    {"OM1", 4, "SELECT Transdate FROM Inventory.tbinvOutSideMedsStockCard WHERE Refnum = 'OM1'"},
    {"OM4", 1, "SELECT Transdate FROM Inventory.tbinvOutSideMedsStockCard WHERE Refnum = 'OM4'"},
};

// Every moment the demo writes, none of which may lie after the moment it is made.
const char* const kMoments[] = {
    "SELECT AdmDate, BillingDate, DischargeDate FROM Patient_Data.tbPatient",
    "SELECT AdmDate FROM Patient_Data.tbOutPatient",
    "SELECT RequestDate, IssuedDate FROM Station.tbnursecommunicationfile",
    "SELECT TransDate FROM Inventory.tbInvStockCard",
    "SELECT TransDate, PaidDate FROM Billing.tbCashCommunication",
    "SELECT TransDate, ReportDate FROM Inventory.tbPharmaCashStockCard",
    "SELECT NoticeDate, OrderedDate FROM Station.tbDischargeNotice",
    "SELECT ClearDate FROM Billing.tbClearance",
    "SELECT Transdate FROM Inventory.tbinvOutSideMedsStockCard",
    "SELECT StartDate, DateIssued, DiscontinuedDate FROM Station.tbNurseUnitDose",
    "SELECT DocumentDate FROM Billing.tbPARSDocument",
};

TEST(DemoClock, RowsStayOnTheirDayWhateverTheHourTheDemoIsMade) {
    hospitaldb::registerStandIns();
    // Hours just after midnight and just before the next one show whether rows dated today, or
    // some days back, slip into a neighbouring day or into the future.
    for (const QTime& hour : {QTime(0, 5), QTime(2, 0), QTime(12, 0), QTime(23, 55)}) {
        const QDateTime madeAt(kMadeAt.date(), hour);
        const QString now = madeAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("hospital"));
        hospitaldb::initDataFolder(folder);
        auto c = db::Connection::openFolder(folder);
        platform::clock::setFixed(madeAt);
        // Each hour gets a fresh folder filled under its own fixed clock, reset straight after the
        // fill.
        hospitaldb::fillDemo(*c, hospitaldb::DemoSize());
        platform::clock::reset();

        for (const DatedRows& rows : kDatedRows) {
            // The expected day is ISO yyyy-MM-dd, compared with each moment's first ten
            // characters.
            const QString day = madeAt.date().addDays(-rows.daysAgo).toString(Qt::ISODate);
            const db::Recordset rs = c->open(QString::fromLatin1(rows.sql));
            int moments = 0;
            for (const auto& row : rs.rows())
                for (const QVariant& cell : row) {
                    if (cell.isNull())
                        continue;
                    ++moments;
                    const QString moment = cell.toString();
                    EXPECT_EQ(moment.left(10).toStdString(), day.toStdString())
                        << rows.what << " made at " << now.toStdString();
                    // Moments are compared with now as text. This gives time order only while both
                    // use the year-first form that now is written in.
                    EXPECT_LE(moment.toStdString(), now.toStdString())
                        << rows.what << " made at " << now.toStdString();
                }
            // Each row set must yield at least one moment, so a query matching nothing cannot pass
            // silently.
            EXPECT_GT(moments, 0) << rows.what;
        }
        // Beyond the dated rows, no moment in any of the listed columns may lie after the moment
        // the demo was made.
        for (const char* sql : kMoments) {
            const db::Recordset rs = c->open(QString::fromLatin1(sql));
            for (const auto& row : rs.rows())
                for (const QVariant& cell : row) {
                    if (!cell.isNull()) {
                        EXPECT_LE(cell.toString().toStdString(), now.toStdString())
                            << sql << " made at " << now.toStdString();
                    }
                }
        }

        // The cash sales follow one another: the last number is the newest sale.
        const db::Recordset sales = c->open(
            QStringLiteral("SELECT CISlip, min(TransDate), max(TransDate) FROM "
                           "Inventory.tbPharmaCashStockCard GROUP BY CISlip ORDER BY CISlip"));
        // With slips in number order, each sale's last moment must come strictly before the next
        // slip's first moment.
        for (int i = 1; i < sales.recordCount(); ++i)
            EXPECT_LT(sales.value(i - 1, 2).toString().toStdString(),
                      sales.value(i, 1).toString().toStdString())
                << sales.value(i, 0).toString().toStdString() << " made at " << now.toStdString();
    }
}

} // namespace
