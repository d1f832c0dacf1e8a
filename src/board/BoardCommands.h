#pragma once

#include <QString>

// Which of the board's commands can run. A command whose window is not built yet stays
// disabled, whatever the category tree and the list would allow, so that no command ever opens
// an empty window.
namespace board {

// Commands are named by their menu entry ("mnuLogOff"); toolbar buttons by "tbrPharma_<index>"
// and the items of their drop-downs by "tbrPharma_<index>_<item>".
bool isWired(const QString& command);

// Whether the request hand-over can take the list row of this patient id (trimmed): an
// in-patient row opens the ward-request window, an out-patient row the out-patient request
// window. A blank line has nothing to hand over.
bool isHandOverWired(const QString& patientId);

// The menu entry a toolbar button runs; the drop-down buttons by variant (1 in-patient,
// 2 out-patient). Empty for separators and buttons without a command.
QString buttonCommand(int index, int variant = 1);

} // namespace board
