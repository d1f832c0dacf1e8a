#pragma once

#include "suite/Component.h"

#include <QVariant>

namespace suite {

// The admission pick-list.
class AdmissionListComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Shows the list filtered by the typed text and returns the admission number picked, "" when
    // none. Option 1 lists the patients in the hospital; 2 every admission, discharged ones too.
    QString ShowList(const QVariant& searchText = QVariant(), const QVariant& option = 1);
};

} // namespace suite
