/*
 * Runs mdlMain::Main end to end against a fresh TestDataFolder with a scripted log-on, message
 * boxes and dialogs. It checks what start-up leaves in the mdlMain globals, the components and the
 * windows. The StartUpTest fixture lists the components in creation order and in connect order,
 * checks a shown box, and confirms that start-up ended with no main window or splash.
 * Parameterised suites fail component creation or connection at chosen positions, answer Host_ID
 * with null or blank, and break the hospital or options tables. Each expects exactly one box and a
 * program that ends.
 */
#include "board/frmPharma.h"
#include "core/frmSplash.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"
#include "platform/SingleInstance.h"
#include "platform/db/Connection.h"
#include "suite/Component.h"
#include "support/LogOn.h"
#include "support/PharmacyTest.h"
#include "support/ServerFunctions.h"
#include "support/TestDataFolder.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>

namespace {

using platform::MessageBoxCall;
using support::TestDataFolder;

// These texts are compared whole against the prompt of the shown box, so they must stay identical
// to what start-up shows.
const QString kUnableToConnect =
    "Unable to connect to server. Please contance EDP personell for assistance.";
const QString kNoHostId = "No Host ID was detected!  Please refer to your EDP staff.";
const QString kComponentNotConnected = "Important component was unable to connect to server.;"
                                       "Please contact EDP personell for assistance.";

class StartUpTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        // The folder is created after the base set-up and released after the base tear-down, so it
        // spans the whole start-up run.
        folder = std::make_unique<TestDataFolder>();
    }
    void TearDown() override {
        PharmacyTest::TearDown();
        folder.reset();
    }

    // The splash window while it is up.
    static frmSplash* visibleSplash() {
        // Only a visible splash counts, so a hidden splash that is still alive after start-up
        // reads as gone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmSplash*>(w); s && s->isVisible())
                return s;
        return nullptr;
    }

    // Checks, while a box is up, that the splash shows with its bar at `value`.
    static support::ScriptedMessages::OnShow splashAt(int value) {
        // The check runs while the box is up, which is the only time the splash's progress can be
        // seen. The bar's maximum is 21, and its value counts the components connected before the
        // box.
        return [value](const MessageBoxCall&) {
            frmSplash* splash = visibleSplash();
            ASSERT_NE(splash, nullptr) << "the splash is not up";
            EXPECT_EQ(splash->pb->value(), value);
            EXPECT_EQ(splash->pb->maximum(), 21);
        };
    }

    // The component references in the order the start-up creates them.
    static std::vector<const suite::Component*> createdComponents() {
        using namespace mdlMain;
        // Lists 22 references. failCreationAt takes 1-based positions into this order, so
        // reordering this list changes which component each case fails.
        return {ChargeSlipListComponent.get(), OutPatientListComponent.get(),
                OptionsComponent.get(),        CompanyComponent.get(),
                AdmissionListComponent.get(),  SessionComponent.get(),
                DrugComponent.get(),           DrugListComponent.get(),
                CompanyListComponent.get(),    IssuedMedicinesComponent.get(),
                DosageComponent.get(),         DosageListComponent.get(),
                DoctorComponent.get(),         DoctorListComponent.get(),
                DispensersComponent.get(),     CashDateComponent.get(),
                CashInvoiceComponent.get(),    CashNumbersComponent.get(),
                OutPatientComponent.get(),     PatientComponent.get(),
                DispenserListComponent.get(),  PreviousOutPatientListComponent.get()};
    }

    // The data components in the order they connect.
    static std::vector<const suite::DataComponent*> connectOrder() {
        using namespace mdlMain;
        // Holds 21 data components, with Options 15th. The refusal cases depend on that position,
        // and failConnectionAt takes 1-based positions into this order.
        return {PatientComponent.get(),         DrugComponent.get(),
                AdmissionListComponent.get(),   DosageComponent.get(),
                DrugListComponent.get(),        DosageListComponent.get(),
                CompanyComponent.get(),         CompanyListComponent.get(),
                DoctorComponent.get(),          DoctorListComponent.get(),
                OutPatientComponent.get(),      PreviousOutPatientListComponent.get(),
                IssuedMedicinesComponent.get(), ChargeSlipListComponent.get(),
                OptionsComponent.get(),         OutPatientListComponent.get(),
                DispensersComponent.get(),      DispenserListComponent.get(),
                CashDateComponent.get(),        CashInvoiceComponent.get(),
                CashNumbersComponent.get()};
    }

    static void expectBox(const MessageBoxCall& call, const QString& prompt, int icon,
                          const QString& title) {
        EXPECT_EQ(call.prompt, prompt);
        EXPECT_EQ(call.icon, icon);
        EXPECT_EQ(call.title, title);
    }

    static void expectEndedWithoutWindows() {
        EXPECT_TRUE(mdlMain::gfrmPharma.isNull());
        EXPECT_EQ(visibleSplash(), nullptr);
    }

    // The override is made inside the log-on callback, where the session's connection is
    // available, so start-up's own Host_ID query gets the given answer. A null QVariant answers
    // SQL NULL.
    void logOnAndAnswerHostId(const QVariant& hostId) {
        support::logOnAs(modals, TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword,
                         [hostId] {
                             support::overrideServerFunction(
                                 mdlMain::SessionComponent->SQLConnection(), "Host_ID", hostId);
                         });
    }

    std::unique_ptr<TestDataFolder> folder;
};

