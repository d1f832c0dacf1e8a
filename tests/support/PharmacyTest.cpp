#include "support/PharmacyTest.h"

#include "core/mdlMain.h"
#include "platform/Clock.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"
#include "suite/Component.h"

#include <QApplication>
#include <QWidget>

namespace support {
namespace {

void resetRunState() {
    mdlMain::resetForTests();
    suite::testing::reset();
    platform::clock::reset();
}

template <typename T> void fallback(const char* name) {
    const QString registered = QString::fromLatin1(name);
    suite::registerComponent(registered, [registered] { return std::make_unique<T>(registered); });
}

} // namespace

void PharmacyTest::registerSuiteComponents() {
    static const bool done = [] {
        fallback<suite::ChargeSlipListComponent>("ChargeSlipListComponent");
        fallback<suite::OutPatientListComponent>("OutPatientListComponent");
        fallback<suite::OptionsComponent>("OptionsComponent");
        fallback<suite::CompanyComponent>("CompanyComponent");
        fallback<suite::AdmissionListComponent>("AdmissionListComponent");
        fallback<suite::DrugComponent>("DrugComponent");
        fallback<suite::DrugListComponent>("DrugListComponent");
        fallback<suite::CompanyListComponent>("CompanyListComponent");
        fallback<suite::IssuedMedicinesComponent>("IssuedMedicinesComponent");
        fallback<suite::DosageComponent>("DosageComponent");
        fallback<suite::DosageListComponent>("DosageListComponent");
        fallback<suite::DoctorComponent>("DoctorComponent");
        fallback<suite::DoctorListComponent>("DoctorListComponent");
        fallback<suite::DispensersComponent>("DispensersComponent");
        fallback<suite::CashDateComponent>("CashDateComponent");
        fallback<suite::CashInvoiceComponent>("CashInvoiceComponent");
        fallback<suite::CashNumbersComponent>("CashNumbersComponent");
        fallback<suite::OutPatientComponent>("OutPatientComponent");
        fallback<suite::PatientComponent>("PatientComponent");
        fallback<suite::DispenserListComponent>("DispenserListComponent");
        fallback<suite::PreviousOutPatientListComponent>("PreviousOutPatientListComponent");
        // The suite's own registrations replace the stand-ins.
        suite::registerComponents();
        return true;
    }();
    Q_UNUSED(done)
}

PharmacyTest::PharmacyTest() {
    platform::settings::setFilePath(scratch.filePath(QStringLiteral("user.ini")));
    platform::SingleInstance::setLockFolder(scratch.path());
    qunsetenv("PHARMACY_DATA");
}

void PharmacyTest::SetUp() {
    ASSERT_TRUE(scratch.isValid());
    registerSuiteComponents();
    resetRunState();
}

void PharmacyTest::TearDown() {
    messages.verify();
    resetRunState();
    // Windows a test left open must not leak into the next one.
    for (QWidget* w : QApplication::topLevelWidgets())
        w->close();
    platform::SingleInstance::setLockFolder(QString());
    platform::settings::setFilePath(QString());
}

} // namespace support
