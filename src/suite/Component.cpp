/*
 * Keeps the registry that maps registered names to factories, filled on the first creation. It
 * also opens a data component's connection and raises AppError 3709 when an unconnected one is
 * used. The testing counters make the n-th creation or connection fail, so that failure paths can
 * be tested.
 */
#include "suite/Component.h"

#include "platform/AppError.h"
#include "platform/db/Connection.h"

#include <QHash>

namespace suite {
namespace {
// The map is a function-local static, so it exists before the first registerComponent call,
// whichever file makes that call.
QHash<QString, ComponentFactory>& factories() {
    static QHash<QString, ComponentFactory> map;
    return map;
}
int creations = 0;
int connections = 0;
int failingCreation = 0;
int failingConnection = 0;
} // namespace

bool DataComponent::InitConnection(const QString& connectionString) {
    ++connections;
    // When forced to fail, this returns before touching connection_, so an earlier connection
    // stays and isConnected can still be true.
    if (failingConnection && connections == failingConnection)
        return false;
    try {
        connection_ = db::Connection::forConnectionString(connectionString);
    } catch (const platform::AppError&) {
        // Only AppError is caught, and it leaves the component unconnected; any other exception
        // propagates.
        connection_.reset();
    }
    return connection_ != nullptr;
}

db::Connection& DataComponent::connection() const {
    if (!connection_)
        throw platform::AppError(
            3709,
            QStringLiteral("The connection cannot be used to perform this operation. "
                           "It is either closed or invalid in this context."),
            registeredName());
    return *connection_;
}

void registerComponent(const QString& registeredName, ComponentFactory factory) {
    // Registering a name again replaces its factory.
    factories().insert(registeredName, std::move(factory));
}

void registerComponents() {
    static bool done = false;
    if (done)
        return;
    // The flag is set before registering, so a nested call returns at once.
    done = true;
    registerSessionComponent();
    registerDataComponents();
}

std::unique_ptr<Component> createComponent(const QString& registeredName) {
    registerComponents();
    // Every attempt is counted, unknown names included, so failCreationAt's n counts calls, not
    // successes.
    ++creations;
    if (failingCreation && creations == failingCreation)
        return nullptr;
    const auto factory = factories().value(registeredName);
    // An unknown name yields an empty std::function, and so null.
    return factory ? factory() : nullptr;
}

namespace testing {
void failCreationAt(int n) {
    failingCreation = n;
    // The counter restarts, so n counts from this call.
    creations = 0;
}
void failConnectionAt(int n) {
    failingConnection = n;
    connections = 0;
}
void reset() {
    creations = connections = failingCreation = failingConnection = 0;
}
} // namespace testing

} // namespace suite
