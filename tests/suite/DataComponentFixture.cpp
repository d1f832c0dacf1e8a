/*
 * Builds the data each drug component test starts from and gives tests two helpers for the nurses'
 * request table. SetUp makes a new data folder after the base SetUp and fills it with a station
 * and rooms, a doctor and a company, three inpatient admissions in different states, one
 * outpatient, one generic and four items; TearDown drops the folder before the base TearDown.
 * addRequest adds one request with fixed quantity, dosage, remark, user and amount and returns its
 * number; clearRequests empties the table.
 */
#include "DataComponentFixture.h"

namespace suitetest {

void DataComponentTest::SetUp() {
    PharmacyTest::SetUp();
    // A new folder for each test, so rows one test adds never reach the next.
    folder = std::make_unique<support::TestDataFolder>();
    auto& f = *folder;
    f.addRow("Build_File.tbCoStation", {{"StationID", "TW"}, {"Station", "Test Ward"}});
    f.addRow("Build_File.tbCoRoom",
             {{"RoomID", "TW-1"}, {"StationID", "TW"}, {"RoomClass", "WARD"}});
    f.addRow("Build_File.tbCoRoom",
             {{"RoomID", "TW-2"}, {"StationID", "TW"}, {"RoomClass", "PRIVATE"}});
    f.addRow("Build_File.tbcodoctor", {{"DoctorID", "901"},
                                       {"LastName", "ZAMORA"},
                                       {"FirstName", "LUIS"},
                                       {"MiddleName", "BAUTISTA"},
                                       {"Specialization", "Surgery"}});
    f.addRow("Build_File.tbCoCompany",
             {{"AccountNum", "T0001"}, {"Company", "TEST HEALTH PLAN"}, {"Class", "H"}});
    // 3100001 is the plain admitted patient in TW-1 under doctor 901 with account T0001; the
    // request and profile tests use it.
    f.addAdmission({.id = "3100001",
                    .hospNum = "0099001",
                    .last = "DELA CRUZ",
                    .first = "JUAN",
                    .middle = "PAREDES",
                    .sex = "M",
                    .age = "45",
                    .admitted = "2026-12-08 10:00:00",
                    .room = "TW-1",
                    .station = "TW",
                    .doctor = "901",
                    .account = "T0001"});
    // 3100002 is a billed senior with RxMark set and a discharge notice added below, and no
    // company account.
    f.addAdmission({.id = "3100002",
                    .hospNum = "0099002",
                    .last = "O'BRIEN",
                    .first = "MARY",
                    .sex = "F",
                    .age = "71",
                    .admitted = "2026-12-01 09:00:00",
                    .room = "TW-2",
                    .station = "TW",
                    .doctor = "901",
                    .billed = "2026-12-11 16:30:00",
                    .senior = true,
                    .admission = {{"RxMark", 1}}});
    // 3100003 carries a discharge date and has no doctor or account.
    f.addAdmission({.id = "3100003",
                    .hospNum = "0099003",
                    .last = "ZUBIRI",
                    .first = "ANA",
                    .sex = "F",
                    .admitted = "2026-11-01 09:00:00",
                    .room = "TW-1",
                    .station = "TW",
                    .admission = {{"DischargeDate", "2026-11-05 12:00:00"}}});
    // The outpatient 91001A at OPD, with its master row; OPD has no station row here.
    f.addRow(
        "Patient_Data.tbMaster",
        {{"HospNum", "0099004"}, {"LastName", "SANTOS"}, {"FirstName", "PEDRO"}, {"Sex", "M"}});
    f.addRow("Patient_Data.tbOutPatient", {{"IDNum", "91001A"},
                                           {"HospNum", "0099004"},
                                           {"AdmDate", "2026-12-12 08:00:00"},
                                           {"StationID", "OPD"}});
    f.addRow("Station.tbDischargeNotice", {{"IDNum", "3100002"}, {"NoticeDate", "2026-12-12"}});

    // Generic 9001 groups 99001 and 99002, so lookups by generic find both.
    f.addRow("Inventory.tbForGeneric", {{"GenericID", 9001}, {"GenericName", "TESTAMOL"}});
    f.addItem({.id = "99001",
               .name = "TESTAMOL",
               .desc = "500mg tablet",
               .barcode = "4800000990013",
               .generic = 9001,
               .stock = 120,
               .priceIn = 2.5,
               .priceOut = 2.3});
    f.addItem({.id = "99002",
               .name = "TESTAMOL FORTE",
               .desc = "1g tablet",
               .barcode = "4800000990020",
               .generic = 9001,
               .priceIn = 9.75,
               .priceOut = 9.0,
               .inactive = true});
    // 99003 is a supply, ItemType S, listed only at location 17 with stock 10 there.
    f.addItem({.id = "99003",
               .name = "TEST GAUZE",
               .desc = "4x4 pad",
               .barcode = "4800000990037",
               .stock = 10,
               .priceIn = 15,
               .priceOut = 14,
               .locations = {"17"},
               .master = {{"ItemType", "S"}}});
    // 99004 has no generic, barcode or stock.
    f.addItem(
        {.id = "99004", .name = "TESTOVIT", .desc = "syrup 60mL", .priceIn = 85, .priceOut = 80});
}

void DataComponentTest::TearDown() {
    folder.reset();
    PharmacyTest::TearDown();
}

qint64 DataComponentTest::addRequest(const QString& patient, const QString& station,
                                     const QString& item, const QString& requested,
                                     const QString& kind, const QString& status, bool generic) {
    // Only patient, station, item, date, patient type, status and the generic flag vary; every
    // request gets quantity 2, TID, STAT, user 3999 and amount 5.0.
    folder->addRow("Station.tbnursecommunicationfile", {{"IdNum", patient},
                                                        {"PatientType", kind},
                                                        {"ItemID", item},
                                                        {"IsGeneric", generic ? 1 : 0},
                                                        {"Quantity", 2},
                                                        {"DosageID", "TID"},
                                                        {"StationID", station},
                                                        {"RecordStatus", status},
                                                        {"RequestDate", requested},
                                                        {"UserID", "3999"},
                                                        {"Remarks", "STAT"},
                                                        {"Amount", 5.0}});
    // The row ID of this insert, which the tests use as the request number when they list and
    // withdraw.
    return folder->connection().lastInsertRowId();
}

void DataComponentTest::clearRequests() {
    // Deletes every request of every patient and station, so a test sees only the rows it adds.
    folder->exec("DELETE FROM Station.tbnursecommunicationfile");
}

} // namespace suitetest