// A normal start leaves the main window up, the splash gone and no box shown. It fills the globals
// from the log-on, the hospital info, the options and Host_ID, and each is compared with the data
// folder directly.
TEST_F(StartUpTest, LogsOnAndShowsTheMainWindow) {
    support::logOnAs(modals, TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword);
    // Set to true beforehand, so the false checked at the end shows that Main resets it.
    mdlMain::gblnExitConfirmed = true;

    mdlMain::Main();

    ASSERT_FALSE(mdlMain::gfrmPharma.isNull());
    EXPECT_TRUE(mdlMain::gfrmPharma->isVisible());
    EXPECT_EQ(mdlMain::gfrmPharma->windowTitle(), "Pharmacy Dispensing");
    EXPECT_EQ(visibleSplash(), nullptr);
    EXPECT_TRUE(messages.shown().isEmpty());

    const auto employee = folder->query("SELECT Name, Initials FROM PASSWORD.tbpasswordmain "
                                        "WHERE EmployeeID = ? AND DepartmentID = ?",
                                        {"1001", "15"});
    ASSERT_EQ(employee.recordCount(), 1);
    EXPECT_EQ(mdlMain::gstrEmployeeCode, "1001");
    EXPECT_EQ(mdlMain::gstrEmployeeName, employee.text("Name").trimmed());
    EXPECT_EQ(mdlMain::gstrEmployeeInitial, employee.text("Initials").trimmed());
    EXPECT_EQ(mdlMain::SessionComponent->EmployeeCode, "1001");

    const auto hospital =
        folder->query("SELECT Company, Address1 FROM Patient_Data.tbHospitalInfo");
    ASSERT_GE(hospital.recordCount(), 1);
    EXPECT_EQ(mdlMain::gstrHospitalName, hospital.text("Company"));
    EXPECT_EQ(mdlMain::gstrHospitalAddress, hospital.text("Address1"));

    const auto options = folder->query(
        "SELECT CommunicationTimer, SeniorCitizenDiscount FROM Inventory.tbPharmaOptions");
    ASSERT_EQ(options.recordCount(), 1);
    EXPECT_EQ(mdlMain::gintCommunicationTimer, options.field("CommunicationTimer").toInt());
    EXPECT_EQ(mdlMain::gintSeniorDiscount, options.field("SeniorCitizenDiscount").toInt());

    EXPECT_EQ(mdlMain::gstrHostID,
              folder->query("SELECT Host_ID() AS HostID").text("HostID").trimmed());
    EXPECT_FALSE(mdlMain::gstrHostID.isEmpty());
    EXPECT_EQ(mdlMain::SessionComponent->SQLConnection().commandTimeout(), 240);
    for (const auto* component : connectOrder())
        EXPECT_TRUE(component->isConnected()) << component->registeredName().toStdString();
    EXPECT_FALSE(mdlMain::DrugListComponent->CheckStockWarning);
    EXPECT_TRUE(mdlMain::DrugListComponent->DrugsORCSR);
    EXPECT_TRUE(mdlMain::gblnFirstActivate);
    EXPECT_FALSE(mdlMain::gblnShiftChanged);
    EXPECT_FALSE(mdlMain::gblnExitConfirmed);
}

