/*
 * Keeps one payment-terms record in step with Inventory.tbInvTerms. LoadTerms reads a row by code,
 * or by description, into the public fields. SearchTerms turns a lookup pick into a LoadTerms
 * call, and Update writes the fields back inside a transaction, inserting a row when the code is
 * absent. Every statement goes through connection(), and LoadTerms and Update wrap their work so
 * that an AppError becomes application error 9999 carrying the member's source name. code_ is the
 * state they share: it lets LoadTerms skip reading and makes Update choose between update and
 * insert.
 */
#include "reports/clsTerms.h"

#include "core/Conversions.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "reports/frmLookup.h"

namespace {

constexpr qint32 kTermsError = 9999;
constexpr qint16 kTermsLookup = 2;

// Runs a member's work; any failure becomes the record's application error from `source`.
template <typename Work> auto asTermsError(const char* source, Work&& work) {
    // Only platform::AppError is turned into the record's error; any other exception passes
    // through unchanged.
    try {
        return work();
    } catch (const platform::AppError&) {
        mdlMain::RaiseAppError(kTermsError, QString::fromLatin1(source));
    }
}

} // namespace

// Throws a database AppError when setActiveConnection never received a connection; inside
// LoadTerms and Update that error is raised again as 9999.
db::Connection& clsTerms::connection() const {
    if (!connection_)
        throw platform::AppError(platform::AppError::kDatabaseError,
                                 QStringLiteral("The connection is not open."));
    return *connection_;
}

void clsTerms::reset() {
    Description.clear();
    Status.clear();
    code_ = 0;
    NumberOfDays = 0;
}

bool clsTerms::LoadTerms(qint16 TermsID, const QString& TermDesc) {
    // Compared with the loaded code only: loading 5 twice reads nothing the second time, even with
    // a different description. A code of 0 while 0 is loaded also returns here.
    if (TermsID == code_)
        return true;
    if (TermsID == 0) {
        reset();
        return true;
    }
    return asTermsError("clsTerms:LoadTerms Method", [&] {
        // The code asked for comes first; the description is compared only when one is given.
        const QString desc = TermDesc.trimmed();
        QString sql = QStringLiteral("SELECT TermsID, Terms, NoDays, Status FROM "
                                     "Inventory.tbInvTerms WHERE TermsID = ?");
        QVariantList params{int(TermsID)};
        if (!desc.isEmpty()) {
            sql += QStringLiteral(" OR Terms = ?");
            params << desc;
        }
        // Rows of the asked code sort before description matches. Asking for code 5 with a
        // description that belongs to code 3 brings back both rows, and the row of code 5 comes
        // first.
        sql += QStringLiteral(" ORDER BY CASE WHEN TermsID = ? THEN 0 ELSE 1 END, TermsID");
        params << int(TermsID);
        const db::Recordset rs = connection().open(sql, params);
        // No row: code_ is cleared too, so a later Update inserts instead of updating.
        if (rs.recordCount() == 0) {
            reset();
            return false;
        }
        code_ = conv::toInteger16(rs.field(QStringLiteral("TermsID")));
        Description = conv::nonNull(rs.field(QStringLiteral("Terms"))).toString();
        NumberOfDays = conv::toInteger16(rs.field(QStringLiteral("NoDays")));
        Status = rs.text(QStringLiteral("Status"));
        return true;
    });
}

bool clsTerms::SearchTerms(const QString& text) {
    const QString code = frmLookup::Pick(kTermsLookup, text);
    // An empty code means the lookup was closed without a choice; the record keeps its values. A
    // picked code is loaded with no description, so only the code is matched.
    if (code.isEmpty())
        return false;
    return LoadTerms(conv::toInteger16(QVariant(code)), QString());
}

bool clsTerms::Update() {
    return asTermsError("clsTerms:Update Method", [&] {
        db::Connection& c = connection();
        // The existence check and the write share one transaction; commit is reached only after
        // the statement succeeds.
        db::Transaction transaction(c);
        const bool exists =
            c.open(QStringLiteral("SELECT TermsID FROM Inventory.tbInvTerms WHERE TermsID = ?"),
                   {int(code_)})
                .recordCount() > 0;
        if (exists) {
            c.execute(QStringLiteral("UPDATE Inventory.tbInvTerms SET Terms = ?, NoDays = ?, "
                                     "Status = ? WHERE TermsID = ?"),
                      {Description, int(NumberOfDays), Status, int(code_)});
            transaction.commit();
            return true;
        }
        // New terms take the code the database gives them: no workstation picks one.
        const db::Recordset added =
            c.open(QStringLiteral("INSERT INTO Inventory.tbInvTerms (Terms, NoDays, Status) "
                                  "VALUES (?, ?, ?) RETURNING TermsID"),
                   {Description, int(NumberOfDays), Status});
        const qint16 newCode = conv::toInteger16(added.field(0));
        transaction.commit();
        // code_ changes only after the commit, so a failed insert or commit leaves the old code in
        // place.
        code_ = newCode;
        return true;
    });
}
