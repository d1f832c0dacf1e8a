#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "support/TestDataFolder.h"

#include <gtest/gtest.h>

namespace {

QString newNumber(db::Connection& c) {
    return c.call(QStringLiteral("Patient_Data..sp_aopd_GetNewOPDID"))
        .text(QStringLiteral("IdNum"));
}

qlonglong lastNumber(support::TestDataFolder& folder) {
    return folder.query(QStringLiteral("SELECT LastNumber FROM Patient_Data.tbOPDNumber"))
        .field(0)
        .toLongLong();
}

// Each call takes the next number and stores it back; the first call of a hospital without the
// counter row starts it.
TEST(OutPatientNumber, EachCallTakesTheNextNumber) {
    support::TestDataFolder folder(support::TestDataFolder::Content::Schema);
    db::Connection& c = folder.connection();
    EXPECT_EQ(newNumber(c), "1");
    EXPECT_EQ(newNumber(c), "2");
    EXPECT_EQ(lastNumber(folder), 2);
    EXPECT_EQ(folder.query(QStringLiteral("SELECT count(*) FROM Patient_Data.tbOPDNumber"))
                  .field(0)
                  .toInt(),
              1);

    folder.exec(QStringLiteral("UPDATE Patient_Data.tbOPDNumber SET LastNumber = 511"));
    EXPECT_EQ(newNumber(c), "512");
}

// Inside a save's transaction the number belongs to that save: a save rolled back leaves it to
// the next one, and a committed one keeps it from every other workstation.
TEST(OutPatientNumber, TakenInTheCallersTransaction) {
    support::TestDataFolder folder;
    db::Connection& c = folder.connection();
    const qlonglong before = lastNumber(folder);
    {
        db::Transaction save(c);
        EXPECT_EQ(newNumber(c), QString::number(before + 1));
        save.rollback();
    }
    EXPECT_EQ(lastNumber(folder), before);
    {
        db::Transaction save(c);
        EXPECT_EQ(newNumber(c), QString::number(before + 1));
        save.commit();
    }
    auto other = folder.connect();
    EXPECT_EQ(newNumber(*other), QString::number(before + 2));
}

} // namespace
