/*
 * Tests of the lookup components, each made through the fixture's connected helper and read back
 * through its public fields. A lookup that finds nothing returns false and leaves the fields of
 * the last hit in place. One test walks the registered names and checks that each makes a
 * connectable component of the right class. Another checks that a component never connected throws
 * platform::AppError from each call, naming the component.
 */
#include "DataComponentFixture.h"

#include "platform/AppError.h"

#include <functional>

namespace {

using suitetest::DataComponentTest;

// The padded lower-case " tid " is found, so the lookup trims the code and ignores case; DosageID
// then holds the stored "TID".
TEST_F(DataComponentTest, DosageGetInfoGivesTheCodeAndItsFrequency) {
    auto dosage = connected<suite::DosageComponent>(suite::names::DosageComponent);
    ASSERT_TRUE(dosage->GetInfo(" tid "));
    EXPECT_EQ(dosage->DosageID, "TID");
    EXPECT_EQ(dosage->Frequency, "3");
    // Text with quotes and OR is matched as a plain code, so like the unknown and empty codes it
    // finds no row.
    for (const char* code : {"XYZ", "", "TID' OR '1'='1"})
        EXPECT_FALSE(dosage->GetInfo(code)) << code;
    // The three failed lookups left the fields of the last dosage found.
    EXPECT_EQ(dosage->DosageID, "TID");
    ASSERT_TRUE(dosage->GetInfo("PRN"));
    EXPECT_EQ(dosage->Frequency, "0");
}

TEST_F(DataComponentTest, DoctorSearchGivesCodeAndName) {
    auto doctor = connected<suite::DoctorComponent>(suite::names::DoctorComponent);
    ASSERT_TRUE(doctor->Search("901"));
    EXPECT_EQ(doctor->DoctorCode, "901");
    EXPECT_EQ(doctor->DoctorName, "ZAMORA, LUIS B.");
    // Search matches the doctor code only, so the surname finds nothing.
    EXPECT_FALSE(doctor->Search("ZAMORA"));
    EXPECT_FALSE(doctor->Search(""));
    EXPECT_EQ(doctor->DoctorCode, "901");
}

TEST_F(DataComponentTest, StationListGivesEveryStationByName) {
    auto stations = connected<suite::StationComponent>(suite::names::StationComponent);
    db::Recordset rs = stations->List();
    // The count is read straight from the table through the folder, so every station row must come
    // back, the test ward's included.
    EXPECT_EQ(rs.recordCount(),
              folder->query("SELECT count(*) AS n FROM Build_File.tbCoStation").field("n").toInt());
    QStringList names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        EXPECT_FALSE(rs.text("StationID").isEmpty());
        names << rs.text("Station");
    }
    // The list must already be ordered by station name, so it must equal a sorted copy of itself.
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(names.contains("Test Ward"));
}

// A registered name and a check that the component made under it is of the right class.
template <typename T>
std::pair<QString, std::function<bool(suite::Component*)>> kind(const QString& name) {
    // The lambda keeps the type T, so one vector can check many classes; dynamic_cast accepts T or
    // any class derived from it.
    return {name, [](suite::Component* c) { return dynamic_cast<T*>(c) != nullptr; }};
}

