/*
 * Runs the suite's log-on and holds the one connection afterwards. ShowMain hands the session to
 * the log-on dialog, and logOn does the checking: it validates the typed values, opens the data
 * folder through openFolder after folderProblem finds nothing wrong, enciphers the password with
 * the folder's key and seed, and has the database check it. A connection can stay open while
 * connected_ is still false, after a wrong password for example; abandonLogOn drops it, and
 * SQLConnection refuses until connected_ is set. On success, logOn fills the employee and report
 * log-on fields.
 */
#include "suite/SessionComponent.h"

#include "platform/AppError.h"
#include "platform/Cipher.h"
#include "platform/Modal.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "suite/FolderSettings.h"
#include "suite/LogOnDialog.h"
#include "suite/PasswordCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace suite {

SessionComponent::~SessionComponent() = default;

QString SessionComponent::dataFolder() const {
    return configuredDataFolder();
}

void SessionComponent::ShowMain() {
    // Once someone has logged on, a later call returns at once and the dialog is not shown again.
    if (connected_)
        return;
    LogOnDialog dialog(*this);
    platform::showModal(dialog);
    // The dialog closed without a log-on, so any connection an attempt opened is dropped. The next
    // attempt then checks and opens the folder again.
    if (!connected_)
        abandonLogOn();
}

db::Connection& SessionComponent::SQLConnection() const {
    // Both are tested because connection_ can already exist while nobody has logged on, for
    // instance after the folder opened but the password was refused.
    if (!connected_ || !connection_)
        throw platform::AppError(3709,
                                 QStringLiteral("The connection cannot be used to perform this "
                                                "operation. It is either closed or invalid in this "
                                                "context."),
                                 QStringLiteral("SessionComponent.SQLConnection"));
    return *connection_;
}

void SessionComponent::abandonLogOn() {
    // A connection that belongs to a completed log-on is kept.
    if (!connected_)
        connection_.reset();
}

QString SessionComponent::folderProblem() const {
    const QString folder = dataFolder();
    if (folder.isEmpty())
        return QStringLiteral("No hospital data folder is set up for this workstation.\n"
                              "Please contact EDP personnel.");
    // Only logging on tells whether the server is there.
    if (db::Connection::isServerLocation(folder))
        return db::Connection::serverLocationProblem(folder);
    // Named as it may be shown: a text taken for a folder may hold an address and its password.
    const QString path = QDir(folder).absolutePath();
    const QString shown = db::Connection::displayLocation(folder);
    // Every message below names the folder by its display form, never by the raw configured text.
    if (!QFileInfo(path).isDir())
        return QStringLiteral("The hospital data folder %1 cannot be found.").arg(shown);
    // Opening a folder creates missing database files, so make sure first that it really holds
    // a hospital database.
    if (!QFileInfo::exists(folderSettingsFile(path)) ||
        !QFileInfo::exists(QDir(path).filePath(QStringLiteral("PASSWORD.db"))))
        return QStringLiteral("The folder %1 does not hold a hospital database.").arg(shown);
    return {};
}

bool SessionComponent::openFolder(QString& message) {
    // A folder that is already open is reused, so retrying after a wrong password does not reopen
    // it. In that case `message` is left as logOn cleared it.
    if (connection_)
        return true;
    message = folderProblem();
    if (!message.isEmpty())
        return false;
    try {
        // If either opening or checkOpened throws, connection_ is reset, so the next attempt
        // starts again from folderProblem.
        connection_ = db::Connection::openLocation(dataFolder());
        db::Registry::checkOpened(*connection_);
    } catch (const platform::AppError& e) {
        connection_.reset();
        message = QStringLiteral("The hospital database cannot be opened: %1")
                      .arg(db::Connection::displayMessage(e.description(), dataFolder()));
        return false;
    }
    return true;
}

bool SessionComponent::logOn(const QString& employeeNumber, const QString& password,
                             QString& message) {
    // Cleared first so that a successful log-on leaves the message empty.
    message.clear();
    // Only the employee number is trimmed; spaces in the password count.
    const QString employee = employeeNumber.trimmed();
    if (employee.isEmpty()) {
        message = QStringLiteral("Please enter your employee number.");
        return false;
    }
    if (password.isEmpty()) {
        message = QStringLiteral("Please enter your password.");
        return false;
    }
    if (!openFolder(message))
        return false;

    // The key and seed are taken for the folder the connection actually opened.
    const QString folder = connection_->dataFolder();
    const QString key = folderCipherKey(folder);
    const auto seed = folderCipherSeed(folder);
    // The missing-settings case returns before anything is queried. The opened connection stays
    // open but unconnected until abandonLogOn.
    if (key.isEmpty() || !seed) {
        message = QStringLiteral("The security settings of the hospital data folder are missing.\n"
                                 "Please contact EDP personnel.");
        return false;
    }

    // The table keeps passwords enciphered, so the typed one is enciphered and checked by the
    // hospital's functions: a workstation never reads a password, nor sends one.
    const QString enciphered = platform::cipherText(QStringLiteral("E"), key, password, *seed);
    db::Recordset rs;
    PasswordCheck check;
    try {
        rs = connection_->open(QStringLiteral("SELECT EmployeeID, Name, Initials "
                                              "FROM PASSWORD.tbpasswordmain "
                                              "WHERE EmployeeID = ? AND DepartmentID = ? LIMIT 1"),
                               {employee, PasswordDeptCode});
        // checkPassword runs only when an employee row of that department exists; otherwise check
        // keeps its default-constructed state.
        if (rs.recordCount() > 0)
            check = checkPassword(*connection_, rs.text(QStringLiteral("EmployeeID")),
                                  PasswordDeptCode, enciphered);
    } catch (const platform::AppError& e) {
        // Stopped by the user (the server waited for its standby server): said as it is.
        message =
            e.number() == platform::AppError::kSaveCancelled
                ? e.description()
                : QStringLiteral("The password table cannot be read: %1").arg(e.description());
        return false;
    }
    // A refusal carries its own wording, which is shown as it is; it is tested before acceptance.
    if (check.refused()) {
        message = check.message;
        return false;
    }
    if (!check.accepted()) {
        message = QStringLiteral("The employee number or password is not correct.");
        return false;
    }

    EmployeeCode = rs.text(QStringLiteral("EmployeeID")).trimmed();
    EmployeeName = rs.text(QStringLiteral("Name")).trimmed();
    Initial = rs.text(QStringLiteral("Initials")).trimmed();
    UserID = EmployeeCode;
    // For a server location the name is the last segment of the URL path ("/data/hosp" gives
    // "hosp"); for a local folder it is the folder's own name.
    ServerName = db::Connection::isServerLocation(folder)
                     ? QUrl(folder).path().section(QLatin1Char('/'), -1)
                     : QFileInfo(folder).fileName();
    ServerPassword.clear();
    // Set only after every employee and report field is filled, so each earlier return leaves the
    // session unconnected.
    connected_ = true;
    return true;
}

} // namespace suite

namespace suite {

void registerSessionComponent() {
    // Each call of the registered factory makes a new SessionComponent named
    // kSessionComponentName.
    registerComponent(kSessionComponentName,
                      [] { return std::make_unique<SessionComponent>(kSessionComponentName); });
}

} // namespace suite
