/*
 * Loads, edits and saves one supplier row of Inventory.tbInvSupplier. LoadSupplier fills the
 * public fields through the session connection, while Terms and Update use the connection held by
 * the object. The terms object is made lazily from the loaded TermsID, and Update throws unless it
 * exists, so Terms must be called before saving. Update works inside one transaction: it updates
 * an existing id or inserts under the next numeric id, then writes the PDEA number while the
 * switch is on.
 */
#include "reports/clsSupplier.h"

#include "core/Conversions.h"
#include "core/PostingChecks.h"
#include "core/SharedDb.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "reports/clsTerms.h"
#include "reports/frmLookup.h"

namespace {

// The lookup kind passed to frmLookup::Pick.
constexpr qint16 kSupplierLookup = 1;
// Suppliers carry a PDEA number while this pharmacy switch is on.
const QString kPdeaSwitch = QStringLiteral("80");

// The next supplier id: the largest id plus one, "1" for the first. Ids are numeric text; one
// that is not stops the insert, as no number can be given after it.
QString nextSupplierId(db::Connection& c) {
    // Every id is read and compared as a number. For ids "3", "12" and "7" the result is "13"; a
    // table with no ids gives "1".
    const db::Recordset ids =
        c.open(QStringLiteral("SELECT SupplierID FROM Inventory.tbInvSupplier"));
    qint64 largest = 0;
    for (const auto& row : ids.rows()) {
        bool ok = false;
        // Trimmed first, so an id stored with blanks still converts.
        const qint64 id = row.at(0).toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw platform::AppError(platform::AppError::kDatabaseError,
                                     QStringLiteral("Conversion failed when converting the "
                                                    "supplier id '%1' to a number.")
                                         .arg(row.at(0).toString()),
                                     QStringLiteral("clsSupplier.Update"));
        largest = std::max(largest, id);
    }
    return QString::number(largest + 1);
}

} // namespace

clsSupplier::clsSupplier() = default;
clsSupplier::~clsSupplier() = default;

// Every member back to a new record's; the connection stays.
void clsSupplier::reset() {
    // Replacing the whole object also drops the terms and their id. Only the connection is carried
    // across.
    db::Connection* keep = connection_;
    *this = clsSupplier();
    connection_ = keep;
}

bool clsSupplier::SearchSupplier(const QString& text) {
    const QString code = frmLookup::Pick(kSupplierLookup, text);
    // An empty pick returns false and leaves the loaded supplier as it was.
    return !code.isEmpty() && LoadSupplier(code);
}

bool clsSupplier::LoadSupplier(const QString& supplierId) {
    // Asking for the id already loaded rereads nothing and keeps the terms.
    if (supplierId == SupplierID)
        return true;
    // The terms are dropped so that Terms rebuilds them from the TermsID about to be read.
    terms_.reset();
    // A blank id clears the record and still counts as success. An id with no row also clears it,
    // but returns false.
    if (supplierId.trimmed().isEmpty()) {
        reset();
        return true;
    }
    const db::Recordset rs = mdlMain::sessionConnection().open(
        QStringLiteral("SELECT * FROM Inventory.tbInvSupplier WHERE SupplierID = ?"), {supplierId});
    if (rs.recordCount() == 0) {
        reset();
        return false;
    }
    const auto text = [&rs](const char* column) { return rs.text(QLatin1String(column)); };
    const auto value = [&rs](const char* column) { return rs.field(QLatin1String(column)); };
    SupplierID = text("SupplierID");
    SupplierName = text("SupplierName");
    Status = text("Status");
    SupplierType = text("SupplierType");
    Address1 = text("Address1");
    Address2 = text("Address2");
    Address3 = text("Address3");
    FreeGoods = conv::toFlag(conv::nonNull(value("FreeGoods")));
    // A null TermsID, SSL or POMonthsToDeliver reads as 0.
    termsId_ = conv::toInteger16(mdlMain::NullToDefault(value("TermsID"), 0));
    TelNum = text("TelNum");
    VATSupplier = conv::toFlag(conv::nonNull(value("isVAT")));
    ContactPerson = text("ContactPerson");
    SSL = conv::toNumber(mdlMain::NullToDefault(value("SSL"), 0));
    DT = conv::toNumber(mdlMain::NullToDefault(value("POMonthsToDeliver"), 0));
    DOHSupplierCode = text("DOHSupplierCode");
    TIN = text("TIN");
    // The PDEA number is read only while the switch is on.
    if (mdlMain::GetPharmaSwitch(kPdeaSwitch))
        PDEANumber = text("PDEANum");
    return true;
}

