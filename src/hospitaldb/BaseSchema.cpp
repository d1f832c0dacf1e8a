/*
 * Holds the base module's tables as six SQL scripts, one per schema prefix, and returns them as a
 * list from schema(); BaseModule.cpp puts that list into the base module. Each script is a run of
 * CREATE TABLE IF NOT EXISTS and CREATE INDEX IF NOT EXISTS statements, so running it on a
 * database that already has those objects leaves them as they are. An edited column therefore
 * never reaches a table that already exists. The links between tables named in column comments are
 * notes only: no statement declares a FOREIGN KEY, so nothing checks them when rows are written.
 */
#include "hospitaldb/BaseModule.h"

// The tables the pharmacy works on, with the server's table and column names. Dates are ISO text
// ("yyyy-MM-dd hh:mm:ss"), money REAL, flags INTEGER 0/1 unless a column says otherwise. Columns
// are matched without regard to case, as on the server.

namespace hospitaldb::base {
namespace {

// Each index puts its schema on the index name and leaves the table bare, which is SQLite's form,
// so the index lands in the same database as its table; each index follows the table it indexes,
// and moving it above that table would fail. The key (ItemID, LocationID) gives an item at most
// one stock row per location, and under NOCASE 'ab1' and 'AB1' count as the same item. The partial
// index on CreditMemoNum holds only memo lines, and a lookup by CreditMemoNum = ? implies NOT
// NULL, so it can use that index. ISO TransDate text sorts in time order, so a range on it is one
// slice of ixStockCardItemDate.
const char* const kInventory = R"sql(
CREATE TABLE IF NOT EXISTS Inventory.tbForGeneric (
    GenericID INTEGER PRIMARY KEY,
    GenericName TEXT NOT NULL COLLATE NOCASE,
    Status TEXT NOT NULL DEFAULT '0'              -- '0' in use
);
CREATE TABLE IF NOT EXISTS Inventory.tbinvclassification (
    ItemClassificationID TEXT PRIMARY KEY COLLATE NOCASE,
    ItemClassificationName TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS Inventory.tbInvLocation (
    LocationID TEXT PRIMARY KEY,
    Location TEXT NOT NULL,
    PDEAReport INTEGER NOT NULL DEFAULT 0         -- listed for the regulated-drug report
);
CREATE TABLE IF NOT EXISTS Inventory.tbInvMaster (
    ItemID TEXT PRIMARY KEY COLLATE NOCASE,
    ItemName TEXT NOT NULL COLLATE NOCASE,
    ItemDesc TEXT,
    GenericID INTEGER,                            -- Inventory.tbForGeneric
    ItemClassificationID TEXT,                    -- Inventory.tbinvclassification
    UnitOfMeasure TEXT,
    Barcode TEXT,                                 -- NULL or '' when the item has none
    ItemStatus TEXT NOT NULL DEFAULT '0',         -- '0' active, '1' inactive
    IsSeniorDiscounted INTEGER NOT NULL DEFAULT 1,
    Discounted INTEGER NOT NULL DEFAULT 1,        -- takes the cash discounts
    PDEA INTEGER NOT NULL DEFAULT 0,              -- regulated: the doctor needs an S2 number
    LabelPerUnit INTEGER NOT NULL DEFAULT 0,      -- one item label per unit instead of per line
    ItemType TEXT NOT NULL DEFAULT 'D',           -- 'D' drug, 'S' supply
    SupplierID TEXT,                              -- Inventory.tbInvSupplier
    Route TEXT                                    -- 'O' oral, 'I' injectable, NULL none
);
CREATE INDEX IF NOT EXISTS Inventory.ixInvMasterBarcode ON tbInvMaster(Barcode);
CREATE INDEX IF NOT EXISTS Inventory.ixInvMasterGeneric ON tbInvMaster(GenericID);
CREATE INDEX IF NOT EXISTS Inventory.ixInvMasterName ON tbInvMaster(ItemName);

-- Stock and prices of an item at one location ("20" the pharmacy).
CREATE TABLE IF NOT EXISTS Inventory.tbinvent (
    ItemID TEXT NOT NULL COLLATE NOCASE,
    LocationID TEXT NOT NULL,
    StockOnHand REAL NOT NULL DEFAULT 0,
    CriticalLevel REAL NOT NULL DEFAULT 0,        -- at or below: critical stock
    ReorderQuantity REAL NOT NULL DEFAULT 0,
    SellingPriceIn MONEY NOT NULL DEFAULT 0,      -- in-patient unit price
    SellingPriceOut MONEY NOT NULL DEFAULT 0,     -- out-patient unit price
    UnitCost REAL NOT NULL DEFAULT 0,
    ItemStatus TEXT NOT NULL DEFAULT '0',         -- '0' carried at this location
    PRIMARY KEY (ItemID, LocationID)
);
CREATE INDEX IF NOT EXISTS Inventory.ixInventLocation ON tbinvent(LocationID, ItemID);

-- One row per posted, returned or adjusted line.
CREATE TABLE IF NOT EXISTS Inventory.tbInvStockCard (
    StockCardID INTEGER PRIMARY KEY,
    HospNum TEXT,
    IdNum TEXT,                                   -- admission number, OPD number or 'CASH'
    ItemID TEXT COLLATE NOCASE,
    TransDate TEXT,
    RefNum TEXT,                                  -- charge slip (returns: the slip returned from)
    Quantity REAL NOT NULL DEFAULT 0,
    QtyIssued REAL NOT NULL DEFAULT 0,            -- returns and corrections: quantity on the charge
    Amount MONEY NOT NULL DEFAULT 0,              -- charged: net of Discount
    UnitCost REAL,
    UserID TEXT,                                  -- employee who posted
    DosageID TEXT,
    DoctorID TEXT,                                -- employee lines: account of the employee
    LocationID TEXT,
    RevenueID TEXT,
    RoomID TEXT,                                  -- 'OPD' for out-patient lines
    Shift INTEGER,
    SummaryCode TEXT,                             -- 'PH' charge, 'PC' return
    LineCode TEXT,
    TransMark TEXT,                               -- 'UD' unit dose
    CreditFlag TEXT,                              -- 'C' credit memo
    Remarks TEXT,
    RequestNum TEXT,                              -- Station.tbnursecommunicationfile
    PatientType TEXT,                             -- 'O' out-patient, NULL in-patient
    RequestSource INTEGER,                        -- 1 station request, 2 unit dose
    TransactionKind INTEGER,                      -- 2 return, 3 correction
    CreditMemoNum TEXT,                           -- credit memo or adjustment slip
    RequestItemID TEXT,                           -- the item the station asked for
    Discount MONEY,                               -- the discount given on the line
    Lotnumber TEXT,
    RxNumber TEXT,
    s2number TEXT,
    VerifyID TEXT,                                -- supervisor who allowed a late entry
    HostID TEXT,                                  -- workstation that posted
    AccountNum TEXT,
    CashIDnum TEXT,
    ReportDate TEXT
);
CREATE INDEX IF NOT EXISTS Inventory.ixStockCardRefNum ON tbInvStockCard(RefNum, ItemID);
CREATE INDEX IF NOT EXISTS Inventory.ixStockCardPatient ON tbInvStockCard(IdNum, ItemID);
CREATE INDEX IF NOT EXISTS Inventory.ixStockCardCreditMemo ON tbInvStockCard(CreditMemoNum)
    WHERE CreditMemoNum IS NOT NULL;
CREATE INDEX IF NOT EXISTS Inventory.ixStockCardSummary ON tbInvStockCard(SummaryCode, TransDate);
-- The reports' reads: one item's lines over a range, one dispenser's lines over a range.
CREATE INDEX IF NOT EXISTS Inventory.ixStockCardItemDate ON tbInvStockCard(ItemID, TransDate);
CREATE INDEX IF NOT EXISTS Inventory.ixStockCardUserDate ON tbInvStockCard(UserID, TransDate);

CREATE TABLE IF NOT EXISTS Inventory.tbPharmaSwitch (
    IDKey TEXT PRIMARY KEY,
    KeyValue TEXT,                                -- '1' on, '0' off
    Description TEXT
);
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaOptions (
    CommunicationTimer INTEGER NOT NULL DEFAULT 1,    -- minutes
    SeniorCitizenDiscount INTEGER NOT NULL DEFAULT 20 -- percent
);
-- One row, which every reader reads: no second row can be added.
CREATE UNIQUE INDEX IF NOT EXISTS Inventory.ixPharmaOptionsOneRow ON tbPharmaOptions((1));
-- Start hours and minutes of the three shifts.
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaShift (
    FirstHr INTEGER NOT NULL, FirstMin INTEGER NOT NULL DEFAULT 0,
    SecondHr INTEGER NOT NULL, SecondMin INTEGER NOT NULL DEFAULT 0,
    ThirdHr INTEGER NOT NULL, ThirdMin INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaDiscounts (
    DiscountID INTEGER PRIMARY KEY,
    Discount REAL,                                -- percent
    TypeA INTEGER NOT NULL DEFAULT 0,
    TypeB INTEGER NOT NULL DEFAULT 0,
    Description TEXT
);
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaMaxCharges (
    MaxCharges MONEY
);
-- The document number series of the pharmacy: the next number of each, its prefix and width.
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaSeries (
    SeriesID TEXT PRIMARY KEY COLLATE NOCASE,     -- 'DispensingChargeSlip', 'CreditMemo', ...
    Prefix TEXT NOT NULL DEFAULT '',
    NextNumber INTEGER NOT NULL,
    Digits INTEGER NOT NULL DEFAULT 8
);

-- Print lines that the slip reports read, keyed by user key, patient and reference; LineID
-- keeps the order they were written in.
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaChargePrint (
    UserID TEXT, RefNum TEXT, Description TEXT, Quantity REAL, Amount MONEY, IdNum TEXT,
    ItemID TEXT, Dosage TEXT, LineID INTEGER PRIMARY KEY
);
CREATE INDEX IF NOT EXISTS Inventory.ixChargePrint ON tbPharmaChargePrint(UserID, RefNum);
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaCMPrint (
    UserID TEXT, RefNum TEXT, Description TEXT, Quantity REAL, Amount MONEY, ChargeSlip TEXT,
    QtyIssued INTEGER, IdNum TEXT, LineID INTEGER PRIMARY KEY
);
CREATE INDEX IF NOT EXISTS Inventory.ixCMPrint ON tbPharmaCMPrint(UserID, RefNum);
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaCashPrint (
    UserID TEXT, CISlip TEXT, IdNum TEXT, ItemID TEXT, Description TEXT, Quantity REAL,
    UnitPrice MONEY, Discount MONEY, Amount MONEY, LineID INTEGER PRIMARY KEY,
    PatientName TEXT, Doctor TEXT                 -- as the sale's window showed them
);
CREATE INDEX IF NOT EXISTS Inventory.ixCashPrintUser ON tbPharmaCashPrint(UserID);
-- Lines of a preview charge slip (nothing posted yet).
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaChargePreview (
    HospNum TEXT, IdNum TEXT, ItemID TEXT, TransDate TEXT, SummaryCode TEXT, RefNum TEXT,
    Quantity REAL, QtyIssued REAL, Amount MONEY, UserID TEXT, DosageID TEXT, DoctorID TEXT,
    LocationID TEXT, RevenueID TEXT, RoomID TEXT, Shift TEXT, Field17 TEXT, Field18 TEXT,
    Field19 TEXT, Field20 TEXT, AmountText TEXT, Field22 TEXT, Field23 TEXT, Field24 TEXT,
    Field25 TEXT, Field26 TEXT, HostID TEXT, LineID INTEGER PRIMARY KEY
);
CREATE INDEX IF NOT EXISTS Inventory.ixChargePreview ON tbPharmaChargePreview(RefNum, IdNum);

-- Cash sales: one row per sold line under its cash-invoice slip.
CREATE TABLE IF NOT EXISTS Inventory.tbPharmaCashStockCard (
    CashStockCardID INTEGER PRIMARY KEY,
    CISlip TEXT,
    ORNumber TEXT,
    AssessRefNum TEXT,
    HospNum TEXT, IdNum TEXT, CashIDnum TEXT, ItemID TEXT, TransDate TEXT,
    Quantity REAL NOT NULL DEFAULT 0, UnitPrice MONEY, Discount MONEY,
    Amount MONEY NOT NULL DEFAULT 0,
    UserID TEXT, DosageID TEXT, DoctorID TEXT, LocationID TEXT, Shift INTEGER, LineCode TEXT,
    PatientType TEXT, ReportDate TEXT, HostID TEXT
);
CREATE INDEX IF NOT EXISTS Inventory.ixCashStockCardSlip ON tbPharmaCashStockCard(CISlip);
CREATE INDEX IF NOT EXISTS Inventory.ixCashStockCardReportDate ON tbPharmaCashStockCard(ReportDate);

-- Orders transcribed for the pharmacy (cash patients pay them before dispensing).
CREATE TABLE IF NOT EXISTS Inventory.tbInvPrescription (
    RequestNum INTEGER PRIMARY KEY,
    IdNum TEXT, HospNum TEXT, ItemID TEXT, Quantity REAL, DosageID TEXT, DoctorID TEXT,
    StationID TEXT, RoomID TEXT, RevenueID TEXT DEFAULT 'PH', TransDate TEXT, UserID TEXT,
    isAssessed INTEGER NOT NULL DEFAULT 0,
    RecordStatus TEXT,                            -- NULL open, 'R' revoked, 'D' sold as cash
    Remarks TEXT
);
CREATE INDEX IF NOT EXISTS Inventory.ixPrescriptionPatient ON tbInvPrescription(IdNum);
CREATE TABLE IF NOT EXISTS Inventory.tbInvPrescriptionOrders (
    IdNum TEXT, Orders TEXT, TransDate TEXT, DoctorID TEXT
);
)sql";

// The admissions in tbPatient and the visits in tbOutPatient are separate tables, and nothing in
// them enforces the digit or letter forms of IDNum their comments give. The board's discharge
// query filters on DischargeDate IS NULL, which ixPatientDischarge can serve. tbOPDNumber uses the
// same one-row unique index on the constant (1) as tbPharmaOptions, so a second INSERT fails with
// a unique-constraint error instead of adding a rival counter. LastName and FirstName compare
// under NOCASE, so equality and range searches on names ignore case and can use ixMasterName.
const char* const kPatientData = R"sql(
-- The patient master: one row per hospital number.
CREATE TABLE IF NOT EXISTS Patient_Data.tbMaster (
    HospNum TEXT PRIMARY KEY,
    LastName TEXT COLLATE NOCASE, FirstName TEXT COLLATE NOCASE, MiddleName TEXT,
    Sex TEXT,                                     -- 'M' or 'F'
    BirthDate TEXT,
    CivilStatusID TEXT,                           -- 'S', 'M', 'W', 'X'
    HouseStreet TEXT, Barangay TEXT, Address TEXT, ZipCode TEXT, TelNo TEXT,
    MasterAccountCode TEXT,                       -- Build_File.tbCoCompany
    SeniorCitizenID TEXT,
    SCBookletNumber TEXT,
    EmployeeID TEXT                               -- set for employees of the hospital
);
CREATE INDEX IF NOT EXISTS Patient_Data.ixMasterName ON tbMaster(LastName, FirstName);

-- Admissions. IDNum is the admission number (digits only).
CREATE TABLE IF NOT EXISTS Patient_Data.tbPatient (
    IDNum TEXT PRIMARY KEY,
    HospNum TEXT NOT NULL,
    AdmDate TEXT,
    RoomID TEXT,                                  -- Build_File.tbCoRoom
    StationID TEXT,                               -- Build_File.tbCoStation
    DoctorID TEXT,                                -- attending doctor
    AccountNum TEXT,                              -- charge account (Build_File.tbCoCompany)
    Age TEXT,
    SeniorCitizen INTEGER NOT NULL DEFAULT 0,
    PharmaSeniorDiscounted INTEGER NOT NULL DEFAULT 0,
    BillingDate TEXT,                             -- NULL while no bill has been made
    LateCharges INTEGER NOT NULL DEFAULT 0,       -- charges allowed after the bill
    CashBasis INTEGER NOT NULL DEFAULT 0,         -- may not be charged on account
    PackageID TEXT,                               -- executive package
    RxMark INTEGER NOT NULL DEFAULT 0,            -- prescription mark on the request board
    DischargeDate TEXT,
    Diagnosis TEXT
);
CREATE INDEX IF NOT EXISTS Patient_Data.ixPatientHospNum ON tbPatient(HospNum);
-- The admissions still in the hospital (DischargeDate NULL), without reading the past ones.
CREATE INDEX IF NOT EXISTS Patient_Data.ixPatientDischarge ON tbPatient(DischargeDate);
CREATE TABLE IF NOT EXISTS Patient_Data.tbPatient2 (
    IdNum TEXT PRIMARY KEY,
    PatientsMed INTEGER
);

-- Out-patient visits. IDNum is the OPD number (ends in a letter).
CREATE TABLE IF NOT EXISTS Patient_Data.tbOutPatient (
    IDNum TEXT PRIMARY KEY,
    HospNum TEXT NOT NULL,
    AdmDate TEXT,                                 -- the visit
    StationID TEXT,
    DoctorID TEXT,
    AccountNum TEXT,
    Age TEXT,
    PatientType TEXT NOT NULL DEFAULT 'O',        -- 'O' out-patient, 'E' employee
    SeniorCitizen INTEGER NOT NULL DEFAULT 0,
    PharmaSeniorDiscounted INTEGER NOT NULL DEFAULT 0,
    BillingDate TEXT,
    LateCharges INTEGER NOT NULL DEFAULT 0,
    RxMark INTEGER NOT NULL DEFAULT 0,
    Complaint TEXT
);
CREATE INDEX IF NOT EXISTS Patient_Data.ixOutPatientHospNum ON tbOutPatient(HospNum);
-- The last OPD number given (one row).
CREATE TABLE IF NOT EXISTS Patient_Data.tbOPDNumber (
    LastNumber INTEGER NOT NULL,
    Suffix TEXT NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS Patient_Data.ixOPDNumberOneRow ON tbOPDNumber((1));

CREATE TABLE IF NOT EXISTS Patient_Data.tbHospitalInfo (
    Company TEXT,
    Address1 TEXT,
    Address2 TEXT,
    TelNo TEXT,
    SeniorDiscount REAL,                          -- percent
    CashEmployeeDiscount REAL,                    -- percent
    CashEmployeeDiscount2 REAL                    -- percent
);
)sql";

// RequestNum is an INTEGER PRIMARY KEY, so an insert that leaves it out gets the next rowid as its
// number. With the defaults, a request inserted with only IdNum becomes PatientType 'I', RevenueID
// 'PH' and RecordStatus 'P'. It is then pending for the pharmacy, and the board's check finds it
// through the first two columns of ixCommPending (RevenueID, RecordStatus), stopping at that one
// row. tbDischargeNotice is keyed by IDNum, so an admission has at most one notice, and a second
// insert for it fails. Unit-dose rows start as 'A', so ixUnitDoseStatus finds a new order among
// the active ones at once.
const char* const kStation = R"sql(
-- Drug requests of the nursing stations.
CREATE TABLE IF NOT EXISTS Station.tbnursecommunicationfile (
    RequestNum INTEGER PRIMARY KEY,
    IdNum TEXT NOT NULL,                          -- admission or OPD number
    HospNum TEXT,
    PatientType TEXT NOT NULL DEFAULT 'I',        -- 'I' in-patient, 'O' out-patient
    ItemID TEXT,                                  -- product code, or code of the generic
    IsGeneric INTEGER NOT NULL DEFAULT 0,
    Quantity REAL NOT NULL DEFAULT 0,
    DosageID TEXT,
    DoctorID TEXT,
    StationID TEXT,                               -- requesting station
    RevenueID TEXT NOT NULL DEFAULT 'PH',         -- department asked ('PH' the pharmacy)
    RecordStatus TEXT NOT NULL DEFAULT 'P',       -- 'P' pending, 'I' issued, 'R' revoked, 'X' assessed
    RequestDate TEXT,
    UserID TEXT,                                  -- requesting nurse
    Remarks TEXT,
    Amount MONEY,
    ReferenceNum TEXT,                            -- slip or assessment that served it
    IssuedDate TEXT,
    IssuedBy TEXT
);
CREATE INDEX IF NOT EXISTS Station.ixCommPending ON tbnursecommunicationfile(RevenueID, RecordStatus, PatientType, StationID);
CREATE INDEX IF NOT EXISTS Station.ixCommPatient ON tbnursecommunicationfile(IdNum, StationID);

CREATE TABLE IF NOT EXISTS Station.tbDischargeNotice (
    IDNum TEXT PRIMARY KEY,
    NoticeDate TEXT,
    OrderedDate TEXT,
    DischargeNurse TEXT,
    Remarks TEXT
);

-- Unit-dose orders: the drugs a patient receives each day until stopped.
CREATE TABLE IF NOT EXISTS Station.tbNurseUnitDose (
    UnitDoseID INTEGER PRIMARY KEY,
    IdNum TEXT NOT NULL,
    ItemID TEXT,
    DosageID TEXT,
    Quantity REAL,
    Amount MONEY,
    Remark TEXT,
    DoctorID TEXT,
    StationID TEXT,
    StartDate TEXT,
    RecordStatus TEXT NOT NULL DEFAULT 'A',       -- 'A' active, 'R' discontinued
    DateIssued TEXT,                              -- last day the pharmacy issued it
    IssuedBy TEXT,
    DiscontinuedBy TEXT,                          -- the station side of a discontinuation
    DiscontinuedDate TEXT,
    PharmaDiscontinuedBy TEXT,                    -- the pharmacy side
    PharmaDiscontinuedDate TEXT
);
CREATE INDEX IF NOT EXISTS Station.ixUnitDosePatient ON tbNurseUnitDose(IdNum);
-- The active orders by patient, without reading the discontinued ones.
CREATE INDEX IF NOT EXISTS Station.ixUnitDoseStatus ON tbNurseUnitDose(RecordStatus, IdNum);
)sql";

// The key (EmployeeID, DepartmentID) lets one employee have a row for each department, each with
// its own password, name and rights. EmployeeID uses NOCASE, and the key's index uses it too, so
// 'ab12' and 'AB12' in the same department collide as duplicates. The table only stores Password;
// nothing here enciphers or checks it.
const char* const kPassword = R"sql(
-- Employees of the hospital, one row per employee and department. Password is enciphered with
-- the cipher key and seed of the data folder.
CREATE TABLE IF NOT EXISTS PASSWORD.tbpasswordmain (
    EmployeeID TEXT NOT NULL COLLATE NOCASE,
    DepartmentID TEXT NOT NULL,                   -- '15' pharmacy, '00' administration
    Password TEXT,
    Name TEXT,                                    -- 'LASTNAME, FIRSTNAME M.'
    Initials TEXT,
    Rights TEXT,                                  -- rights letters ('S' income summary)
    Right_Code1 TEXT,
    Right_Code2 TEXT,
    PRIMARY KEY (EmployeeID, DepartmentID)
);
)sql";

// Refnum's index is not unique, because one assessment has a row for each assessed line, and every
// line of it shares the reference. In ixCashCommOpen, RecordStatus comes first, so a search for
// RecordStatus IS NULL reads only the open rows, and ORNumber, second, splits those into paid and
// unpaid. tbClearance is keyed by (IDNum, RevenueID), so each admission gets at most one clearance
// per department. The board's NOT EXISTS test, which looks up that exact pair, is a key lookup.
const char* const kBilling = R"sql(
-- The next assessment number (one row).
CREATE TABLE IF NOT EXISTS Billing.tbAssessmentNum (
    AssessmentNum INTEGER NOT NULL
);
-- Cash assessments: one row per assessed line, under its reference ('PH' + number).
CREATE TABLE IF NOT EXISTS Billing.tbCashCommunication (
    CashCommID INTEGER PRIMARY KEY,
    Refnum TEXT NOT NULL,
    IdNum TEXT,                                   -- admission or OPD number, or 'CASH'
    HospNum TEXT,
    PatientName TEXT COLLATE NOCASE,              -- searched by its beginning
    RoomID TEXT,
    StationID TEXT,
    ItemID TEXT,
    Description TEXT,
    Quantity REAL,
    UnitPrice MONEY,
    Discount MONEY,
    Amount MONEY,
    DosageID TEXT,
    DoctorID TEXT,
    DoctorName TEXT,                              -- as the assessment shows it (" DR. ...")
    RxNumber TEXT,
    LotNumber TEXT,
    S2Number TEXT,                                -- the outside doctor's S2 number
    CompletionStatus TEXT,                        -- 'Partially' or 'Completed'
    RequestNum TEXT,
    RevenueID TEXT NOT NULL DEFAULT 'PH',
    UserID TEXT,                                  -- user key of its print lines
    TransDate TEXT,
    ORNumber TEXT,                                -- set when paid at the cashier
    PaidDate TEXT,
    RecordStatus TEXT                             -- NULL open, 'R' revoked, 'Y' dispensed
);
CREATE INDEX IF NOT EXISTS Billing.ixCashCommRefnum ON tbCashCommunication(Refnum);
CREATE INDEX IF NOT EXISTS Billing.ixCashCommOR ON tbCashCommunication(ORNumber);
CREATE INDEX IF NOT EXISTS Billing.ixCashCommName ON tbCashCommunication(PatientName);
-- The open assessments (RecordStatus NULL), paid or not, without reading the closed ones.
CREATE INDEX IF NOT EXISTS Billing.ixCashCommOpen ON tbCashCommunication(RecordStatus, ORNumber);
-- Discharge clearances by department.
CREATE TABLE IF NOT EXISTS Billing.tbClearance (
    IDNum TEXT NOT NULL,
    RevenueID TEXT NOT NULL,                      -- 'PH' the pharmacy
    UserID TEXT,
    ClearDate TEXT,
    ClearRemarks TEXT,
    PRIMARY KEY (IDNum, RevenueID)
);
-- Billing documents whose reference numbers can be verified.
CREATE TABLE IF NOT EXISTS Billing.tbPARSDocument (
    RefNum TEXT PRIMARY KEY,
    IdNum TEXT,
    DocumentType TEXT,
    DocumentDate TEXT,
    Amount MONEY,
    UserID TEXT
);
)sql";

