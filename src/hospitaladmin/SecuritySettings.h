#pragma once

#include <QString>

// The "Security" section of a hospital's settings file: the key and seed its password table is
// enciphered with.
namespace hospitaldb {

QString securityKey(const QString& file);
int securitySeed(const QString& file); // -1 when missing

// A new random key and seed for a new hospital: the password table of one hospital cannot be
// read with another's.
QString newCipherKey();
int newCipherSeed();

// Writes a new settings file holding the key and seed, and their check (platform::cipherCheck),
// which only its owner may read (and its group, with `groupReads`). Refuses a file that exists.
// A file it could not write whole it takes out again.
void writeSecurity(const QString& file, const QString& key, int seed, bool groupReads = false);
// Takes out again a settings file a run wrote (writeSecurity) before it failed or was stopped:
// empty when it no longer stands, else what stands, as it may be shown.
QString removeWrittenSettings(const QString& file);

} // namespace hospitaldb
