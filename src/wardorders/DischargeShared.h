#pragma once

#include <QPixmap>
#include <QString>
#include <QVariant>

class QWidget;

// What the two discharge windows share.
namespace discharge {

// The department the discharge windows work for.
inline const QString kDepartment = QStringLiteral("PH");

// A date read from a notice row as the windows show it: "mm/dd/yyyy", followed by the time when
// the value has one; empty for NULL.
QString generalDate(const QVariant& value);

// The status pictures of the notice list, by key: "clear" (cleared) and "open" (not cleared).
QPixmap statusPicture(const QString& key);

// "Sorry, but you cannot clear patient with pending requests." (title "With Pending").
void ShowWithPending();

// The hourglass over the application while a statement runs.
class Hourglass {
public:
    Hourglass();
    ~Hourglass();
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

} // namespace discharge