class StartUpCreation : public StartUpTest, public ::testing::WithParamInterface<int> {};

// When creation fails at position n, one critical box is shown and exactly the first n-1
// components exist. For example, with 6 the components 1 to 5 are created, and the session and
// every later component are null.
TEST_P(StartUpCreation, FailingComponentEndsTheProgramAndNothingAfterItIsCreated) {
    const int failing = GetParam();
    suite::testing::failCreationAt(failing);
    messages.expect("Error Registering DLL");

    mdlMain::Main();

    ASSERT_EQ(messages.shown().size(), 1);
    expectBox(messages.shown().first(), "Error Registering DLL", platform::vbCritical,
              platform::applicationTitle());
    const auto made = createdComponents();
    for (int i = 0; i < int(made.size()); ++i)
        EXPECT_EQ(made[i] != nullptr, i < failing - 1) << "component " << i + 1;
    expectEndedWithoutWindows();
}

// The first, the session (6th) and the last of the 22.
INSTANTIATE_TEST_SUITE_P(Positions, StartUpCreation, ::testing::Values(1, 6, 22),
                         [](const auto& testParam) {
                             return "Component" + std::to_string(testParam.param);
                         });

// Holding the lock before Main stops start-up at its single-instance check. By then all 22
// components are created, but no log-on dialog has been shown and the session is not connected.
TEST_F(StartUpTest, SecondCopyEndsBeforeTheLogOn) {
    platform::SingleInstance running(QStringLiteral("PharmacyDispensing"));
    ASSERT_TRUE(running.tryLock());
    messages.expect("Already Loaded");

    mdlMain::Main();

    ASSERT_EQ(messages.shown().size(), 1);
    expectBox(messages.shown().first(), "Pharmacy Dispensing Program Already Loaded....",
              platform::vbInformation, "MESSAGE");
    for (const auto* component : createdComponents())
        EXPECT_NE(component, nullptr);
    EXPECT_EQ(modals.shown("LogOnDialog"), 0);
    EXPECT_FALSE(mdlMain::SessionComponent->Connected());
    expectEndedWithoutWindows();
}

// After a normal start the program keeps the lock, so a second SingleInstance of the same name
// cannot take it.
TEST_F(StartUpTest, OnlyOneCopyRunsAtATime) {
    support::logOnAs(modals, TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword);
    mdlMain::Main();
    ASSERT_FALSE(mdlMain::gfrmPharma.isNull());
    platform::SingleInstance second(QStringLiteral("PharmacyDispensing"));
    EXPECT_FALSE(second.tryLock());
}

