#pragma once

// The board's discharge-notice announcements, kept quiet while the discharge windows are open.
// Defined by the board; without a main window they do nothing.
namespace mdlMain {

// Silences and hides the character and stops the notice check and its repeat.
void StopDischargeNotices();
// Starts the notice check again, and its repeat too when `alsoRepeat`.
void ResumeDischargeNotices(bool alsoRepeat);

} // namespace mdlMain
