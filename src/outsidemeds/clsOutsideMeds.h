#pragma once

#include "core/PatientGates.h"
#include "platform/db/Recordset.h"

#include <QString>

class QTableWidget;

// The outside medicines of admitted patients: the patients' own medicines, recorded on a stock
// card of their own (Inventory..tbinvOutSideMedsStockCard) under "OM" numbers, never charged and
// never taken off the pharmacy's stock. Each caller makes one for a use; it keeps nothing between
// calls but the number of its last save.
class clsOutsideMeds {
public:
    // The next "OM" number as the counter stands now ("OM1" while it is 0, NULL or missing). Only
    // what the next save would take: a save takes its own from the hospital's numbering.
    QString getChargeSlip();

    // Records every line of the request window's grid that has an item code (column 1) under one
    // new "OM" number, with its dosage (column 3) and quantity (column 4) as typed, for the
    // admission, hospital number and room given (blanks around the first two dropped). All or
    // nothing: the number, the lines and the counter's advance are one transaction, so two
    // workstations never share a number and a failure writes nothing and leaves the counter.
    // A grid without a coded line takes no number. False when the save failed; `gates`, read
    // again inside the transaction, refuse it when one closed since the patient was accepted.
    bool Save(const QTableWidget& flexMSEntry, const QString& strHospNum, const QString& strIdNum,
              const QString& strRoomID, const mdlMain::PatientGates& gates = {});
    // The number the last Save recorded its lines under; empty when it recorded none.
    const QString& SavedNumber() const { return savedNumber_; }
    // Why the last Save was refused when a billing gate had closed; empty otherwise.
    const QString& Refusal() const { return refusal_; }

    // The outside medicines recorded for an admission, by time, number and item name:
    // "TransDate", "Refnum", "itemid", "Item Description" (name and description), "Dosageid"
    // (NULL when the dosage is not on file), "Quantity".
    db::Recordset ListOfPosted(const QString& strIdNum);

    // The active outside-medicine items of the pharmacy whose code is the text or whose name
    // contains it (letter case aside, "%" and "_" as themselves), by name: "itemid", "itemname",
    // "itemdesc", "barcode".
    db::Recordset ItemList(const QString& strSearch);

    // Withdraws the lines an admission has under an "OM" number, unless one of them was
    // administered; the test and the delete are one write transaction. Lines of other admissions
    // under the same number stay.
    enum class Cancel { Cancelled, Administered };
    Cancel CancelTransaction(const QString& strIdNum, const QString& strRefNum);

private:
    QString savedNumber_;
    QString refusal_;
};