// Two pharmacists logged on to one machine (a terminal server) each run a copy; one of them
// still cannot start a second.
TEST_F(StartUpTest, OneCopyPerUserNotPerMachine) {
    QTemporaryDir mine;
    QTemporaryDir theirs;
    ASSERT_TRUE(mine.isValid() && theirs.isValid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // With the lock folder cleared, the lock file is placed under XDG_RUNTIME_DIR, as the path
    // check below confirms. Two runtime folders therefore act as two users.
    platform::SingleInstance::setLockFolder(QString());
    const auto asUser = [](const QTemporaryDir& runtimeFolder) {
        qputenv("XDG_RUNTIME_DIR", runtimeFolder.path().toLocal8Bit());
        return std::make_unique<platform::SingleInstance>(QStringLiteral("PharmacyDispensing"));
    };

    const auto first = asUser(mine);
    ASSERT_TRUE(first->tryLock());
    EXPECT_EQ(QFileInfo(first->fileName()).absolutePath(),
              QFileInfo(mine.path()).absoluteFilePath());
    // The other user's copy takes its own lock, while a second copy for the first user is refused.
    EXPECT_TRUE(asUser(theirs)->tryLock());
    EXPECT_FALSE(asUser(mine)->tryLock());

    // Restores the variable as it was, unsetting it if it was absent, so later tests see the real
    // runtime folder.
    if (runtime.isNull())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", runtime);
}

// Cancelling the log-on shows the box with the splash at 0 and ends before any data component
// connects. PasswordDeptCode is already set to 15 by then.
TEST_F(StartUpTest, CancelledLogOnEndsTheProgram) {
    support::cancelLogOn(modals);
    messages.expect(kUnableToConnect, platform::vbOK, splashAt(0));

    mdlMain::Main();

    ASSERT_EQ(messages.shown().size(), 1);
    expectBox(messages.shown().first(), kUnableToConnect, platform::vbInformation,
              platform::applicationTitle());
    EXPECT_EQ(modals.shown("LogOnDialog"), 1);
    EXPECT_EQ(mdlMain::SessionComponent->PasswordDeptCode, "15");
    EXPECT_FALSE(mdlMain::PatientComponent->isConnected());
    expectEndedWithoutWindows();
}

// A host id answer: a null pointer stands for NULL.
class StartUpNoHostId : public StartUpTest, public ::testing::WithParamInterface<const char*> {};

// The server function always gives a row; a null or blank id identifies no workstation and is
// taken as no row.
TEST_P(StartUpNoHostId, EndsTheProgramBeforeConnecting) {
    // A null parameter becomes a null QVariant. The blank case passes three spaces, which trimming
    // turns empty.
    logOnAndAnswerHostId(GetParam() ? QVariant(QString::fromLatin1(GetParam())) : QVariant());
    messages.expect(kNoHostId, platform::vbOK, splashAt(0));

    mdlMain::Main();

    ASSERT_EQ(messages.shown().size(), 1);
    expectBox(messages.shown().first(), kNoHostId, platform::vbCritical, "OH! NO!");
    EXPECT_TRUE(mdlMain::gstrHostID.isEmpty());
    EXPECT_FALSE(mdlMain::PatientComponent->isConnected());
    expectEndedWithoutWindows();
}

INSTANTIATE_TEST_SUITE_P(Answers, StartUpNoHostId, ::testing::Values(nullptr, "   "),
                         [](const auto& testParam) {
                             return std::string(testParam.param ? "Blank" : "Null");
                         });

// The Host_ID answer is stored trimmed, and an id with text left after trimming lets start-up
// reach the main window.
TEST_F(StartUpTest, HostIdIsKeptTrimmed) {
    logOnAndAnswerHostId(QStringLiteral("  WS-PHARM7  "));
    mdlMain::Main();
    EXPECT_EQ(mdlMain::gstrHostID, "WS-PHARM7");
    EXPECT_FALSE(mdlMain::gfrmPharma.isNull());
}

struct Refusal {
    int component;    // 1-based, in the order they connect
    bool optionsRead; // the options component (15th) was connected before the refusal
};
// Names each case by its component in test output.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << "component " << r.component;
}

class StartUpRefusal : public StartUpTest, public ::testing::WithParamInterface<Refusal> {};