// These tables hold reference data keyed by TEXT codes. Because of the column defaults, a doctor
// or company inserted without a Status comes in as 'A', active. DosageID compares under NOCASE, so
// a dosage code matches whatever its letter case, in lookups and in the key's uniqueness alike.
// tbCoRoom has no index on StationID, so finding a station's rooms reads the whole table.
const char* const kBuildFile = R"sql(
CREATE TABLE IF NOT EXISTS Build_File.tbcodoctor (
    DoctorID TEXT PRIMARY KEY,
    LastName TEXT COLLATE NOCASE,
    FirstName TEXT,
    MiddleName TEXT,
    Specialization TEXT,
    s2number TEXT,                                -- licence for regulated drugs
    Status TEXT NOT NULL DEFAULT 'A'              -- 'A' active
);
-- Charge accounts: HMOs, companies, employees of the hospital (class 'S').
CREATE TABLE IF NOT EXISTS Build_File.tbCoCompany (
    AccountNum TEXT PRIMARY KEY,
    Company TEXT NOT NULL,
    Class TEXT,                                   -- 'S' employees, 'H' HMO, 'C' company, 'P' personal
    Address TEXT,
    Status TEXT NOT NULL DEFAULT 'A',
    DateEmployed TEXT                             -- employee accounts: when the employee started
);
CREATE TABLE IF NOT EXISTS Build_File.tbcodosage (
    DosageID TEXT PRIMARY KEY COLLATE NOCASE,
    Dosage TEXT,                                  -- what it means
    Frequency INTEGER                             -- doses a day (0: as needed)
);
CREATE TABLE IF NOT EXISTS Build_File.tbCoStation (
    StationID TEXT PRIMARY KEY,
    Station TEXT NOT NULL,
    IsWard INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS Build_File.tbCoRoom (
    RoomID TEXT PRIMARY KEY,
    StationID TEXT NOT NULL,
    RoomClass TEXT,
    RoomRate MONEY
);
CREATE TABLE IF NOT EXISTS Build_File.tbCoExecutivePackage (
    PackageID TEXT PRIMARY KEY,
    Package TEXT NOT NULL,
    Amount MONEY
);
)sql";

} // namespace

// Called through base::schema(), which the base module stores as its schema; each call builds new
// QStrings from the raw literals.
QStringList schema() {
    // The list holds one element per script, and each element holds several statements separated
    // by semicolons, so a caller has to run it as a script, not as one prepared statement. No
    // script names another script's tables outside its comments, so the order of the six does not
    // matter for creating them.
    return {QString::fromUtf8(kInventory), QString::fromUtf8(kPatientData),
            QString::fromUtf8(kStation),   QString::fromUtf8(kPassword),
            QString::fromUtf8(kBilling),   QString::fromUtf8(kBuildFile)};
}

} // namespace hospitaldb::base
