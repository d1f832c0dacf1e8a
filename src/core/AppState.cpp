/*
 * Holds the application-wide state of mdlMain: the suite's component objects, the signed-in
 * employee and workstation strings, discount and report-date settings, start-up flags, the shared
 * info objects, the main window, and the start-up lock and splash. releaseAll tears the owned
 * objects down in a fixed order. resetForTests does the same, then runs every function given to
 * registerStateReset and puts each plain value back to its default. Other files can hand their own
 * reset functions to registerStateReset, so resetForTests reaches their state without this file
 * naming it.
 */
#include "core/AppState.h"
#include "core/frmSplash.h"
#include "core/mdlMain.h"

#include <vector>

#include "platform/SingleInstance.h"
#include "platform/db/Recordset.h"

namespace mdlMain {

// Each component is owned here alone. releaseAll resets all of them, with SessionComponent after
// all the others.
std::unique_ptr<suite::SessionComponent> SessionComponent;
std::unique_ptr<suite::PatientComponent> PatientComponent;
std::unique_ptr<suite::DrugComponent> DrugComponent;
std::unique_ptr<suite::DrugListComponent> DrugListComponent;
std::unique_ptr<suite::DosageComponent> DosageComponent;
std::unique_ptr<suite::DosageListComponent> DosageListComponent;
std::unique_ptr<suite::DoctorComponent> DoctorComponent;
std::unique_ptr<suite::DoctorListComponent> DoctorListComponent;
std::unique_ptr<suite::OutPatientComponent> OutPatientComponent;
std::unique_ptr<suite::OutPatientListComponent> OutPatientListComponent;
std::unique_ptr<suite::PreviousOutPatientListComponent> PreviousOutPatientListComponent;
std::unique_ptr<suite::AdmissionListComponent> AdmissionListComponent;
std::unique_ptr<suite::CompanyComponent> CompanyComponent;
std::unique_ptr<suite::CompanyListComponent> CompanyListComponent;
std::unique_ptr<suite::ChargeSlipListComponent> ChargeSlipListComponent;
std::unique_ptr<suite::IssuedMedicinesComponent> IssuedMedicinesComponent;
std::unique_ptr<suite::DispensersComponent> DispensersComponent;
std::unique_ptr<suite::DispenserListComponent> DispenserListComponent;
std::unique_ptr<suite::CashDateComponent> CashDateComponent;
std::unique_ptr<suite::CashInvoiceComponent> CashInvoiceComponent;
std::unique_ptr<suite::CashNumbersComponent> CashNumbersComponent;
std::unique_ptr<suite::OptionsComponent> OptionsComponent;

QString gstrEmployeeCode;
QString gstrEmployeeName;
QString gstrEmployeeInitial;
QString gstrHostID;
QString gstrHospitalName;
QString gstrHospitalAddress;

// These numbers start at zero, and resetForTests returns them to zero.
qint16 gintCommunicationTimer = 0;
qint16 gintSeniorDiscount = 0;
double gdblSeniorDiscount = 0;
double gdblOtherDiscount = 0;
double gdblCashDiscountRate = 0;
QString gstrCashReportDate;

bool gblnFirstActivate = false;
bool gblnShiftChanged = false;
bool gblnExitConfirmed = false;
bool gblnRefreshList = false;
bool gblnCashFirstActivate = false;
bool gblnLimitsConfirmed = false;
bool gblnBarcodeChange = false;
bool gblnBarcodeRetry = false;
bool gblnBarcodeCancel = false;
bool gblnBarcodeClosed = false;
QVariant gvarLookupResult;

// These are shared pointers, so resetting them here drops only this reference. Objects another
// holder still keeps stay alive.
std::shared_ptr<MasterPatientInfo> gobjMasterPatientInfo;
std::shared_ptr<clsDrugInfo> gobjDrugInfo;
std::shared_ptr<db::Recordset> grsDrugInfo;
std::shared_ptr<clsShift> gobjShift;
std::shared_ptr<clsAssessInfo> gobjAssessInfo;
std::shared_ptr<clsCashInfo> gobjCashInfo;
std::shared_ptr<clsEmployeeReg> gobjEmployeeReg;

// A QPointer turns null when its window is destroyed, so a window closed elsewhere leaves nothing
// here to delete.
QPointer<QMainWindow> gfrmPharma;

namespace detail {
std::unique_ptr<platform::SingleInstance> instanceLock;
QPointer<frmSplash> splash;
} // namespace detail

void releaseAll() {
    // Deletes the main window directly. When the pointer is already null, the delete does nothing.
    delete gfrmPharma.data();
    gfrmPharma = nullptr;
    // The splash is only forgotten here, not deleted.
    detail::splash = nullptr;

    gobjMasterPatientInfo.reset();
    gobjDrugInfo.reset();
    grsDrugInfo.reset();
    gobjShift.reset();
    gobjAssessInfo.reset();
    gobjCashInfo.reset();
    gobjEmployeeReg.reset();

    // The order matters: the shared objects go first, then the components in the listed order,
    // with SessionComponent after every other component.
    PatientComponent.reset();
    DrugComponent.reset();
    DrugListComponent.reset();
    DosageComponent.reset();
    DosageListComponent.reset();
    DoctorComponent.reset();
    DoctorListComponent.reset();
    OutPatientComponent.reset();
    OutPatientListComponent.reset();
    PreviousOutPatientListComponent.reset();
    AdmissionListComponent.reset();
    CompanyComponent.reset();
    CompanyListComponent.reset();
    ChargeSlipListComponent.reset();
    IssuedMedicinesComponent.reset();
    DispensersComponent.reset();
    DispenserListComponent.reset();
    CashDateComponent.reset();
    CashInvoiceComponent.reset();
    CashNumbersComponent.reset();
    OptionsComponent.reset();
    SessionComponent.reset();

    // The lock is released last, so it is still held while everything else is torn down.
    detail::instanceLock.reset();
}

namespace {
// This is a function-local static, so the vector is built on its first call. A registration made
// during another file's static initialization therefore finds it ready.
std::vector<void (*)()>& stateResets() {
    static std::vector<void (*)()> resets;
    return resets;
}
} // namespace

// Appends without checking for duplicates, so a function registered twice runs twice. Always
// returns true.
bool registerStateReset(void (*reset)()) {
    stateResets().push_back(reset);
    return true;
}

void resetForTests() {
    // releaseAll already resets the components, the shared objects, the main window and the lock.
    // The registered resets then run in the order they were registered, before the plain values
    // below are cleared.
    releaseAll();
    for (auto reset : stateResets())
        reset();
    gstrEmployeeCode.clear();
    gstrEmployeeName.clear();
    gstrEmployeeInitial.clear();
    gstrHostID.clear();
    gstrHospitalName.clear();
    gstrHospitalAddress.clear();
    gintCommunicationTimer = 0;
    gintSeniorDiscount = 0;
    gdblSeniorDiscount = 0;
    gdblOtherDiscount = 0;
    gdblCashDiscountRate = 0;
    gstrCashReportDate.clear();
    gblnFirstActivate = false;
    gblnShiftChanged = false;
    gblnExitConfirmed = false;
    gblnRefreshList = false;
    gblnCashFirstActivate = false;
    gblnLimitsConfirmed = false;
    gblnBarcodeChange = false;
    gblnBarcodeRetry = false;
    gblnBarcodeCancel = false;
    gblnBarcodeClosed = false;
    gvarLookupResult = QVariant();
}

} // namespace mdlMain
