#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The check of an employee's password, guarded against guessing. A workstation never sends a
// password, nor the form the password table keeps: it asks for a challenge
// (Pharma_PasswordChallenge), answers it with a hash of the challenge and the enciphered
// password (Pharma_PasswordAnswer) and, in a later statement, learns whether the answer was right
// (Pharma_CheckPassword). Each challenge counts as a failure of the employee until a right answer
// clears the count; after kDelayAfter failures in a row the next challenge waits kDelaySeconds
// after the last, after kRefuseAfter kRefuseMinutes. On a server the three run with the owner's
// rights, and only they write the count, the challenges and the refusals (PASSWORD.
// tbPasswordFailures, tbPasswordChallenges, tbPasswordRefusals), which no workstation reads.
Module passwordGuardModule();

namespace passwordguard {
constexpr int kDelayAfter = 5;
constexpr int kDelaySeconds = 30;
constexpr int kRefuseAfter = 10;
constexpr int kRefuseMinutes = 15;
// How long a challenge may be answered.
constexpr int kChallengeMinutes = 2;
} // namespace passwordguard

} // namespace hospitaldb