// A refusal at position n leaves components 1 to n-1 connected and shows the box with the splash
// at n-1. The options are still read, so the values preset to 99 become 7 and 12 when Options
// (15th) was connected first, as with 21. They become 0 when it was not, as with 1 and 10.
TEST_P(StartUpRefusal, StopsAtTheComponentAndStillReadsTheOptions) {
    const Refusal r = GetParam();
    folder->exec("UPDATE Inventory.tbPharmaOptions SET CommunicationTimer = 7, "
                 "SeniorCitizenDiscount = 12");
    support::logOnAs(modals, TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword);
    suite::testing::failConnectionAt(r.component);
    messages.expect(kComponentNotConnected, platform::vbOK, splashAt(r.component - 1));
    // Values the options read must replace.
    mdlMain::gintCommunicationTimer = 99;
    mdlMain::gintSeniorDiscount = 99;

    mdlMain::Main();

    ASSERT_EQ(messages.shown().size(), 1);
    expectBox(messages.shown().first(), kComponentNotConnected, platform::vbInformation,
              platform::applicationTitle());
    const auto order = connectOrder();
    for (int i = 0; i < int(order.size()); ++i)
        EXPECT_EQ(order[i]->isConnected(), i < r.component - 1) << "component " << i + 1;
    // An unconnected options component has nothing to give, which reads as 0.
    EXPECT_EQ(mdlMain::gintCommunicationTimer, r.optionsRead ? 7 : 0);
    EXPECT_EQ(mdlMain::gintSeniorDiscount, r.optionsRead ? 12 : 0);
    EXPECT_TRUE(mdlMain::gstrHospitalName.isEmpty());
    expectEndedWithoutWindows();
}

INSTANTIATE_TEST_SUITE_P(Components, StartUpRefusal,
                         ::testing::Values(Refusal{10, false}, Refusal{21, true},
                                           Refusal{1, false}),
                         [](const auto& testParam) {
                             return "Component" + std::to_string(testParam.param.component);
                         });

// With no hospital row, start-up ends without a box or windows, after every component connected
// but before the employee code is stored.
TEST_F(StartUpTest, EmptyHospitalTableEndsSilently) {
    folder->exec("DELETE FROM Patient_Data.tbHospitalInfo");
    support::logOnAs(modals, TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword);

    mdlMain::Main();

    EXPECT_TRUE(messages.shown().isEmpty());
    for (const auto* component : connectOrder())
        EXPECT_TRUE(component->isConnected());
    EXPECT_TRUE(mdlMain::gstrEmployeeCode.isEmpty());
    expectEndedWithoutWindows();
}

// A NULL company and address become empty strings and do not stop start-up.
TEST_F(StartUpTest, BlankHospitalNameStillStarts) {
    folder->exec("UPDATE Patient_Data.tbHospitalInfo SET Company = NULL, Address1 = NULL");
    support::logOnAs(modals, TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword);
    mdlMain::Main();
    EXPECT_FALSE(mdlMain::gfrmPharma.isNull());
    EXPECT_EQ(mdlMain::gstrHospitalName, "");
    EXPECT_EQ(mdlMain::gstrHospitalAddress, "");
}

struct StartUpFault {
    const char* name;
    const char* sql;
    const char* told; // nullptr: the engine's words for a missing table
};
void PrintTo(const StartUpFault& f, std::ostream* os) {
    *os << f.name;
}

class StartUpError : public StartUpTest, public ::testing::WithParamInterface<StartUpFault> {};

// An error during start-up is told with its description and ends the program.
TEST_P(StartUpError, IsToldAndEndsTheProgram) {
    // The fault is set up in the data before the log-on. The single box must carry the application
    // title and the expected description.
    const StartUpFault f = GetParam();
    folder->exec(f.sql);
    support::logOnAs(modals, TestDataFolder::kDemoEmployee, TestDataFolder::kDemoPassword);
    messages.expect(f.told ? QString::fromLatin1(f.told) : support::noSuchTableText());

    mdlMain::Main();

    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().title, platform::applicationTitle());
    expectEndedWithoutWindows();
}

// Dropping the hospital table expects the engine's missing-table text. A CommunicationTimer of
// 40000 expects an Overflow description.
INSTANTIATE_TEST_SUITE_P(
    Faults, StartUpError,
    ::testing::Values(
        StartUpFault{"NoHospitalTable", "DROP TABLE Patient_Data.tbHospitalInfo", nullptr},
        StartUpFault{"OptionTooLarge",
                     "UPDATE Inventory.tbPharmaOptions SET CommunicationTimer = 40000",
                     "Overflow"}),
    [](const auto& testParam) { return std::string(testParam.param.name); });

} // namespace
