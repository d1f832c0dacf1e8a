#pragma once

#include <QPointer>
#include <memory>

class frmSplash;

namespace platform {
class SingleInstance;
}

// Run state of the start-up that is no application-wide variable of its own.
namespace mdlMain::detail {

// Held for the whole run so that a second copy sees this one.
extern std::unique_ptr<platform::SingleInstance> instanceLock;
// The splash window while start-up shows it; ConnectAll steps its bar.
extern QPointer<frmSplash> splash;

} // namespace mdlMain::detail