clsTerms& clsSupplier::Terms() {
    // Built on the first call after each load, over the object's connection and the loaded
    // TermsID.
    if (!terms_) {
        auto terms = std::make_shared<clsTerms>();
        terms->setActiveConnection(connection_);
        terms->LoadTerms(termsId_, QString());
        terms_ = std::move(terms);
    }
    return *terms_;
}

bool clsSupplier::Update() {
    const QString source = QStringLiteral("clsSupplier.Update");
    // Both checks run before any statement, so a failed check writes nothing.
    if (!connection_)
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("The connection is not open."), source);
    if (!terms_)
        throw platform::AppError(91,
                                 QStringLiteral("The supplier has no terms record: read or set "
                                                "its terms first."),
                                 source);
    const qint16 termsCode = terms_->Code();
    // 0 is "no terms": the update writes NULL, the insert 0.
    const QVariant termsValue = termsCode == 0 ? QVariant() : QVariant(int(termsCode));
    const bool withPdea = mdlMain::GetPharmaSwitch(kPdeaSwitch);
    db::Connection& c = *connection_;
    // Every statement below runs inside this transaction. The commit is reached only when all of
    // them have succeeded.
    db::Transaction transaction(c);
    const bool exists =
        c.open(QStringLiteral("SELECT SupplierID FROM Inventory.tbInvSupplier WHERE "
                              "SupplierID = ?"),
               {SupplierID})
            .recordCount() > 0;
    QString id = SupplierID;
    if (exists) {
        c.execute(QStringLiteral("UPDATE Inventory.tbInvSupplier SET SupplierName = ?, "
                                 "Status = ?, SupplierType = ?, Address1 = ?, Address2 = ?, "
                                 "Address3 = ?, TermsID = ?, TelNum = ?, FreeGoods = ?, "
                                 "isVAT = ?, ContactPerson = ?, SSL = ?, "
                                 "POMonthsToDeliver = ?, DOHSupplierCode = ?, TIN = ? "
                                 "WHERE SupplierID = ?"),
                  {SupplierName, Status, SupplierType, Address1, Address2, Address3, termsValue,
                   TelNum, FreeGoods ? 1 : 0, VATSupplier ? 1 : 0, ContactPerson, SSL, DT,
                   DOHSupplierCode, TIN, SupplierID});
    } else {
        // A new row takes the computed id, whatever SupplierID held.
        id = nextSupplierId(c);
        c.execute(QStringLiteral("INSERT INTO Inventory.tbInvSupplier (SupplierID, "
                                 "SupplierName, Status, SupplierType, Address1, Address2, "
                                 "Address3, TermsID, TelNum, FreeGoods, isVAT, ContactPerson, "
                                 "SSL, POMonthsToDeliver, DOHSupplierCode, TIN) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {id, SupplierName, Status, SupplierType, Address1, Address2, Address3,
                   int(termsCode), TelNum, FreeGoods ? 1 : 0, VATSupplier ? 1 : 0, ContactPerson,
                   SSL, DT, DOHSupplierCode, TIN});
    }
    // This runs after either branch, keyed on the final id, so an inserted supplier also gets its
    // PDEA number.
    if (withPdea)
        c.execute(QStringLiteral("UPDATE Inventory.tbInvSupplier SET PDEANum = ? WHERE "
                                 "SupplierID = ?"),
                  {PDEANumber, id});
    transaction.commit();
    // SupplierID takes the new id only after the commit, so a failed save leaves it unchanged.
    SupplierID = id;
    return true;
}
