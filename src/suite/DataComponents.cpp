// The suite's data components, registered under the names the program creates them by.

#include "suite/ComponentNames.h"
#include "suite/Components.h"

namespace suite {
namespace {

// Registers a factory under `name` that builds a new T on each call and passes that same name to
// T's constructor. The lambda captures the name by value, so the name outlives this call.
template <typename T> void add(const QString& name) {
    registerComponent(name, [name] { return std::make_unique<T>(name); });
}

} // namespace

// Registers 22 component types, each under the names constant spelled like its class. The program
// can then create any of these components by name through registerComponent's factories.
void registerDataComponents() {
    add<PatientComponent>(names::PatientComponent);
    add<DrugComponent>(names::DrugComponent);
    add<DrugListComponent>(names::DrugListComponent);
    add<DosageComponent>(names::DosageComponent);
    add<DosageListComponent>(names::DosageListComponent);
    add<DoctorComponent>(names::DoctorComponent);
    add<DoctorListComponent>(names::DoctorListComponent);
    add<AdmissionListComponent>(names::AdmissionListComponent);
    add<StationComponent>(names::StationComponent);
    add<OptionsComponent>(names::OptionsComponent);
    add<OutPatientComponent>(names::OutPatientComponent);
    add<OutPatientListComponent>(names::OutPatientListComponent);
    add<PreviousOutPatientListComponent>(names::PreviousOutPatientListComponent);
    add<CompanyComponent>(names::CompanyComponent);
    add<CompanyListComponent>(names::CompanyListComponent);
    add<ChargeSlipListComponent>(names::ChargeSlipListComponent);
    add<IssuedMedicinesComponent>(names::IssuedMedicinesComponent);
    add<DispensersComponent>(names::DispensersComponent);
    add<DispenserListComponent>(names::DispenserListComponent);
    add<CashDateComponent>(names::CashDateComponent);
    add<CashInvoiceComponent>(names::CashInvoiceComponent);
    add<CashNumbersComponent>(names::CashNumbersComponent);
}

} // namespace suite
