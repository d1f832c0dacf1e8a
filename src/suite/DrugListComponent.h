#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The drug pick-list over the pharmacy's stock.
class DrugListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // True: items out of stock stand out in the list.
    bool CheckStockWarning = true;
    // True: the list holds the central supply room's supplies beside the drugs; False: drugs only.
    bool DrugsORCSR = false;

    // Shows the list and returns the item code picked, "" when none. `searchText` filters it as
    // it opens; a `genericCode` lists the products of that generic instead; `browseOnly` True
    // opens it as the drug inquiry; `openOn` names the item the list opens on when it lists it.
    // The second and third places are not used.
    QString ShowList(const QVariant& searchText = QVariant(), const QVariant& = QVariant(),
                     const QVariant& = QVariant(), const QVariant& genericCode = QVariant(),
                     const QVariant& browseOnly = QVariant(), const QString& openOn = QString());
};

} // namespace suite
