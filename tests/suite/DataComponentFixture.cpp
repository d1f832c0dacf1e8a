#include "DataComponentFixture.h"

namespace suitetest {

void DataComponentTest::SetUp() {
    PharmacyTest::SetUp();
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
    f.addRow("Patient_Data.tbMaster", {{"HospNum", "0099001"},
                                       {"LastName", "DELA CRUZ"},
                                       {"FirstName", "JUAN"},
                                       {"MiddleName", "PAREDES"},
                                       {"Sex", "M"}});
    f.addRow(
        "Patient_Data.tbMaster",
        {{"HospNum", "0099002"}, {"LastName", "O'BRIEN"}, {"FirstName", "MARY"}, {"Sex", "F"}});
    f.addRow("Patient_Data.tbMaster",
             {{"HospNum", "0099003"}, {"LastName", "ZUBIRI"}, {"FirstName", "ANA"}, {"Sex", "F"}});
    f.addRow(
        "Patient_Data.tbMaster",
        {{"HospNum", "0099004"}, {"LastName", "SANTOS"}, {"FirstName", "PEDRO"}, {"Sex", "M"}});
    f.addRow("Patient_Data.tbPatient", {{"IDNum", "3100001"},
                                        {"HospNum", "0099001"},
                                        {"AdmDate", "2026-12-08 10:00:00"},
                                        {"RoomID", "TW-1"},
                                        {"StationID", "TW"},
                                        {"DoctorID", "901"},
                                        {"AccountNum", "T0001"},
                                        {"Age", "45"}});
    f.addRow("Patient_Data.tbPatient", {{"IDNum", "3100002"},
                                        {"HospNum", "0099002"},
                                        {"AdmDate", "2026-12-01 09:00:00"},
                                        {"RoomID", "TW-2"},
                                        {"StationID", "TW"},
                                        {"DoctorID", "901"},
                                        {"Age", "71"},
                                        {"SeniorCitizen", 1},
                                        {"BillingDate", "2026-12-11 16:30:00"},
                                        {"RxMark", 1}});
    f.addRow("Patient_Data.tbPatient", {{"IDNum", "3100003"},
                                        {"HospNum", "0099003"},
                                        {"AdmDate", "2026-11-01 09:00:00"},
                                        {"RoomID", "TW-1"},
                                        {"StationID", "TW"},
                                        {"DischargeDate", "2026-11-05 12:00:00"}});
    f.addRow("Patient_Data.tbOutPatient", {{"IDNum", "91001A"},
                                           {"HospNum", "0099004"},
                                           {"AdmDate", "2026-12-12 08:00:00"},
                                           {"StationID", "OPD"}});
    f.addRow("Station.tbDischargeNotice", {{"IDNum", "3100002"}, {"NoticeDate", "2026-12-12"}});

    f.addRow("Inventory.tbForGeneric", {{"GenericID", 9001}, {"GenericName", "TESTAMOL"}});
    const auto item = [&f](const char* id, const char* name, const char* desc, QVariant generic,
                           QVariant barcode, const char* status, const char* type = "D") {
        f.addRow("Inventory.tbInvMaster", {{"ItemID", id},
                                           {"ItemName", name},
                                           {"ItemDesc", desc},
                                           {"GenericID", generic},
                                           {"Barcode", barcode},
                                           {"ItemStatus", status},
                                           {"ItemType", type}});
    };
    item("99001", "TESTAMOL", "500mg tablet", 9001, "4800000990013", "0");
    item("99002", "TESTAMOL FORTE", "1g tablet", 9001, "4800000990020", "1");
    item("99003", "TEST GAUZE", "4x4 pad", QVariant(), "4800000990037", "0", "S");
    item("99004", "TESTOVIT", "syrup 60mL", QVariant(), QVariant(), "0");
    const auto stock = [&f](const char* id, const char* location, double onHand, double in,
                            double out) {
        f.addRow("Inventory.tbinvent", {{"ItemID", id},
                                        {"LocationID", location},
                                        {"StockOnHand", onHand},
                                        {"SellingPriceIn", in},
                                        {"SellingPriceOut", out}});
    };
    stock("99001", "20", 120, 2.5, 2.3);
    stock("99002", "20", 0, 9.75, 9.0);
    stock("99003", "17", 10, 15, 14);
    stock("99004", "20", 0, 85, 80);
}

void DataComponentTest::TearDown() {
    folder.reset();
    PharmacyTest::TearDown();
}

qint64 DataComponentTest::addRequest(const QString& patient, const QString& station,
                                     const QString& item, const QString& requested,
                                     const QString& kind, const QString& status, bool generic) {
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
    return folder->connection().lastInsertRowId();
}

void DataComponentTest::clearRequests() {
    folder->exec("DELETE FROM Station.tbnursecommunicationfile");
}

} // namespace suitetest
