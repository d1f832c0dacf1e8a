#pragma once

#include <QString>
#include <optional>

namespace suite {

// The hospital data folder this workstation works on: the per-user setting "Session"/"DataFolder",
// else the environment variable PHARMACY_DATA; empty when neither is set. Either may instead name
// the hospital's database server ("postgresql://host/hospital").
QString configuredDataFolder();

// Every data folder carries its own settings file with the password cipher's key and seed
// (section "Security", keys "CipherKey" and "CipherSeed"); the password table is enciphered with
// them, so they belong to the folder, not to the workstation. A hospital on a database server
// keeps them in the settings file beside the user's own (platform::settings).
QString folderSettingsFile(const QString& folder);
QString folderCipherKey(const QString& folder);
// The seed (0..255), written in decimal or as 0x-prefixed hexadecimal; nothing when missing.
std::optional<int> folderCipherSeed(const QString& folder);

} // namespace suite
