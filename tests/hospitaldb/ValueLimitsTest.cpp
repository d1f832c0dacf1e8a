// The limits of a line's numbers, at their edges: what a window takes where a number is typed, and
// what the server takes from a workstation's own log-in, a cent, a unit or one past each bound,
// either sign. A row another system left outside them moves on with what changes it.

#include "WorkstationAttacker.h"

#include "core/LineLimits.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

namespace {

using platform::Money;

Money pesos(const char* text) {
    return Money::parse(QString::fromLatin1(text)).value();
}

// The windows: a typed price, a price typed for a line of a quantity, a quantity typed for a
// line of a price.
TEST(ValueLimits, AWindowTakesAmountsAndQuantitiesUpToTheBoundsAndNoFurther) {
    const struct {
        const char* price;
        bool taken;
    } prices[] = {
        {"9999999999.99", true},   {"-9999999999.99", true}, {"9,999,999,999.99", true},
        {"10000000000.00", false}, {"-10000000000", false},  {"9999999999.995", false},
        {"1e10", false},
    };
    for (const auto& k : prices)
        EXPECT_EQ(limits::AmountRefusal(QString::fromLatin1(k.price)).isEmpty(), k.taken)
            << k.price;

    const struct {
        const char* price;
        double quantity;
        bool taken;
    } lines[] = {
        {"4999999999.99", 2, true},  {"5000000000.00", 2, false},
        {"-4999999999.99", 2, true}, {"5000000000.00", -2, false},
        {"0.01", 32767, true},       {"305185.10", 32767, false}, // 10,000,000,171.70
        {"305185.09", 32767, true},                               // 9,999,999,844.03
    };
    for (const auto& k : lines) {
        SCOPED_TRACE(testing::Message() << k.price << " x " << k.quantity);
        EXPECT_EQ(limits::PriceRefusal(QString::fromLatin1(k.price), k.quantity).isEmpty(),
                  k.taken);
        EXPECT_EQ(limits::QuantityRefusal(k.quantity, pesos(k.price)).isEmpty(), k.taken);
    }

    const struct {
        double quantity;
        bool taken;
    } quantities[] = {
        {32767, true}, {-32767, true}, {32768, false}, {-32768, false}, {32767.5, false}};
    for (const auto& k : quantities)
        EXPECT_EQ(limits::QuantityRefusal(k.quantity, Money()).isEmpty(), k.taken) << k.quantity;
}

class ServerValueLimits : public ::testing::Test {
protected:
    void SetUp() override {
        if (support::testEngine() != db::Engine::PostgreSQL)
            GTEST_SKIP() << "the server's rules on a workstation's rows";
        hospital = std::make_unique<support::TestDataFolder>();
        workstation = hospital->connect();
        item = hospital->query("SELECT min(ItemID) FROM Inventory.tbinvent WHERE LocationID = '20'")
                   .value(0, 0)
                   .toString();
    }

