#pragma once

#include "suite/Component.h"

#include <QDate>

namespace suite {

// The cash report date: the day the cashiers' cash report is open for, to which the cash sales
// of every workstation are reported. The cashiers open and close it; the pharmacy only reads it.
class CashDateComponent : public DataComponent {
public:
    using DataComponent::DataComponent;

    // Loads the current cash report date into ReportDate: the latest report date still open, or
    // the server's today when none is.
    void GetReportStatus();
    QDate ReportDate;
};

} // namespace suite
