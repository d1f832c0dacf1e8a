// The charge accounts: the account search and its pick-list.

#include "suite/CompanyComponent.h"
#include "suite/CompanyListComponent.h"

#include "platform/db/Connection.h"
#include "suite/ComponentValues.h"
#include "suite/PickListDialog.h"

namespace suite {
namespace {

// The class a caller asks for: "S" (employee accounts) or none.
QString classOf(const QVariant& accountClass) {
    // " s " becomes "S"; an empty or null QVariant gives "", which adds no class filter.
    return accountClass.toString().trimmed().toUpper();
}

} // namespace

bool CompanyComponent::Search(const QVariant& accountCode, const QVariant& accountClass) {
    db::Connection& c = connection();
    // " ab12 " is searched as "AB12". A blank code returns false before any query, and the
    // previous account stays loaded.
    const QString code = accountCode.toString().trimmed().toUpper();
    if (code.isEmpty())
        return false;
    const QString wanted = classOf(accountClass);
    QString text = QStringLiteral("SELECT AccountNum, Company, substr(DateEmployed, 1, 10) AS "
                                  "DateEmployed FROM Build_File.tbCoCompany WHERE AccountNum = ?");
    QVariantList params{code};
    // The class test is appended only when a class is asked for, and its value is bound.
    if (!wanted.isEmpty()) {
        text += QStringLiteral(" AND Class = ?");
        params << wanted;
    }
    const db::Recordset rs = c.open(text, params);
    // The fields are assigned only after a row is found, so a failed search leaves the last
    // account intact.
    if (rs.recordCount() == 0)
        return false;
    CompanyCode = rs.text(QStringLiteral("AccountNum"));
    CompanyName = rs.text(QStringLiteral("Company"));
    // Only the first ten characters, the date part, are read before being turned into
    // "mm/dd/yyyy".
    DateEmployed = mdyFromIso(rs.text(QStringLiteral("DateEmployed")));
    return true;
}

// Unlike Search, the list keeps only Status 'A' accounts, so a code Search finds may be missing
// here.
QString CompanyListComponent::ShowList(const QVariant& searchText, const QVariant& accountClass) {
    db::Connection& c = connection();
    const QString wanted = classOf(accountClass);
    QString text = QStringLiteral("SELECT AccountNum, Company, coalesce(Class, '') AS Class, "
                                  "coalesce(Address, '') AS Address FROM Build_File.tbCoCompany "
                                  "WHERE Status = 'A'");
    QVariantList params;
    if (!wanted.isEmpty()) {
        text += QStringLiteral(" AND Class = ?");
        params << wanted;
    }
    text += QStringLiteral(" ORDER BY Company, AccountNum");

    PickList list;
    list.title = QStringLiteral("Company List");
    list.headers = {QStringLiteral("Code"), QStringLiteral("Company"), QStringLiteral("Class"),
                    QStringLiteral("Address")};
    list.widths = {70, 260, 45, 200};
    list.searchColumns = {1, 3};
    list.searchText = searchText.toString();
    const db::Recordset rs = c.open(text, params);
    // The query's coalesce turns a NULL Class or Address into an empty cell.
    for (const auto& r : rs.rows())
        list.rows.append(
            {{r.at(0).toString(), r.at(1).toString(), r.at(2).toString(), r.at(3).toString()}});
    return PickListDialog::pick(std::move(list));
}

} // namespace suite