    std::unique_ptr<support::TestDataFolder> hospital;
    std::shared_ptr<db::Connection> workstation;
    QString item;
};

// Each kind of number a workstation writes, a row added or a row changed: taken at its bound,
// refused one past it (SQLSTATE 22003, naming the column), either sign. A line's number below 0
// is refused by its kind's signs besides (a charge's quantity, issued quantity and cost): one
// past the lower bound is refused as past the bound first.
TEST_F(ServerValueLimits, AWorkstationWritesNumbersUpToTheBoundsAndNoFurther) {
    // A line, under a slip its posting took.
    const QString addLine = QStringLiteral(
        "INSERT INTO Inventory.tbInvStockCard (ItemID, RefNum, %1) VALUES ('10001', ?, ?)");
    const QString changeStock =
        QStringLiteral("UPDATE Inventory.tbinvent SET %1 = ? WHERE ItemID = '%2' AND "
                       "LocationID = '20'")
            .arg(QStringLiteral("%1"), item);
    const QString changeOptions = QStringLiteral("UPDATE Inventory.tbPharmaOptions SET %1 = ?");
    const struct {
        QString statement;
        const char* column;
        QVariantList taken;
        QVariantList refused;
    } cases[] = {
        {addLine, "Quantity", {32767, 0.5}, {32768, -32768, 32767.01}},
        {addLine, "QtyIssued", {32767, 0.5}, {32768, -32768, 32767.01}},
        // A cost rate is held to the largest amount (REAL on the server: no type bounds it).
        {addLine,
         "UnitCost",
         {9999999999.99},
         {10000000000.0, -10000000000.0, 99999999999.99, 999999999999.0}},
        {changeStock, "StockOnHand", {999999999999999.0, -999999999999999.0}, {1e15, -1e15}},
        {changeOptions, "SeniorCitizenDiscount", {32767, -32768}, {32768, -32769}},
        {changeOptions, "CommunicationTimer", {32767, -32768}, {32768, -32769}},
    };
    for (const auto& k : cases) {
        const QString sql = k.statement.arg(QLatin1String(k.column));
        SCOPED_TRACE(sql.toStdString());
        // The statement's values, in the posting under way: a line's slip first.
        const auto values = [&](const QVariant& value) {
            QVariantList all;
            if (k.statement == addLine)
                all << workstation->open("SELECT Pharma_TakeNumber('DispensingChargeSlip', '')")
                           .value(0, 0);
            return all << value;
        };
        for (const QVariant& value : k.taken) {
            db::Transaction posting(*workstation);
            EXPECT_EQ(workstation->execute(sql, values(value)), 1)
                << value.toString().toStdString();
            posting.commit();
        }
        for (const QVariant& value : k.refused) {
            SCOPED_TRACE(value.toString().toStdString());
            const db::Transaction posting(*workstation);
            attacker::expectRefused(*workstation, sql, values(value), QStringLiteral("22003"),
                                    QLatin1String(k.column));
        }
    }
}

// A number another system left outside the bounds: a change is judged on what it changes, so a
// change of another column of the row is taken, and so is one that moves the number on, outside
// still or back within; a number within them is not moved outside.
TEST_F(ServerValueLimits, ARowAlreadyOutsideTheBoundsMovesOnWithWhatChangesIt) {
    hospital->exec("UPDATE Inventory.tbinvent SET StockOnHand = 2e15 WHERE ItemID = ? AND "
                   "LocationID = '20'",
                   {item});
    hospital->exec("UPDATE Inventory.tbPharmaOptions SET SeniorCitizenDiscount = 40000, "
                   "CommunicationTimer = -40000");
    const QString stock = QStringLiteral(
        "UPDATE Inventory.tbinvent SET StockOnHand = %1 WHERE ItemID = ? AND LocationID = '20'");
    EXPECT_EQ(workstation->execute(stock.arg("StockOnHand - 5"), {item}), 1);
    EXPECT_EQ(hospital->stockOnHand(item), 2e15 - 5);
    EXPECT_EQ(workstation->execute(stock.arg("StockOnHand"), {item}), 1);
    EXPECT_EQ(workstation->execute(stock.arg("-3e15"), {item}), 1);
    EXPECT_EQ(workstation->execute(stock.arg("120"), {item}), 1);
    attacker::expectRefused(*workstation, stock.arg("2e15"), {item}, QStringLiteral("22003"),
                            QStringLiteral("StockOnHand"));

    // Both options outside: one changes alone, within its bounds or on to another number
    // outside them, while the other stays as it was.
    const QString options = QStringLiteral("UPDATE Inventory.tbPharmaOptions SET %1");
    EXPECT_EQ(workstation->execute(options.arg("CommunicationTimer = 5")), 1);
    EXPECT_EQ(workstation->execute(options.arg("SeniorCitizenDiscount = 50000")), 1);
    attacker::expectRefused(*workstation, options.arg("CommunicationTimer = -50000"), {},
                            QStringLiteral("22003"), QStringLiteral("CommunicationTimer"));
    const db::Recordset now = hospital->query(
        "SELECT SeniorCitizenDiscount, CommunicationTimer FROM Inventory.tbPharmaOptions");
    EXPECT_EQ(now.value(0, 0).toLongLong(), 50000);
    EXPECT_EQ(now.value(0, 1).toLongLong(), 5);
}

} // namespace
