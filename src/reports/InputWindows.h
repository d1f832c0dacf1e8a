#pragma once

#include <QDate>
#include <QIcon>
#include <initializer_list>

class QDateEdit;
class QDialog;
class QEvent;
class QLineEdit;

// What the report input windows do alike.
namespace inputwindows {

// Enter pressed in a box.
bool isEnter(const QEvent* event);
// A box that selects its whole text when it receives the focus: call from its event filter.
void selectAllOnFocus(QLineEdit* box, const QEvent* event);
// The picture of the find buttons.
QIcon findPicture();
// The pickers open on today, the latest day they let the user pick.
void startOnToday(std::initializer_list<QDateEdit*> pickers);
// A fixed dialog of the size its layout asks, with a title and a close box.
void fixDialog(QDialog& dialog);

} // namespace inputwindows
