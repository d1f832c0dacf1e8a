/*
 * Reads and writes outside-medicine charges on the session connection. getChargeSlip only reads
 * the next OM-prefixed slip number, while Save writes each grid row that has an item code into the
 * outside-meds stock card inside one Posting. Save takes a reference number from the hospital
 * numbering at the first such row and commits only if it took one. It leaves its outcome in
 * savedNumber_ and refusal_, which a caller reads after the call. ListOfPosted and ItemList are
 * read queries, and CancelTransaction refuses a reference that has any administered row; otherwise
 * it has the server function delete the lines.
 */
#include "outsidemeds/clsOutsideMeds.h"

#include "core/GridCells.h"
#include "core/Posting.h"
#include "core/SharedDb.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Like.h"
#include "platform/db/Transaction.h"
#include "suite/HospitalNumbers.h"

#include <QTableWidget>

namespace {

// Only the grid columns Save reads: item code, dosage and quantity, taken as cell text.
enum Column { colCode = 1, colDosage = 3, colQuantity = 4 };

} // namespace

// A null stored number counts as 0, so a stored 41 gives "OM42" and a null gives "OM1", the same
// as an empty table. The query writes nothing.
QString clsOutsideMeds::getChargeSlip() {
    const db::Recordset rs = mdlMain::sessionConnection().open(
        QStringLiteral("select coalesce(ChargeslipNumber,0) + 1 as ChargeSlipNum from "
                       "inventory..tbInvOutsideMedsChargeSlip "));
    if (rs.recordCount() == 0)
        return QStringLiteral("OM1");
    return QStringLiteral("OM") +
           QString::number(rs.field(QStringLiteral("ChargeSlipNum")).toLongLong());
}

bool clsOutsideMeds::Save(const QTableWidget& flexMSEntry, const QString& strHospNum,
                          const QString& strIdNum, const QString& strRoomID,
                          const mdlMain::PatientGates& gates) {
    // Both are cleared first, so a failed or empty save never leaves a number or refusal from an
    // earlier call.
    savedNumber_.clear();
    refusal_.clear();
    try {
        db::Connection& connection = mdlMain::sessionConnection();
        mdlMain::Posting posting(connection, gates);
        QString number;
        // Row 0 is never read, and rows whose code cell is blank are skipped without ending the
        // loop.
        for (int row = 1; row < flexMSEntry.rowCount(); ++row) {
            const QString code = grid::cellText(flexMSEntry, row, colCode);
            if (code.trimmed().isEmpty())
                continue;
            // Taken from the hospital's numbering in the save's transaction, before the first line
            // is written under it: the server takes no line under a number the save did not take.
            if (number.isEmpty())
                number = suite::numbers::take(connection, suite::numbers::kOutsideMedicine);
            // SummaryCode and RevenueID are fixed at 'PH' and LocationID at '20'. The date comes
            // from the server clock, and quantity and dosage go in as the cells' text.
            connection.execute(
                QStringLiteral(
                    "Insert into inventory..tbinvOutSideMedsStockCard (SummaryCode, Hospnum, "
                    "Idnum, Itemid, Transdate, Revenueid, Refnum, Quantity, UserID, DosageID, "
                    "LocationID, RoomID, Shift, HostName) values ('PH', ?, ?, ?, ?, "
                    "'PH', ?, ?, ?, ?, '20', ?, ?, ?)"),
                {strHospNum.trimmed(), strIdNum.trimmed(), code,
                 db::isoDateTime(platform::clock::serverNow()), number,
                 grid::cellText(flexMSEntry, row, colQuantity),
                 mdlMain::SessionComponent->EmployeeCode,
                 grid::cellText(flexMSEntry, row, colDosage), strRoomID,
                 QString::number(frmShift::Shift()), mdlMain::gstrHostID});
        }
        // An empty number means no row had a code: the save reports success with savedNumber_
        // empty and the posting never committed.
        if (number.isEmpty())
            return true;
        posting.commit();
        // Set only after the commit, so a caller sees a number only for lines that were committed.
        savedNumber_ = number;
        return true;
    } catch (const platform::AppError& e) {
        // Nothing of the save stays: the posting rolled back, the counter with it.
        if (mdlMain::GateClosed(e))
            refusal_ = e.description();
        return false;
    } catch (const std::exception&) {
        // Other standard exceptions also fail the save without any description.
        return false;
    }
}

