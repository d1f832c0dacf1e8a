/*
 * Reads and writes the pharmacy's two options in Inventory.tbPharmaOptions and mirrors them in the
 * CommunicationTimer and SeniorCitizenDiscount fields. GetOptions clears both fields before
 * anything else, so a false return leaves them as null QVariants. UpdateOptions writes both values
 * inside one transaction.
 */
#include "suite/OptionsComponent.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

namespace suite {

bool OptionsComponent::GetOptions() {
    CommunicationTimer = QVariant();
    SeniorCitizenDiscount = QVariant();
    // Not connected: nothing to read from, so both options stay empty.
    if (!isConnected())
        return false;
    auto rs = connection().open(QStringLiteral(
        "SELECT CommunicationTimer, SeniorCitizenDiscount FROM Inventory.tbPharmaOptions LIMIT 1"));
    if (rs.recordCount() == 0)
        return false;
    CommunicationTimer = rs.field(QStringLiteral("CommunicationTimer"));
    SeniorCitizenDiscount = rs.field(QStringLiteral("SeniorCitizenDiscount"));
    return true;
}

bool OptionsComponent::UpdateOptions(int communicationTimer, int seniorCitizenDiscount) {
    if (!isConnected())
        return false;
    const QVariantList values = {communicationTimer, seniorCitizenDiscount};
    db::Transaction transaction(connection());
    // The UPDATE has no WHERE clause, so it sets every row. Only when it touches no rows, as with
    // an empty table, does the INSERT create one. This way the first save and later saves share
    // one path.
    if (connection().execute(QStringLiteral("UPDATE Inventory.tbPharmaOptions SET "
                                            "CommunicationTimer = ?, SeniorCitizenDiscount = ?"),
                             values) == 0)
        connection().execute(QStringLiteral("INSERT INTO Inventory.tbPharmaOptions "
                                            "(CommunicationTimer, SeniorCitizenDiscount) "
                                            "VALUES (?, ?)"),
                             values);
    transaction.commit();
    // The fields change only after the commit, so they are left as they were whenever the commit
    // is not reached.
    CommunicationTimer = communicationTimer;
    SeniorCitizenDiscount = seniorCitizenDiscount;
    return true;
}

} // namespace suite
