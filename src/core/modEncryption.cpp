#include "core/modEncryption.h"

#include "core/mdlMain.h"
#include "platform/Cipher.h"
#include "platform/db/Connection.h"
#include "suite/FolderSettings.h"

namespace modEncryption {
namespace {
// The folder the session works on, or the configured one before anybody logged on.
QString dataFolder() {
    if (mdlMain::SessionComponent && mdlMain::SessionComponent->Connected())
        return mdlMain::SessionComponent->SQLConnection().dataFolder();
    return suite::configuredDataFolder();
}
} // namespace

QString CipherText(const QString& mode, const QString& key, const QString& text) {
    const auto seed = suite::folderCipherSeed(dataFolder());
    if (!seed)
        return {};
    return platform::cipherText(mode, key, text, *seed);
}

QString CipherKey() {
    return suite::folderCipherKey(dataFolder());
}

} // namespace modEncryption