// The columns of the lists are spelt as their lower-case headers: on a server the headers take the
// statement's first spelling of a name.
db::Recordset clsOutsideMeds::ListOfPosted(const QString& strIdNum) {
    // A posted item missing from the item master still lists, with an empty description, because
    // both name parts fall back to ''.
    return mdlMain::sessionConnection().open(
        QStringLiteral(
            "Select a.Transdate as \"TransDate\", a.Refnum as \"Refnum\", a.itemid as \"itemid\", "
            "coalesce(b.ItemName,'') || coalesce(b.ItemDesc,'') as \"Item Description\", "
            "c.DosageID as \"Dosageid\", a.Quantity as \"Quantity\" "
            "from inventory..tbinvOutSideMedsStockCard a "
            "left join INVENTORY..tbInvMaster b on a.Itemid = b.ItemID "
            "left join BUILD_FILE..tbcodosage c on a.DosageID = c.DosageID "
            "where a.Idnum = ? order by a.Transdate, a.Refnum, b.ItemName"),
        {strIdNum.trimmed()});
}

// Matches an item whose ID equals the search exactly, or whose name contains it regardless of
// case, with '!' as the LIKE escape. Only active 'Outside Meds' items with an active stock row at
// location '20' are returned. The WHERE on the classification name means an item with no
// classification row is never listed.
db::Recordset clsOutsideMeds::ItemList(const QString& strSearch) {
    return mdlMain::sessionConnection().open(
        QStringLiteral("select a.itemid as \"itemid\", a.itemname as \"itemname\", "
                       "a.itemdesc as \"itemdesc\", a.barcode as \"barcode\" "
                       "from inventory..tbInvMaster a "
                       "left join inventory..tbinvclassification b "
                       "on a.ItemClassificationID = b.ItemClassificationID "
                       "inner join inventory..tbinvent c on a.ItemID = c.ItemID and "
                       "c.LocationID = '20' "
                       "where b.ItemClassificationName = 'Outside Meds' "
                       "and a.ItemStatus = '0' and c.ItemStatus = '0' "
                       "and (a.ItemID = ? or upper(a.ItemName) like upper(?) escape '!') "
                       "order by a.ItemName"),
        {strSearch, db::likeContaining(strSearch)});
}

// Both checks run in one transaction: key holds the reference first and the ID number second, in
// the order both statements expect.
clsOutsideMeds::Cancel clsOutsideMeds::CancelTransaction(const QString& strIdNum,
                                                         const QString& strRefNum) {
    db::Connection& connection = mdlMain::sessionConnection();
    const QVariantList key{strRefNum.trimmed(), strIdNum.trimmed()};
    db::Transaction transaction(connection);
    const db::Recordset administered = connection.open(
        QStringLiteral("select count(*) as n from inventory..tbinvOutSideMedsStockCard "
                       "where Refnum = ? and Idnum = ? and Status is not null"),
        key);
    // Any stock-card row for this reference with a non-null Status counts as administered, and the
    // method returns before the delete and without committing.
    if (administered.field(0).toInt() > 0)
        return Cancel::Administered;
    // A workstation deletes no row itself: the hospital's function does (see Pharma_DeleteLines).
    connection.open(QStringLiteral("SELECT Pharma_DeleteLines(?, ?, ?, ?) AS Deleted"),
                    {QStringLiteral("OutsideMeds"), key.at(0), key.at(1), QVariant()});
    // The deletion is committed only after the function call returns.
    transaction.commit();
    return Cancel::Cancelled;
}
