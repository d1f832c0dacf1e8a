#pragma once

#include "support/ModalInterceptor.h"

#include <QString>

class QDialog;

namespace support {

// Answers the suite's pick list as the user does: the code typed into its search box over what
// stands there, then Enter; Esc when the code is empty. Returns the list's result.
int pickFromList(QDialog& list, const QString& code);
// Answers every showing of the pick list so from now on; `rowsShown`, when given, gets how many
// rows the list showed.
void answerPickList(ModalInterceptor& modals, const QString& code, int* rowsShown = nullptr);

} // namespace support
