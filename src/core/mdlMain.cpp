/*
 * Starts the program and holds its start-up steps. CreateComponents fills the suite component
 * slots in table order. Main takes the single-instance lock, shows the session's login and a
 * splash, and when the session is connected, startConnected reads the host id, runs ConnectAll,
 * loads the hospital info and opens the main window. ConnectAll needs a connected SessionComponent
 * and advances the splash through detail::splash once per connected component.
 */
#include "core/mdlMain.h"

#include "core/AppState.h"
#include "core/Conversions.h"
#include "core/SharedDb.h"
#include "core/frmSplash.h"

#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/SingleInstance.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <functional>
#include <vector>

namespace mdlMain {
namespace {

using platform::MsgBox;

// Commands may run long on a busy server (the reports above all).
constexpr int kCommandTimeoutSeconds = 240;

// Pairs a component's registered name with the call that fills its slot.
struct Creation {
    QString name;
    std::function<bool(const QString&)> create;
};

// The lambda holds a reference to the global slot and reports success when createComponentAs gave
// a non-null component.
template <typename T> Creation creation(std::unique_ptr<T>& slot, const char* registeredName) {
    return {QString::fromLatin1(registeredName), [&slot](const QString& name) {
                slot = suite::createComponentAs<T>(name);
                return slot != nullptr;
            }};
}

// The suite registers each component under its class name.
const std::vector<Creation>& creations() {
    // Built once, on the first call. CreateComponents follows this order and stops at the first
    // failure, so the slots after it stay empty.
    static const std::vector<Creation> list = {
        creation(ChargeSlipListComponent, "ChargeSlipListComponent"),
        creation(OutPatientListComponent, "OutPatientListComponent"),
        creation(OptionsComponent, "OptionsComponent"),
        creation(CompanyComponent, "CompanyComponent"),
        creation(AdmissionListComponent, "AdmissionListComponent"),
        creation(SessionComponent, "SessionComponent"),
        creation(DrugComponent, "DrugComponent"),
        creation(DrugListComponent, "DrugListComponent"),
        creation(CompanyListComponent, "CompanyListComponent"),
        creation(IssuedMedicinesComponent, "IssuedMedicinesComponent"),
        creation(DosageComponent, "DosageComponent"),
        creation(DosageListComponent, "DosageListComponent"),
        creation(DoctorComponent, "DoctorComponent"),
        creation(DoctorListComponent, "DoctorListComponent"),
        creation(DispensersComponent, "DispensersComponent"),
        creation(CashDateComponent, "CashDateComponent"),
        creation(CashInvoiceComponent, "CashInvoiceComponent"),
        creation(CashNumbersComponent, "CashNumbersComponent"),
        creation(OutPatientComponent, "OutPatientComponent"),
        creation(PatientComponent, "PatientComponent"),
        creation(DispenserListComponent, "DispenserListComponent"),
        creation(PreviousOutPatientListComponent, "PreviousOutPatientListComponent"),
    };
    return list;
}

// The connect member of each data component, in the order they connect.
std::vector<std::function<bool(const QString&)>> connections() {
    // Adapts components whose connect member is InitConnection. The patient and drug components
    // use InitConnect, so they are written out. Each lambda dereferences its component only when
    // called.
    auto init = [](auto& component) {
        return [&component](const QString& cs) { return component->InitConnection(cs); };
    };
    return {
        [](const QString& cs) { return PatientComponent->InitConnect(cs); },
        [](const QString& cs) { return DrugComponent->InitConnect(cs); },
        init(AdmissionListComponent),
        init(DosageComponent),
        init(DrugListComponent),
        init(DosageListComponent),
        init(CompanyComponent),
        init(CompanyListComponent),
        init(DoctorComponent),
        init(DoctorListComponent),
        init(OutPatientComponent),
        init(PreviousOutPatientListComponent),
        init(IssuedMedicinesComponent),
        init(ChargeSlipListComponent),
        init(OptionsComponent),
        init(OutPatientListComponent),
        init(DispensersComponent),
        init(DispenserListComponent),
        init(CashDateComponent),
        init(CashInvoiceComponent),
        init(CashNumbersComponent),
    };
}

// ConnectAll can run with no splash up. The repaint draws the new value at once, because the
// connect loop keeps the thread busy.
void stepSplash() {
    if (!detail::splash)
        return;
    detail::splash->pb->setValue(detail::splash->pb->value() + 1);
    detail::splash->repaint();
}

// Steps 7 to 10 of the start-up, once the session is connected: True when the main window is up.
bool startConnected() {
    db::Connection& connection = SessionComponent->SQLConnection();
    // Set before the first query, so the host query and every component connection share the
    // longer timeout.
    connection.setCommandTimeout(kCommandTimeoutSeconds);

    // The server function gives one row; a null or blank id identifies no workstation, so it
    // counts as no row at all.
    const db::Recordset host = connection.open(QStringLiteral("Select Host_ID() AS HostID"));
    const QString hostId =
        host.recordCount() > 0 ? host.text(QStringLiteral("HostID")).trimmed() : QString();
    if (hostId.isEmpty()) {
        MsgBox(QStringLiteral("No Host ID was detected!  Please refer to your EDP staff."),
               platform::vbCritical, QStringLiteral("OH! NO!"));
        return false;
    }
    // The id is stored only once it has passed the blank check.
    gstrHostID = hostId;

    if (!ConnectAll()) {
        MsgBox(QStringLiteral("Important component was unable to connect to server.;") +
                   QStringLiteral("Please contact EDP personell for assistance."),
               platform::vbInformation);
        return false;
    }
    // Fails without a message of its own; the splash stays up until Main closes it.
    if (!LoadHospitalInfo())
        return false;

    DrugListComponent->CheckStockWarning = false;
    DrugListComponent->DrugsORCSR = true;
    gstrEmployeeCode = SessionComponent->EmployeeCode;
    gstrEmployeeName = SessionComponent->EmployeeName;
    gstrEmployeeInitial = SessionComponent->Initial;

    gfrmPharma = NewMainWindow();
    if (detail::splash)
        detail::splash->close();
    gfrmPharma->show();
    return true;
}

} // namespace

// Creates in the table's order. The first failure shows one message and leaves the remaining slots
// empty.
bool CreateComponents() {
    for (const auto& c : creations()) {
        if (!c.create(c.name)) {
            MsgBox(QStringLiteral("Error Registering DLL"), platform::vbCritical);
            return false;
        }
    }
    return true;
}

bool ConnectAll() {
    int connected = 0;
    const auto steps = connections();
    for (const auto& connect : steps) {
        // Every component receives the session's connection string. The loop stops at the first
        // refusal, so later components stay unconnected.
        if (!connect(SessionComponent->SQLConnection().connectionString()))
            break;
        ++connected;
        stepSplash();
    }

    // The options are read even after a failed connect. For example, if the third connect fails,
    // connected is 2 against 21 steps and the result is False, but the two option globals are
    // still set.
    OptionsComponent->GetOptions();
    passOnFailure(QStringLiteral("mdlMain.ConnectAll"), [] {
        gintCommunicationTimer = conv::toInteger16(OptionsComponent->CommunicationTimer);
        gintSeniorDiscount = conv::toInteger16(OptionsComponent->SeniorCitizenDiscount);
    });
    return connected == int(steps.size());
}

bool LoadHospitalInfo() {
    const db::Recordset rs = SessionComponent->SQLConnection().open(
        QStringLiteral("Select Getdate() AS ServerDate, Company AS Company, Address1 AS Address "
                       "From Patient_Data..tbHospitalInfo LIMIT 1"));
    // An empty table stops start-up without a message.
    if (rs.recordCount() <= 0)
        return false;
    // A missing name or address prints as blank rather than stopping the program.
    gstrHospitalName = rs.text(QStringLiteral("Company"));
    gstrHospitalAddress = rs.text(QStringLiteral("Address"));
    return true;
}

void Main() {
    std::unique_ptr<frmSplash> splash;
    try {
        if (!CreateComponents())
            return;

        // The lock lives in detail::instanceLock for the whole run. When another instance holds
        // it, the reset drops the lock object before the message.
        detail::instanceLock =
            std::make_unique<platform::SingleInstance>(QStringLiteral("PharmacyDispensing"));
        if (!detail::instanceLock->tryLock()) {
            detail::instanceLock.reset();
            MsgBox(QStringLiteral("Pharmacy Dispensing Program Already Loaded...."),
                   platform::vbInformation, QStringLiteral("MESSAGE"));
            return;
        }

        gblnFirstActivate = true;
        gblnShiftChanged = false;

        // The department code is set before ShowMain, so the login sees it.
        SessionComponent->PasswordDeptCode = QStringLiteral("15");
        SessionComponent->ShowMain();
        // Lets pending events run before the splash appears.
        QCoreApplication::processEvents();

        splash = std::make_unique<frmSplash>();
        detail::splash = splash.get();
        splash->show();
        splash->repaint();

        // startConnected's result is not needed here. In every case the splash is closed below and
        // the program ends unless a main window is showing.
        if (!SessionComponent->Connected())
            MsgBox(
                QStringLiteral(
                    "Unable to connect to server. Please contance EDP personell for assistance."),
                platform::vbInformation);
        else
            startConnected();
    } catch (const platform::AppError& e) {
        // Start-up cannot go on after an error: tell it and end without a main window.
        delete gfrmPharma.data();
        gfrmPharma = nullptr;
        MsgBox(e.description());
    } catch (const std::exception& e) {
        delete gfrmPharma.data();
        gfrmPharma = nullptr;
        MsgBox(QString::fromLocal8Bit(e.what()));
    }
    if (splash)
        splash->close();
    // Cleared so that a later ConnectAll or stepSplash never touches the destroyed splash.
    detail::splash = nullptr;
    gblnExitConfirmed = false;
}

// Every code gives the same text.
QString GetResourceText(qint32 code) {
    Q_UNUSED(code)
    // The program carries no string resources of its own.
    return QStringLiteral("An unknown error has occurred!");
}

// A null value gives the default; for example, a null QVariant with default 0 returns 0, while a
// value of 5 returns 5.
QVariant NullToDefault(const QVariant& value, const QVariant& defaultValue) {
    return value.isNull() ? defaultValue : value;
}

void RaiseAppError(qint32 code, const QString& source) {
    // The error number is kAppErrorBase plus code, and the message text comes from
    // GetResourceText.
    throw platform::AppError(platform::AppError::kAppErrorBase + code, GetResourceText(code),
                             source);
}

} // namespace mdlMain
