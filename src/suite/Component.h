#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace db {
class Connection;
}

namespace suite {

// A component of the suite, created by its registered name.
class Component {
public:
    explicit Component(QString registeredName) : name_(std::move(registeredName)) {}
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const QString& registeredName() const { return name_; }

private:
    QString name_;
};

// A data component: connected with the session's connection string, it then works on the
// session's one open connection.
class DataComponent : public Component {
public:
    using Component::Component;

    // True when the component is connected.
    bool InitConnection(const QString& connectionString);
    bool isConnected() const { return connection_ != nullptr; }
    db::Connection& connection() const;

protected:
    std::shared_ptr<db::Connection> connection_;
};

using ComponentFactory = std::function<std::unique_ptr<Component>()>;

// The registered names by which the program creates the components.
void registerComponent(const QString& registeredName, ComponentFactory factory);
// Registers every component of the suite (idempotent).
void registerComponents();
void registerSessionComponent();
void registerDataComponents();

// Creates a component by its registered name; null when the name is unknown or creation fails.
std::unique_ptr<Component> createComponent(const QString& registeredName);

template <typename T> std::unique_ptr<T> createComponentAs(const QString& registeredName) {
    auto made = createComponent(registeredName);
    if (auto* typed = dynamic_cast<T*>(made.get())) {
        made.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}

namespace testing {
// The n-th creation (1-based, counted from the last reset) fails; 0 switches this off.
void failCreationAt(int n);
// The n-th InitConnection/InitConnect (1-based, counted from the last reset) returns False.
void failConnectionAt(int n);
void reset();
} // namespace testing

} // namespace suite
