#pragma once

#include "suite/AdmissionListComponent.h"
#include "suite/CashDateComponent.h"
#include "suite/CashInvoiceComponent.h"
#include "suite/CashNumbersComponent.h"
#include "suite/ChargeSlipListComponent.h"
#include "suite/CompanyComponent.h"
#include "suite/CompanyListComponent.h"
#include "suite/DispenserListComponent.h"
#include "suite/DispensersComponent.h"
#include "suite/DoctorComponent.h"
#include "suite/DoctorListComponent.h"
#include "suite/DosageComponent.h"
#include "suite/DosageListComponent.h"
#include "suite/DrugComponent.h"
#include "suite/DrugListComponent.h"
#include "suite/IssuedMedicinesComponent.h"
#include "suite/OptionsComponent.h"
#include "suite/OutPatientComponent.h"
#include "suite/OutPatientListComponent.h"
#include "suite/PatientComponent.h"
#include "suite/PreviousOutPatientListComponent.h"
#include "suite/SessionComponent.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <memory>

namespace db {
class Recordset;
}

class MasterPatientInfo;
class clsDrugInfo;
class clsShift;
class clsAssessInfo;
class clsCashInfo;
class clsEmployeeReg;

// The program's start-up and its application-wide state.
namespace mdlMain {

// The suite's components, created once by CreateComponents and kept for the run.
extern std::unique_ptr<suite::SessionComponent> SessionComponent;
extern std::unique_ptr<suite::PatientComponent> PatientComponent;
extern std::unique_ptr<suite::DrugComponent> DrugComponent;
extern std::unique_ptr<suite::DrugListComponent> DrugListComponent;
extern std::unique_ptr<suite::DosageComponent> DosageComponent;
extern std::unique_ptr<suite::DosageListComponent> DosageListComponent;
extern std::unique_ptr<suite::DoctorComponent> DoctorComponent;
extern std::unique_ptr<suite::DoctorListComponent> DoctorListComponent;
extern std::unique_ptr<suite::OutPatientComponent> OutPatientComponent;
extern std::unique_ptr<suite::OutPatientListComponent> OutPatientListComponent;
extern std::unique_ptr<suite::PreviousOutPatientListComponent> PreviousOutPatientListComponent;
extern std::unique_ptr<suite::AdmissionListComponent> AdmissionListComponent;
extern std::unique_ptr<suite::CompanyComponent> CompanyComponent;
extern std::unique_ptr<suite::CompanyListComponent> CompanyListComponent;
extern std::unique_ptr<suite::ChargeSlipListComponent> ChargeSlipListComponent;
extern std::unique_ptr<suite::IssuedMedicinesComponent> IssuedMedicinesComponent;
extern std::unique_ptr<suite::DispensersComponent> DispensersComponent;
extern std::unique_ptr<suite::DispenserListComponent> DispenserListComponent;
extern std::unique_ptr<suite::CashDateComponent> CashDateComponent;
extern std::unique_ptr<suite::CashInvoiceComponent> CashInvoiceComponent;
extern std::unique_ptr<suite::CashNumbersComponent> CashNumbersComponent;
extern std::unique_ptr<suite::OptionsComponent> OptionsComponent;

// Current employee and workstation.
extern QString gstrEmployeeCode;
extern QString gstrEmployeeName;
extern QString gstrEmployeeInitial;
extern QString gstrHostID;
extern QString gstrHospitalName;
extern QString gstrHospitalAddress;

// Rates and options.
extern qint16 gintCommunicationTimer;
extern qint16 gintSeniorDiscount;
extern double gdblSeniorDiscount;
extern double gdblOtherDiscount;
extern double gdblCashDiscountRate;
extern QString gstrCashReportDate;

// Flags by which the windows talk to each other.
extern bool gblnFirstActivate;
extern bool gblnShiftChanged;
extern bool gblnExitConfirmed;
extern bool gblnRefreshList;
extern bool gblnCashFirstActivate;
extern bool gblnLimitsConfirmed;
extern bool gblnBarcodeChange;
extern bool gblnBarcodeRetry;
extern bool gblnBarcodeCancel;
extern bool gblnBarcodeClosed;
extern QVariant gvarLookupResult;

// Shared records, one each for the run, created on first use: FirstUse(gobjShift).GetShiftTime().
extern std::shared_ptr<MasterPatientInfo> gobjMasterPatientInfo;
extern std::shared_ptr<clsDrugInfo> gobjDrugInfo;
extern std::shared_ptr<db::Recordset> grsDrugInfo;
extern std::shared_ptr<clsShift> gobjShift;
extern std::shared_ptr<clsAssessInfo> gobjAssessInfo;
extern std::shared_ptr<clsCashInfo> gobjCashInfo;
extern std::shared_ptr<clsEmployeeReg> gobjEmployeeReg;

template <typename T> T& FirstUse(std::shared_ptr<T>& slot) {
    if (!slot)
        slot = std::make_shared<T>();
    return *slot;
}

// The one main window (the request board), created by Main through NewMainWindow.
extern QPointer<QMainWindow> gfrmPharma;
// Creates and loads the main window. Defined by the board, so that start-up reaches it without
// including it.
QMainWindow* NewMainWindow();

// The start-up procedure. When it returns without a main window the program ends.
void Main();
// Creates the suite's components by their registered names; False (after its message) when one
// cannot be created.
bool CreateComponents();
// Connects the data components with the session's connection string and reads the options.
bool ConnectAll();
// Reads the hospital's name and address; False when the table has no row.
bool LoadHospitalInfo();

QString GetResourceText(qint32 code);
QVariant NullToDefault(const QVariant& value, const QVariant& defaultValue);
// Raises the application-defined error `code` from `source` ("Object.Routine").
[[noreturn]] void RaiseAppError(qint32 code, const QString& source);

// Releases the main window, the shared records and the components (the end of the run).
void releaseAll();
// Tests: releases everything and puts every application-wide value back to its zero value,
// including the surviving properties of every window that registered its reset.
void resetForTests();
// A window whose properties survive between showings registers how to clear them (once, from a
// static initialiser in its own file): `mdlMain::registerStateReset(&frmShift::resetState)`.
bool registerStateReset(void (*reset)());

} // namespace mdlMain
