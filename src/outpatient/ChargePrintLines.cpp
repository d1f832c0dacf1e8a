/*
 * Rebuilds an out-patient charge slip's print lines from the lines posted under it, and maps a
 * slip header to the report's parameters. RebuildChargePrint reads the posted lines back, calls
 * EraseCharge once, then appends one print line per found item. All of this happens inside one
 * Posting that is committed at the end. SlipDescription gives each line its text.
 */
#include "outpatient/ChargePrintLines.h"

#include "core/Posting.h"
#include "core/SharedDb.h"
#include "core/SlipPrintLines.h"
#include "core/mdlMain.h"
#include "platform/db/Connection.h"

namespace outpatient {

QString SlipDescription(const QString& genericName, const QString& description,
                        const QString& drugName) {
    // A generic of only spaces counts as none, because it is trimmed before the test.
    const QString generic = genericName.trimmed();
    // Example: generic "G1", description "10 mg" and name "N1" give "G1 10 mg (N1)". With a blank
    // generic they give "N1 10 mg".
    if (!generic.isEmpty())
        return generic + QLatin1Char(' ') + description.trimmed() + QStringLiteral(" (") +
               drugName.trimmed() + QLatin1Char(')');
    return drugName.trimmed() + QLatin1Char(' ') + description.trimmed();
}

QString RebuildChargePrint(const QString& patientId, const QString& slipNumber) {
    const db::Recordset posted = mdlMain::sessionConnection().call(
        QStringLiteral("Inventory.dbo.Pharma_GetChargePrint"), {patientId, slipNumber});
    // With nothing posted, the function erases nothing and returns an empty key.
    if (posted.recordCount() == 0)
        return {};
    db::Recordset lines = posted;
    lines.moveFirst();
    // The lines are replaced as a whole: one transaction, and one write to the disk.
    mdlMain::Posting writing(mdlMain::sessionConnection());
    // The erase and the returned key use the first row's UserID and Refnum. Each appended line
    // takes its own row's values.
    const QString userKey = lines.text(QStringLiteral("UserID"));
    mdlMain::EraseCharge(userKey, patientId, lines.text(QStringLiteral("Refnum")));

    suite::DrugObject& drug = mdlMain::DrugComponent->Drug;
    for (; !lines.eof(); lines.moveNext()) {
        const QString item = lines.text(QStringLiteral("ItemID"));
        // A line whose item is not found is left off the slip.
        if (!drug.SearchDrug(item))
            continue;
        mdlMain::AppendCharge(lines.text(QStringLiteral("UserID")),
                              lines.text(QStringLiteral("Refnum")),
                              SlipDescription(drug.GenericName, drug.Description, drug.DrugName),
                              lines.field(QStringLiteral("Quantity")).toDouble(),
                              lines.money(QStringLiteral("Amount")), patientId, item, QString());
    }
    // The commit comes only after every append.
    writing.commit();
    return userKey;
}

SlipPrinting::ReportParameters SlipParameters(const SlipHeader& slip) {
    // The slip number fills both REFNUM and @REFNUMBER, and the patient id fills both ADMNUM and
    // @IDNUM. ENCODER and the hospital fields come from session globals, not from the header.
    return {
        {QStringLiteral("NAME"), slip.name},
        {QStringLiteral("ADMNUM"), slip.patientId},
        {QStringLiteral("HOSPNUM"), slip.hospitalNumber},
        {QStringLiteral("ROOM"), slip.room},
        {QStringLiteral("ENCODER"), mdlMain::gstrEmployeeInitial},
        {QStringLiteral("ISSUEDBY"), slip.issuedBy},
        {QStringLiteral("TRANSTYPE"), slip.transactionType},
        {QStringLiteral("INPUTUSERID"), slip.userKey},
        {QStringLiteral("REFNUM"), slip.slipNumber},
        {QStringLiteral("ACCOUNT"), slip.account},
        {QStringLiteral("@REFNUMBER"), slip.slipNumber},
        {QStringLiteral("@IDNUM"), slip.patientId},
        {QStringLiteral("@VARUSERID"), slip.userKey},
        {QStringLiteral("STATION"), slip.station},
        {QStringLiteral("AGE"), slip.age},
        {QStringLiteral("SEX"), slip.sex},
        {QStringLiteral("HOSPITALNAME"), mdlMain::gstrHospitalName},
        {QStringLiteral("HOSPITALADDRESS"), mdlMain::gstrHospitalAddress},
    };
}

} // namespace outpatient
