#pragma once

#include "core/Door.h"
#include "core/PatientsCategory.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// The viewer's report table: per report number its file, the window's caption, the parameter
// fields it fills and from what, whether it gets the hospital fields, and where its tables are.
namespace reports {

struct ReportRow {
    int code = 0;
    QString file;    // in the reports folder
    QString caption; // empty: the window keeps "View Report"
    bool hospitalFields = true;
    bool groupTree = true; // the viewer's display option
    QString database = QStringLiteral("Inventory");
};

// The row of a report number; nullptr outside 1 to 27.
const ReportRow* reportRow(int code);

using ParameterValues = QList<QPair<QString, QVariant>>;

// The values of the row's parameter fields, under their trimmed upper-case names: texts, the
// totals as numbers. `category` is what the drug profile (16) prints of the patient. Raises
// AppError "Type mismatch" when report 20 or 21 gets a date it cannot read.
ParameterValues reportParameters(int code, const door::ReportInputs& in,
                                 const PatientsCategory& category);

} // namespace reports
