#pragma once

#include <QString>
#include <optional>

namespace platform {

// The password cipher's key and seed as a hospital's settings file ("hospital.ini", section
// "Security", keys "CipherKey" and "CipherSeed") holds them: what the log-on enciphers a typed
// password with, and what the tools read and judge.
struct HospitalCipher {
    QString key;             // empty when missing
    std::optional<int> seed; // 0..255, written in decimal or 0x hexadecimal; nothing when missing
};
HospitalCipher readHospitalCipher(const QString& file);

// What is wrong with a hospital's settings file, as it may be shown (empty: nothing): missing or
// unreadable, no key or seed the log-on can use, or a key that is not of the form every
// hospital's key is made in (13 letters A to Z).
QString hospitalCipherProblem(const QString& file);

// The number of letters of a hospital's cipher key.
inline constexpr int kCipherKeyLength = 13;

} // namespace platform
