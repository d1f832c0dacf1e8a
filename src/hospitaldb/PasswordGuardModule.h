#pragma once

#include "hospitaldb/Module.h"

namespace hospitaldb {

// The check of an employee's password, guarded against guessing. A workstation never sends a
// password, nor the form the password table keeps: it asks for a challenge
// (Pharma_PasswordChallenge), answers it with a hash of the challenge and the enciphered
// password (Pharma_PasswordAnswer) and, in a later statement, learns the verdict
// (Pharma_CheckPassword: 1 right, 0 wrong, -N refused for N more seconds). Each challenge counts
// as a failure of the employee at the log-in that asked until a right answer there clears the
// count; after kDelayAfter failures in a row a challenge within kDelaySeconds of the last is
// refused, after kRefuseAfter one within kRefuseMinutes: at that log-in only, so that no
// workstation holds an employee out of the others. A second check of the same employee at the
// same log-in while the first holds the count is refused at once ("B:"), its refusal kept. On a
// server the three run with the owner's rights, and only they write the count, the challenges and
// the refusals (PASSWORD.tbPasswordFailures, tbPasswordChallenges, tbPasswordRefusals), which no
// workstation reads; every refusal there names the log-in and the workstation, and is committed
// before the workstation can learn of it. The embedded engine's stand-ins refuse at the challenge
// already ("W:" and the seconds).
Module passwordGuardModule();

namespace passwordguard {
constexpr int kDelayAfter = 5;
constexpr int kDelaySeconds = 30;
constexpr int kRefuseAfter = 10;
constexpr int kRefuseMinutes = 15;
// How long a challenge may be answered.
constexpr int kChallengeMinutes = 2;
// How long a server function waits for a lock another transaction holds (most it does not wait
// for at all) before it tells the workstation to try again.
constexpr int kBusyMilliseconds = 500;
} // namespace passwordguard

} // namespace hospitaldb
