#include "support/MoneySweep.h"

#include "hospitaldb/Schema.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

namespace support {

void expectWholeCentavos(db::Connection& connection) {
    for (const auto& [table, column] : hospitaldb::schema::moneyColumns()) {
        // A hundredth of a centavo apart from the whole centavo is a fraction, whatever the
        // binary form of the stored value.
        const int off = connection
                            .open(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT NULL AND "
                                                 "abs(%2 * 100 - round(%2 * 100)) > 0.0001")
                                      .arg(table, column))
                            .value(0, 0)
                            .toInt();
        EXPECT_EQ(off, 0) << table.toStdString() << "." << column.toStdString() << ": " << off
                          << " values with a fraction of a centavo";
    }
}

} // namespace support
