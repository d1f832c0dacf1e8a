#include "support/TestDataFolder.h"

#include "hospitaldb/HospitalDb.h"
#include "hospitaldb/demo/DemoHospital.h"
#include "platform/Cipher.h"
#include "platform/Settings.h"
#include "platform/db/Connection.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace support {
namespace {

// The demo hospital is made once per test program and copied for every test.
const QString& templateFolder() {
    static QTemporaryDir dir;
    static const bool made = [] {
        hospitaldb::registerStandIns();
        const QString folder = dir.filePath(QStringLiteral("hospital"));
        hospitaldb::initDataFolder(folder);
        auto connection = db::Connection::openFolder(folder);
        hospitaldb::fillDemo(*connection, hospitaldb::DemoSize::small());
        return true;
    }();
    Q_UNUSED(made)
    static const QString folder = dir.filePath(QStringLiteral("hospital"));
    return folder;
}

// The row's values without those left unset: a null string is a column not given.
QVariantMap given(const QVariantMap& row) {
    QVariantMap values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        const QVariant& v = it.value();
        if (v.isValid() && !(v.typeId() == QMetaType::QString && v.toString().isNull()))
            values.insert(it.key(), v);
    }
    return values;
}

QVariantMap merged(QVariantMap row, const QVariantMap& more) {
    row.insert(more);
    return row;
}

void checkName(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    if (!identifier.match(name).hasMatch())
        throw std::invalid_argument("not a table or column name: " + name.toStdString());
}

} // namespace

TestDataFolder::TestDataFolder() {
    const QDir from(templateFolder());
    const QDir to(path());
    QDir().mkpath(to.absolutePath());
    for (const QString& file : from.entryList(QDir::Files))
        if (!QFile::copy(from.filePath(file), to.filePath(file)))
            ADD_FAILURE() << "cannot copy " << file.toStdString();

    previousSettings_ = platform::settings::filePath();
    platform::settings::setFilePath(dir_.filePath(QStringLiteral("user.ini")));
    qputenv("PHARMACY_DATA", path().toLocal8Bit());
}

TestDataFolder::~TestDataFolder() {
    connection_.reset();
    qunsetenv("PHARMACY_DATA");
    platform::settings::setFilePath(previousSettings_);
}

QString TestDataFolder::path() const {
    return dir_.filePath(QStringLiteral("hospital"));
}

db::Connection& TestDataFolder::connection() {
    if (!connection_)
        connection_ = db::Connection::openFolder(path());
    return *connection_;
}

int TestDataFolder::exec(const QString& sql, const QVariantList& params) {
    return connection().execute(sql, params);
}

db::Recordset TestDataFolder::query(const QString& sql, const QVariantList& params) {
    return connection().open(sql, params);
}

void TestDataFolder::addRow(const QString& table, const QVariantMap& values) {
    checkName(table);
    QStringList columns, marks;
    QVariantList params;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        checkName(it.key());
        columns << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
             .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
         params);
}

QString TestDataFolder::encipher(const QString& plain) const {
    return platform::cipherText(QStringLiteral("E"), hospitaldb::cipherKey(path()), plain,
                                hospitaldb::cipherSeed(path()));
}

void TestDataFolder::addEmployee(const QString& employeeId, const QString& departmentId,
                                 const QString& password, const QString& name,
                                 const QString& initials, const QString& rights) {
    addRow(QStringLiteral("PASSWORD.tbpasswordmain"),
           {{QStringLiteral("EmployeeID"), employeeId},
            {QStringLiteral("DepartmentID"), departmentId},
            {QStringLiteral("Password"), encipher(password)},
            {QStringLiteral("Name"), name},
            {QStringLiteral("Initials"), initials},
            {QStringLiteral("Rights"), rights}});
}

double TestDataFolder::stockOnHand(const QString& itemId, const QString& location) {
    return query(QStringLiteral("SELECT StockOnHand FROM Inventory.tbinvent WHERE ItemID = ? AND "
                                "LocationID = ?"),
                 {itemId, location})
        .field(QStringLiteral("StockOnHand"))
        .toDouble();
}

void TestDataFolder::addItem(const Item& item) {
    addRow(QStringLiteral("Inventory.tbInvMaster"),
           given(merged({{QStringLiteral("ItemID"), item.id},
                         {QStringLiteral("ItemName"), item.name},
                         {QStringLiteral("ItemDesc"), item.desc},
                         {QStringLiteral("Barcode"), item.barcode},
                         {QStringLiteral("GenericID"), item.generic},
                         {QStringLiteral("ItemStatus"), item.inactive ? "1" : "0"},
                         {QStringLiteral("PDEA"), item.regulated ? 1 : 0},
                         {QStringLiteral("LabelPerUnit"), item.labelPerUnit ? 1 : 0}},
                        item.master)));
    for (const QString& location : item.locations)
        addRow(QStringLiteral("Inventory.tbinvent"),
               given(merged(
                   {{QStringLiteral("ItemID"), item.id},
                    {QStringLiteral("LocationID"), location},
                    {QStringLiteral("StockOnHand"), item.stock},
                    {QStringLiteral("SellingPriceIn"), item.priceIn},
                    {QStringLiteral("SellingPriceOut"), item.priceOut.value_or(item.priceIn)}},
                   item.stockRow)));
}

void TestDataFolder::addAdmission(const Admission& a) {
    const QString hospNum = a.hospNum.isNull() ? QStringLiteral("H") + a.id : a.hospNum;
    if (!a.last.isNull())
        addRow(QStringLiteral("Patient_Data.tbMaster"),
               given(merged({{QStringLiteral("HospNum"), hospNum},
                             {QStringLiteral("LastName"), a.last},
                             {QStringLiteral("FirstName"), a.first},
                             {QStringLiteral("MiddleName"), a.middle},
                             {QStringLiteral("Sex"), a.sex}},
                            a.master)));
    addRow(QStringLiteral("Patient_Data.tbPatient"),
           given(merged({{QStringLiteral("IDNum"), a.id},
                         {QStringLiteral("HospNum"), hospNum},
                         {QStringLiteral("AdmDate"), a.admitted},
                         {QStringLiteral("RoomID"), a.room},
                         {QStringLiteral("StationID"), a.station},
                         {QStringLiteral("DoctorID"), a.doctor},
                         {QStringLiteral("AccountNum"), a.account},
                         {QStringLiteral("Age"), a.age},
                         {QStringLiteral("PackageID"), a.package},
                         {QStringLiteral("BillingDate"), a.billed},
                         {QStringLiteral("LateCharges"), a.lateCharges ? 1 : 0},
                         {QStringLiteral("CashBasis"), a.cashBasis ? 1 : 0},
                         {QStringLiteral("SeniorCitizen"), a.senior ? 1 : 0}},
                        a.admission)));
}

} // namespace support