// For each registered name the made component must be of the expected class, report that same
// name, be a DataComponent and connect to the folder.
TEST_F(DataComponentTest, EveryRegisteredNameCreatesItsComponent) {
    namespace n = suite::names;
    const std::vector<std::pair<QString, std::function<bool(suite::Component*)>>> expected = {
        kind<suite::PatientComponent>(n::PatientComponent),
        kind<suite::DrugComponent>(n::DrugComponent),
        kind<suite::DrugListComponent>(n::DrugListComponent),
        kind<suite::DosageComponent>(n::DosageComponent),
        kind<suite::DosageListComponent>(n::DosageListComponent),
        kind<suite::DoctorComponent>(n::DoctorComponent),
        kind<suite::DoctorListComponent>(n::DoctorListComponent),
        kind<suite::AdmissionListComponent>(n::AdmissionListComponent),
        kind<suite::StationComponent>(n::StationComponent),
        kind<suite::OptionsComponent>(n::OptionsComponent),
        kind<suite::OutPatientComponent>(n::OutPatientComponent),
        kind<suite::OutPatientListComponent>(n::OutPatientListComponent),
        kind<suite::PreviousOutPatientListComponent>(n::PreviousOutPatientListComponent),
        kind<suite::CompanyComponent>(n::CompanyComponent),
        kind<suite::CompanyListComponent>(n::CompanyListComponent),
        kind<suite::ChargeSlipListComponent>(n::ChargeSlipListComponent),
        kind<suite::IssuedMedicinesComponent>(n::IssuedMedicinesComponent),
        kind<suite::DispensersComponent>(n::DispensersComponent),
        kind<suite::DispenserListComponent>(n::DispenserListComponent),
        kind<suite::CashDateComponent>(n::CashDateComponent),
        kind<suite::CashInvoiceComponent>(n::CashInvoiceComponent),
        kind<suite::CashNumbersComponent>(n::CashNumbersComponent),
    };
    const QString connection = folder->connection().connectionString();
    for (const auto& [name, isKind] : expected) {
        // SCOPED_TRACE puts the name in any failure below, and the ASSERTs end the whole test at
        // the first name that fails.
        SCOPED_TRACE(name.toStdString());
        auto made = suite::createComponent(name);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(isKind(made.get()));
        EXPECT_EQ(made->registeredName(), name);
        auto* data = dynamic_cast<suite::DataComponent*>(made.get());
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->InitConnection(connection));
    }
}

// The components are built directly with their names and never given InitConnection.
TEST_F(DataComponentTest, AComponentNotConnectedRefusesWithAnError) {
    suite::PatientComponent patients(suite::names::PatientComponent);
    suite::DrugComponent drugs(suite::names::DrugComponent);
    suite::DrugListComponent drugList(suite::names::DrugListComponent);
    suite::DosageComponent dosage(suite::names::DosageComponent);
    suite::DoctorListComponent doctors(suite::names::DoctorListComponent);
    suite::StationComponent stations(suite::names::StationComponent);
    // Each pair is the source the error must name and one call. The drug object's calls, Generic's
    // included, report the DrugComponent name.
    const std::vector<std::pair<QString, std::function<void()>>> calls = {
        {suite::names::PatientComponent, [&] { patients.LoadCommunication("", "", 2, 1, "I"); }},
        {suite::names::PatientComponent, [&] { patients.LoadInfo("3100001"); }},
        {suite::names::DrugComponent, [&] { drugs.Drug.SearchDrug("99001", "20", true); }},
        {suite::names::DrugComponent, [&] { drugs.Drug.Generic.Search(9001); }},
        {suite::names::DrugComponent, [&] { drugs.Drug.ListPendingRequests("3100001", "TW"); }},
        {suite::names::DrugComponent, [&] { drugs.Drug.RevokePendingRequest(1); }},
        {suite::names::DrugListComponent, [&] { drugList.ShowList("TESTAMOL"); }},
        {suite::names::DosageComponent, [&] { dosage.GetInfo("TID"); }},
        {suite::names::DoctorListComponent, [&] { doctors.ShowList(""); }},
        {suite::names::StationComponent, [&] { stations.List(); }},
    };
    for (const auto& [source, call] : calls) {
        SCOPED_TRACE(source.toStdString());
        // A call that returns without throwing fails the test with "no error"; a thrown AppError
        // must carry number 3709, the component's name as source, and some description.
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.number(), 3709);
            EXPECT_EQ(e.source(), source);
            EXPECT_FALSE(e.description().isEmpty());
        }
    }
    // The list components failed before opening any pick-list dialog.
    EXPECT_EQ(modals.shown("PickListDialog"), 0);
}

} // namespace
