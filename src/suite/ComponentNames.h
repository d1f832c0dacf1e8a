/*
 * Defines the name strings under which the suite registers its data components and by which
 * windows create them. Each constant's text equals its own identifier. The registry matches names
 * exactly, so a registration under any other spelling makes createComponent return null for that
 * name. Being inline variables, each is a single object shared by every file that includes this
 * header.
 */
#pragma once

#include <QString>

// The names under which the suite registers its data components; the program creates each by
// its name (suite::createComponent). The session component's name is kSessionComponentName
// (SessionComponent.h).
namespace suite::names {

// These names are looked up with exact, case-sensitive matching in the registry's QHash.
inline const QString PatientComponent = QStringLiteral("PatientComponent");
inline const QString DrugComponent = QStringLiteral("DrugComponent");
inline const QString DrugListComponent = QStringLiteral("DrugListComponent");
inline const QString DosageComponent = QStringLiteral("DosageComponent");
inline const QString DosageListComponent = QStringLiteral("DosageListComponent");
inline const QString DoctorComponent = QStringLiteral("DoctorComponent");
inline const QString DoctorListComponent = QStringLiteral("DoctorListComponent");
inline const QString AdmissionListComponent = QStringLiteral("AdmissionListComponent");
inline const QString StationComponent = QStringLiteral("StationComponent");
inline const QString OptionsComponent = QStringLiteral("OptionsComponent");
inline const QString OutPatientComponent = QStringLiteral("OutPatientComponent");
inline const QString OutPatientListComponent = QStringLiteral("OutPatientListComponent");
inline const QString PreviousOutPatientListComponent =
    QStringLiteral("PreviousOutPatientListComponent");
inline const QString CompanyComponent = QStringLiteral("CompanyComponent");
inline const QString CompanyListComponent = QStringLiteral("CompanyListComponent");
inline const QString ChargeSlipListComponent = QStringLiteral("ChargeSlipListComponent");
inline const QString IssuedMedicinesComponent = QStringLiteral("IssuedMedicinesComponent");
inline const QString DispensersComponent = QStringLiteral("DispensersComponent");
inline const QString DispenserListComponent = QStringLiteral("DispenserListComponent");
inline const QString CashDateComponent = QStringLiteral("CashDateComponent");
inline const QString CashInvoiceComponent = QStringLiteral("CashInvoiceComponent");
inline const QString CashNumbersComponent = QStringLiteral("CashNumbersComponent");

} // namespace suite::names
