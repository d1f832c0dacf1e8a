#pragma once

#include <QString>

// The choice of the transcription-note picker (frmTranscription): the admission and room of the
// row last processed, kept after the picker closes. The picker fills it; the assessment window
// reads it for a transcription note. Neither includes the other.
namespace TranscriptionPick {

struct State {
    QString IDNum;  // the trimmed admission number of the row chosen
    QString RoomID; // the trimmed room of that row
};

State& state();
void resetState();

} // namespace TranscriptionPick
