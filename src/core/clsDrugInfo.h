#pragma once

#include "platform/Money.h"

#include <QString>

// One item at one stock location; one instance for the run (mdlMain::gobjDrugInfo). Properties
// keep the last item found.
class clsDrugInfo {
public:
    double UnitCost = 0;
    bool Discounted = false;
    QString Classification;
    QString DrugName;
    QString Description;
    double StockOnHand = 0;
    platform::Money SellingPriceIn;
    platform::Money SellingPriceOut;
    // Loads the item at the location; False (properties kept) when there is none. Failures come
    // back with the source "clsDrugInfo.Search"; properties read before the failing column keep
    // their new values.
    bool Search(const QString& strItemID, const QString& strLocationID);
    // False for an item that must not be dispensed.
    bool Active = false;
};
