#pragma once

#include "core/SlipPrinting.h"

#include <QString>

// The print lines of an out-patient charge slip, rebuilt from what was posted: the request
// window, the manual out-patient window and the employee window print their slip from them.
namespace outpatient {

// The slip's print lines afresh from the patient's posted lines of that slip (read back through
// Inventory.dbo.Pharma_GetChargePrint), one per line whose item is found, described "G D (N)"
// (generic, description, name) or "N D" without a generic. Returns the user key they were
// written under, the employee who posted the first line; empty when nothing was posted.
QString RebuildChargePrint(const QString& patientId, const QString& slipNumber);

// How a slip line describes an item: "G D (N)", or "N D" when it has no generic name.
QString SlipDescription(const QString& genericName, const QString& description,
                        const QString& drugName);

// The out-patient charge slip's report, which the request window and the manual window print.
inline const QString kChargeSlipReport = QStringLiteral("\\OPDChargeSlip.rpt");

// What an out-patient charge slip ("OPDChargeSlip.rpt") shows above its lines.
struct SlipHeader {
    QString name;
    QString patientId; // the OPD number printed, ADMNUM and @IDNUM
    QString hospitalNumber;
    QString room;
    QString issuedBy;
    QString transactionType; // "CF" a request's slip, "MP" a manual posting
    QString userKey;         // the key the slip's print lines were written under
    QString slipNumber;
    QString account;
    QString station;
    QString age;
    QString sex;
};
SlipPrinting::ReportParameters SlipParameters(const SlipHeader& slip);

} // namespace outpatient
