/*
 * Keeps the picker's chosen admission and room in one function-local State, which resetState
 * replaces with an empty one.
 */
#include "core/TranscriptionPick.h"

#include "core/mdlMain.h"

namespace TranscriptionPick {
namespace {

const bool transcriptionPickResetRegistered = mdlMain::registerStateReset(&resetState);

} // namespace

State& state() {
    static State s;
    return s;
}

void resetState() {
    state() = State();
}

} // namespace TranscriptionPick
