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
    QString check;           // "CipherCheck"; empty in a file written by hand or an earlier version
};
HospitalCipher readHospitalCipher(const QString& file);

// What is wrong with a hospital's settings file, as it may be shown (empty: nothing): missing or
// unreadable, no key or seed the log-on can use, a key that is not of the form every hospital's
// key is made in (13 letters A to Z), or a key or seed changed since the file was written (they
// do not give the file's CipherCheck).
QString hospitalCipherProblem(const QString& file);

// What a settings file written by pharmacy-db keeps beside its key and seed ("CipherCheck"), so
// that a key or seed changed since (one letter of it) is told from the one the passwords were
// enciphered with: a digest of the two, which gives away nothing the file does not hold.
QString cipherCheck(const QString& key, int seed);

// The number of letters of a hospital's cipher key.
inline constexpr int kCipherKeyLength = 13;

} // namespace platform
