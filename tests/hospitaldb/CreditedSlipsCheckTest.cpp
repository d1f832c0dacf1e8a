// The check finds a return or correction that stands on no charge slip, on either engine.

#include "hospitaladmin/HospitalCheck.h"
#include "platform/db/Connection.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

namespace {

using hospitaldb::CheckFinding;

// What the check finds of returns and corrections on no slip: empty when it finds them sound.
QString creditsOnNoSlip(db::Connection& owner) {
    QStringList found;
    for (const CheckFinding& f : hospitaldb::checkHospital(owner).findings)
        if (f.text.contains(QLatin1String("slip a charge stands on")))
            found << QStringLiteral("%1 %2").arg(int(f.kind)).arg(f.text);
    EXPECT_EQ(found.size(), 1) << found.join('\n').toStdString();
    return found.value(0).startsWith(QString::number(int(CheckFinding::Kind::Sound)))
               ? QString()
               : found.value(0);
}

TEST(CreditedSlipsCheck, AReturnOnNoSlipAChargeStandsOnIsFound) {
    support::TestDataFolder hospital;
    db::Connection& owner = hospital.connection();
    const QString slip =
        owner
            .open("SELECT min(RefNum) FROM Inventory.tbInvStockCard WHERE TransactionKind IS NULL "
                  "AND coalesce(CreditMemoNum, '') = '' AND length(RefNum) = 8")
            .value(0, 0)
            .toString();
    ASSERT_FALSE(slip.isEmpty());
    const QString credit = QStringLiteral(
        "INSERT INTO Inventory.tbInvStockCard (IdNum, ItemID, RefNum, CreditMemoNum, "
        "TransactionKind, CreditFlag, Quantity) VALUES ('2500001', '10001', ?, ?, ?, ?, 5)");
    // On a slip a charge stands on: sound.
    owner.execute(credit, {slip, "CM990001", 2, "C"});
    EXPECT_EQ(creditsOnNoSlip(owner), QString());
    // On no slip; on a slip only returns stand on; a correction on a blank slip.
    owner.execute(credit, {QVariant(), "CM990002", 2, "C"});
    owner.execute(credit, {"77770001", "CM990003", QVariant(), "C"});
    owner.execute(credit, {"77770001", "CM990004", QVariant(), "C"});
    owner.execute(credit, {" ", "AS990005", 3, QVariant()});
    const QString faults = creditsOnNoSlip(owner);
    EXPECT_TRUE(faults.contains("4 returns or corrections stand on no slip a charge stands on"))
        << faults.toStdString();
    for (const char* named : {"under CM990002 on no slip", "under CM990003 on 77770001",
                              "under CM990004 on 77770001", "under AS990005 on no slip"})
        EXPECT_TRUE(faults.contains(QLatin1String(named))) << named << "\n" << faults.toStdString();
    EXPECT_FALSE(faults.contains("CM990001")) << faults.toStdString();
}

} // namespace
