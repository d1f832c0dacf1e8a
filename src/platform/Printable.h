#pragma once

#include <QString>

namespace platform {

// Text from the database or the command line as it may be written to a terminal or shown: every
// control character (C0, DEL, C1) and every mark that turns the direction of what follows is
// written as an escape ("\x1b", "\u202e"), so that no value can move the cursor, erase a line,
// set a window's title or make a line read otherwise than it is. A line break is one too.
QString printable(const QString& text);

} // namespace platform
