/*
 * Gives the lookups module its schema: SQL that creates, when absent, the small master tables and
 * the purchasing records they are read with, each master table carrying a Status column. Text
 * columns that are searched by name, item or lot use COLLATE NOCASE, so a typed value matches
 * whatever its letter case. The lookups are read from these tables directly, with no procedures
 * behind them.
 */
#include "hospitaldb/LookupsModule.h"

namespace hospitaldb {
namespace {

// Status 'I' marks a row no longer offered; NULL or anything else is in use.
const char* const kLookupsSchema = R"sql(
-- Payment terms of the suppliers (tbInvSupplier.TermsID).
CREATE TABLE IF NOT EXISTS Inventory.tbInvTerms (
    TermsID INTEGER PRIMARY KEY,
    Terms TEXT COLLATE NOCASE,                    -- "30 DAYS"
    NoDays INTEGER,
    Status TEXT                                   -- 'I' inactive
);
CREATE INDEX IF NOT EXISTS Inventory.ixTermsName ON tbInvTerms(Terms);

CREATE TABLE IF NOT EXISTS Inventory.tbinvUnitOfMeasure (
    UnitOfMeasureID INTEGER PRIMARY KEY,
    UnitOfMeasure TEXT COLLATE NOCASE,            -- "TABLET"
    Status TEXT
);

CREATE TABLE IF NOT EXISTS Inventory.tbinvGroupType (
    GroupCode INTEGER PRIMARY KEY,
    GroupDescription TEXT COLLATE NOCASE,
    Status TEXT
);

-- Discount and membership cards a buyer may show at the cash counter.
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaCardType (
    CardTypeID INTEGER PRIMARY KEY,
    CardTypeName TEXT COLLATE NOCASE,
    Status TEXT
);

-- Requisition and issue vouchers of the stock locations; Purpose is the justification typed.
CREATE TABLE IF NOT EXISTS Inventory.tbInvRivHeader (
    RivNum TEXT PRIMARY KEY,
    RivDate TEXT,
    LocationID TEXT,
    RequestedBy TEXT,
    Purpose TEXT COLLATE NOCASE
);

-- Lines of the receiving reports: the lot numbers delivered.
CREATE TABLE IF NOT EXISTS Inventory.tbinvrrdetails (
    RRDetailID INTEGER PRIMARY KEY,
    RRNum TEXT,
    ItemID TEXT COLLATE NOCASE,                   -- Inventory.tbInvMaster
    LotNumber TEXT COLLATE NOCASE,
    ExpiryDate TEXT,
    Quantity REAL NOT NULL DEFAULT 0,
    UnitCost REAL NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS Inventory.ixRRDetailsLot ON tbinvrrdetails(LotNumber);

-- Stock adjustments of the locations, with the reason given.
CREATE TABLE IF NOT EXISTS Inventory.tbInvAdjustment (
    AdjustmentID INTEGER PRIMARY KEY,
    AdjustmentDate TEXT,
    ItemID TEXT COLLATE NOCASE,
    LocationID TEXT,
    Quantity REAL NOT NULL DEFAULT 0,
    UserID TEXT,
    Purpose TEXT COLLATE NOCASE
);
)sql";

} // namespace

// Sets only a name and a schema, and leaves registerStandIns and serverFunctions unset, so
// registerStandIns passes this module by.
Module lookupsModule() {
    Module module;
    module.name = QStringLiteral("lookups");
    // The whole schema is one SQL string. Its CREATE ... IF NOT EXISTS statements let it run again
    // on a folder that already holds these tables and indexes, and leave their rows untouched.
    module.schema = {QString::fromUtf8(kLookupsSchema)};
    return module;
}

} // namespace hospitaldb
