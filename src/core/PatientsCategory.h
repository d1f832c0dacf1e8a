#pragma once

#include <QString>
#include <optional>

// The categories a drug profile prints for an admission: age and sex, and "Y"/"N" for senior
// citizen (SR), patient's own medicines (PM) and cash (CASH).
struct PatientsCategory {
    QString Age;
    QString Sex;
    QString SR;
    QString PM;
    QString CASH;
};

// Reads them through Inventory..Pharma_GetPharmaPatientsCategory on the session's connection:
// SR and PM are "Y" when their field is true, CASH is "N" when its field is true (the medicines
// go on the account), a NULL flag counting as not true. Nothing when the procedure returns no
// row. Raises AppError when the call fails.
std::optional<PatientsCategory> GetPatientsCategory(const QString& admission);
