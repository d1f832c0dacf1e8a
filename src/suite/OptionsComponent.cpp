#include "suite/OptionsComponent.h"

#include "platform/db/Connection.h"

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

} // namespace suite
