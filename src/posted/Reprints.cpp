#include "posted/Reprints.h"

#include "core/BillingGates.h"
#include "core/Posting.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/SlipPrinting.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"

#include <cmath>
#include <functional>

namespace posted {
namespace {

using SlipPrinting::ReportParameters;

QString windowName(ListSide side) {
    return side == ListSide::InPatient ? QStringLiteral("frmListPosted")
                                       : QStringLiteral("frmListPostedOP");
}

// The patient the slip names, as the list's patient component knows it.
struct SlipPatient {
    QString name, id, hospitalNumber, room, doctor, account;
};

bool findPatient(ListSide side, const QString& patientId, SlipPatient& patient) {
    if (side == ListSide::InPatient) {
        suite::PatientComponent& p = *mdlMain::PatientComponent;
        if (!p.LoadInfo(patientId))
            return false;
        patient = {p.PatientName.trimmed(),
                   p.AdmissionNumber.trimmed(),
                   p.HospitalNumber.trimmed(),
                   p.RoomNumber.trimmed(),
                   QString(),
                   QString()};
        return true;
    }
    suite::OutPatientComponent& p = *mdlMain::OutPatientComponent;
    if (!p.Search(patientId))
        return false;
    patient = {p.PatientName.trimmed(),
               p.OPDNumber.trimmed(),
               p.HospitalNumber.trimmed(),
               QString(),
               p.Doctor.trimmed(),
               QStringLiteral("(") + p.AccountNumber.trimmed() + QStringLiteral(") ") +
                   p.AccountName.trimmed()};
    return true;
}

// Runs one reprint; an error comes back with the routine's source.
template <typename Body> ReprintOutcome reprinting(const QString& source, Body body) {
    try {
        return body();
    } catch (const platform::AppError& e) {
        throw e.withSource(source);
    }
}

// One short transaction of a reprint: writing the slip's print lines, or erasing them after the
// print. The printer is never waited on while it is open.
template <typename Body> auto inTransaction(Body body) {
    mdlMain::Posting transaction(mdlMain::sessionConnection());
    auto result = body();
    transaction.commit();
    return result;
}

// Prints the slip for its patient (`print` with the patient found) from the committed print
// lines, then erases them where the slip keeps none (`erase` empty: it keeps them). They are
// erased after a failed print too; that print's error is the one told.
template <typename Print>
void printSlip(ListSide side, const QString& patientId, ReprintOutcome& outcome, Print print,
               const std::function<void()>& erase) {
    const auto eraseNow = [&] {
        if (erase)
            inTransaction([&] {
                erase();
                return true;
            });
    };
    try {
        SlipPatient patient;
        if (!findPatient(side, patientId, patient)) {
            outcome.patientNotFound = true;
        } else {
            print(patient);
            outcome.printed = true;
        }
    } catch (const platform::AppError&) {
        try {
            eraseNow();
        } catch (const platform::AppError&) {
            // The next reprint of the slip erases them before it writes its own.
        }
        throw;
    }
    eraseNow();
}

// Who the slip's header names: the first posted line's poster, whose key the slip reads its print
// lines under, its dispenser and its encoder.
struct SlipHeader {
    QString userKey, dispenser, encoder;
};

// Reads the slip's posted lines back and writes its print lines afresh: `erase` clears them under
// the header's key, `write` writes one line (with the item's description) for each line whose item
// the drug search finds; the others are left out and named in the outcome. Nothing happens when
// no line is posted under the slip. Returns false then.
template <typename Erase, typename Write>
bool rewritePrintLines(const QString& procedure, const QString& patientId, const QString& slip,
                       bool drugNameFirst, ReprintOutcome& outcome, SlipHeader& header, Erase erase,
                       Write write) {
    db::Recordset lines = mdlMain::sessionConnection().call(procedure, {patientId, slip});
    if (lines.recordCount() == 0) {
        outcome.noLines = true;
        return false;
    }
    lines.moveFirst();
    header = {lines.text(QStringLiteral("UserID")), lines.text(QStringLiteral("DispenserName")),
              lines.text(QStringLiteral("Encoder"))};
    erase(lines);
    suite::DrugObject& drug = mdlMain::DrugComponent->Drug;
    for (; !lines.eof(); lines.moveNext()) {
        const QString item = lines.text(QStringLiteral("ItemID"));
        if (!drug.SearchDrug(item)) {
            outcome.leftOut << item.trimmed();
            continue;
        }
        write(lines, item,
              ReprintDescription(drugNameFirst, drug.GenericName, drug.Description, drug.DrugName));
    }
    return true;
}

} // namespace

QString ReprintDescription(bool drugNameFirst, const QString& genericName,
                           const QString& description, const QString& drugName) {
    const QString space = QStringLiteral(" ");
    if (genericName.isEmpty())
        return drugName.trimmed() + space + description.trimmed();
    if (drugNameFirst)
        return drugName.trimmed() + QStringLiteral(" (") + description.trimmed() +
               QStringLiteral(") ") + genericName.trimmed();
    return genericName.trimmed() + space + description.trimmed() + QStringLiteral(" (") +
           drugName.trimmed() + QStringLiteral(")");
}

ReprintOutcome GetChargeRecords(ListSide side, const QString& strIdnum, const QString& StrREfnum,
                                const SlipPanel& panel) {
    const bool inPatient = side == ListSide::InPatient;
    const QString patientId = strIdnum.trimmed();
    const QString slip = StrREfnum.trimmed();
    // Out-patient: the station is looked up before the routine's own error handling starts.
    QString stationCode;
    if (!inPatient)
        stationCode = mdlMain::GetStationID(patientId, slip);
    return reprinting(windowName(side) + QStringLiteral(".GetChargeRecords"), [&] {
        if (inPatient)
            stationCode = mdlMain::GetStationID(patientId, slip);
        const QString station =
            SlipPrinting::SlipStationName(stationCode, inPatient ? panel.station : stationCode);
        ReprintOutcome outcome;
        SlipHeader header;
        // A manual window's out-patient slip (the manual posting's, the employee's).
        bool manualSlip = false;
        // The slip reads its lines under one key: every line is written under the first one's.
        if (!inTransaction([&] {
                return rewritePrintLines(
                    QStringLiteral("Inventory.dbo.Pharma_GetChargePrint"), patientId, slip,
                    inPatient, outcome, header,
                    [&](const db::Recordset& first) {
                        mdlMain::EraseCharge(header.userKey, patientId,
                                             first.text(QStringLiteral("Refnum")));
                        manualSlip =
                            !inPatient && first.field(QStringLiteral("RequestSource")).toInt() != 1;
                    },
                    [&](const db::Recordset& line, const QString& item,
                        const QString& description) {
                        mdlMain::AppendCharge(
                            header.userKey, line.text(QStringLiteral("Refnum")), description,
                            line.field(QStringLiteral("Quantity")).toDouble(),
                            line.money(QStringLiteral("Amount")), patientId, item,
                            inPatient ? line.text(QStringLiteral("DosageID")).trimmed()
                                      : QString());
                    });
            }))
            return outcome;
        const QString& userKey = header.userKey;
        const QString& dispenser = header.dispenser;
        const QString& encoder = header.encoder;

        // The out-patient slip keeps no print lines once printed (or not printed).
        std::function<void()> erase;
        if (!inPatient)
            erase = [&] { mdlMain::EraseCharge(userKey, patientId, slip); };
        printSlip(
            side, patientId, outcome,
            [&](const SlipPatient& patient) {
                ReportParameters parameters = {
                    {QStringLiteral("NAME"), patient.name},
                    {QStringLiteral("ADMNUM"), patient.id},
                    {QStringLiteral("HOSPNUM"), patient.hospitalNumber},
                    {QStringLiteral("ENCODER"), encoder.trimmed()},
                    // A reprint is the slip as printed: the manual windows' slip names the
                    // employee who posted it by code.
                    {QStringLiteral("ISSUEDBY"),
                     manualSlip ? userKey.trimmed() : dispenser.trimmed()},
                    {QStringLiteral("TRANSTYPE"), QStringLiteral("Reprint")},
                    {QStringLiteral("INPUTUSERID"), userKey.trimmed()},
                    {QStringLiteral("REFNUM"), slip},
                    {QStringLiteral("STATION"), station},
                    {QStringLiteral("AGE"), panel.age.trimmed()},
                    {QStringLiteral("SEX"), panel.sex.trimmed()},
                    {QStringLiteral("HOSPITALNAME"), mdlMain::gstrHospitalName},
                    {QStringLiteral("HOSPITALADDRESS"), mdlMain::gstrHospitalAddress},
                };
                if (inPatient)
                    parameters << ReportParameters{
                        {QStringLiteral("ROOM"), patient.room},
                        {QStringLiteral("DOCTOR"), panel.doctor.trimmed()},
                        {QStringLiteral("COMPANY"), mdlMain::SearchAccount(patient.id)},
                    };
                else
                    // The out-patient slip's room and account lines name the visit's doctor and
                    // account.
                    parameters << ReportParameters{
                        {QStringLiteral("ROOM"), patient.doctor},
                        {QStringLiteral("ACCOUNT"), patient.account},
                        {QStringLiteral("@REFNUMBER"), slip},
                        {QStringLiteral("@IDNUM"), patient.id},
                        {QStringLiteral("@VARUSERID"), userKey},
                    };
                SlipPrinting::PrintSlipReportRaising(inPatient
                                                         ? QStringLiteral("\\ChargeSlip.rpt")
                                                         : QStringLiteral("\\OPDChargeSlip.rpt"),
                                                     parameters, false, false);
            },
            erase);
        return outcome;
    });
}

ReprintOutcome GetCreditMemo(ListSide side, const QString& strIdnum, const QString& StrREfnum,
                             qint16 intOption) {
    const bool inPatient = side == ListSide::InPatient;
    const QString patientId = strIdnum.trimmed();
    const QString memo = StrREfnum.trimmed();
    return reprinting(windowName(side) + QStringLiteral(".GetCreditMemo"), [&] {
        ReprintOutcome outcome;
        SlipHeader header;
        if (!inTransaction([&] {
                return rewritePrintLines(
                    QStringLiteral("Inventory.dbo.Pharma_GetCMPrint"), patientId, memo, false,
                    outcome, header,
                    [&](const db::Recordset&) {
                        mdlMain::EraseCM(header.userKey, patientId, memo);
                    },
                    [&](const db::Recordset& line, const QString&, const QString& description) {
                        mdlMain::AppendCM(
                            header.userKey, memo, description,
                            std::abs(line.field(QStringLiteral("Quantity")).toDouble()),
                            line.money(QStringLiteral("Amount")),
                            line.text(QStringLiteral("Refnum")), 0, patientId);
                    });
            }))
            return outcome;
        const QString& userKey = header.userKey;
        const QString& dispenser = header.dispenser;
        const QString& encoder = header.encoder;

        std::function<void()> erase;
        if (!inPatient)
            erase = [&] { mdlMain::EraseCM(userKey, patientId, memo); };
        printSlip(
            side, patientId, outcome,
            [&](const SlipPatient& patient) {
                const QString report = QStringLiteral("\\") +
                                       (inPatient ? QString() : QStringLiteral("OPD")) +
                                       (intOption == 1 ? QStringLiteral("CMSlip_2.rpt")
                                                       : QStringLiteral("AdjustSlip_2.rpt"));
                ReportParameters parameters = {
                    {QStringLiteral("NAME"), patient.name},
                    {QStringLiteral("ADMNUM"), inPatient ? patient.id : patientId},
                    {QStringLiteral("HOSPNUM"), patient.hospitalNumber},
                    {QStringLiteral("ENCODER"), encoder.trimmed()},
                    {QStringLiteral("RECEIVED"), dispenser.trimmed()},
                    {QStringLiteral("INPUTUSERID"), userKey.trimmed()},
                    {QStringLiteral("REFNUM"), memo},
                    {QStringLiteral("HOSPITALNAME"), mdlMain::gstrHospitalName},
                    {QStringLiteral("HOSPITALADDRESS"), mdlMain::gstrHospitalAddress},
                };
                if (inPatient)
                    parameters.append({QStringLiteral("ROOM"), patient.room});
                SlipPrinting::PrintSlipReportRaising(report, parameters, false, false);
            },
            erase);
        return outcome;
    });
}

void TellReprintOutcome(const ReprintOutcome& outcome, const QString& slip) {
    if (outcome.noLines) {
        platform::MsgBox(QStringLiteral("Nothing was printed: no line of slip ") + slip.trimmed() +
                             QStringLiteral(" is posted to this patient."),
                         platform::vbInformation);
        return;
    }
    if (outcome.patientNotFound)
        platform::MsgBox(QStringLiteral("Nothing was printed: the patient of slip ") +
                             slip.trimmed() + QStringLiteral(" was not found."),
                         platform::vbInformation);
    if (!outcome.leftOut.isEmpty())
        platform::MsgBox(QStringLiteral("These items were not found and are not on slip ") +
                             slip.trimmed() + QStringLiteral(": ") +
                             outcome.leftOut.join(QStringLiteral(", ")) + QStringLiteral("."),
                         platform::vbInformation);
}

} // namespace posted
