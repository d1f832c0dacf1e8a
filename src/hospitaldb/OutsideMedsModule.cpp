#include "hospitaldb/OutsideMedsModule.h"

namespace hospitaldb {
namespace {

// One row per recorded outside-medicine line, under the "OM" number of its save. Quantity keeps
// the text the pharmacist typed. Status stays NULL until the ward administers the item; a
// transaction with an administered item can no longer be cancelled.
const char* const kOutsideMedsSchema = R"sql(
CREATE TABLE IF NOT EXISTS Inventory.tbinvOutSideMedsStockCard (
    OutsideMedsID INTEGER PRIMARY KEY,
    SummaryCode TEXT,                             -- 'PH'
    Hospnum TEXT,
    Idnum TEXT,                                   -- admission number
    Itemid TEXT COLLATE NOCASE,
    Transdate TEXT,                               -- server clock at the save, ISO
    Revenueid TEXT,                               -- 'PH'
    Refnum TEXT,                                  -- "OM" number
    Quantity TEXT,
    UserID TEXT,
    DosageID TEXT,
    LocationID TEXT,                              -- '20'
    RoomID TEXT,
    Shift TEXT,
    HostName TEXT,                                -- workstation that saved
    Status TEXT                                   -- set once administered
);
CREATE INDEX IF NOT EXISTS Inventory.ixOutsideMedsIdnum ON tbinvOutSideMedsStockCard(Idnum);
CREATE INDEX IF NOT EXISTS Inventory.ixOutsideMedsRefnum ON tbinvOutSideMedsStockCard(Refnum);

-- The last "OM" number used (one row, written by the first save; NULL or none counts as 0).
CREATE TABLE IF NOT EXISTS Inventory.tbInvOutsideMedsChargeSlip (
    ChargeslipNumber INTEGER
);
CREATE UNIQUE INDEX IF NOT EXISTS Inventory.ixOutsideMedsChargeSlipOneRow
    ON tbInvOutsideMedsChargeSlip((1));
)sql";

} // namespace

Module outsideMedsModule() {
    Module module;
    module.name = QStringLiteral("outside medicines");
    module.schema = {QString::fromUtf8(kOutsideMedsSchema)};
    return module;
}

} // namespace hospitaldb
