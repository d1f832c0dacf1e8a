#pragma once

#include <QFont>

class QTableView;

namespace platform {

// The program's one font. The windows' layouts are kept in twips, 15 to a pixel, drawn for a
// small sans at 8 points; captions, headings and list columns fit it.
QFont applicationFont();

// Makes it the font of every window of the running application.
void useApplicationFont();

// The width a column of a table needs to show its heading and its values uncut, as the view
// draws them. A long list is not measured line by line: its widest value is among its longest
// texts.
int fittingColumnWidth(const QTableView& view, int column);

} // namespace platform
