#pragma once

#include "core/KeptState.h"

// The way a small dialog answers its caller: the caller sets the dialog's inputs, shows it
// modally and reads its results once it has closed. The properties belong to the dialog class,
// not to one showing: each class keeps one Dialog::State for the whole run, closing the dialog
// leaves it as it is, and a caller therefore sets every input before each showing and takes a
// result only from the showing it made itself.
//
// A dialog derives from ModalChoiceDialog<itself>, declares its State and its accessors over
// state() (KeptState), and registers resetState with mdlMain::registerStateReset.
template <typename Dialog> class ModalChoiceDialog : public KeptState<Dialog> {};
