#pragma once

#include "platform/Money.h"

#include "platform/db/Recordset.h"
#include "suite/ChargeSlipSeries.h"
#include "suite/Component.h"

#include <QVariant>
#include <QVariantList>

namespace suite {

// Stock and prices of the current item at the location it was searched at.
class DrugInvent {
public:
    double StockOnHand = 0;
    platform::Money SellingPriceIn;  // in-patient unit price
    platform::Money SellingPriceOut; // out-patient unit price
    QString Barcode;                 // empty when the item has none
};

// The supplier of the current item.
class DrugSupplier {
public:
    QString SupplierName; // empty when the item has none
};

// A generic, looked up by its code.
class DrugGeneric {
public:
    explicit DrugGeneric(const DataComponent& owner) : owner_(owner) {}

    // True when the generic exists; then GenericName names it. A code that is not a whole
    // number finds nothing.
    bool Search(const QVariant& genericCode);
    QString GenericName;

private:
    const DataComponent& owner_;
};

// The drug component's Drug object: the current item and the item services.
class DrugObject {
public:
    explicit DrugObject(const DataComponent& owner)
        : Generic(owner), ChargeSlip(owner), owner_(owner) {}

    // Loads the item. With `mustBeStocked` True it is found only when it is carried at
    // `location`; otherwise any item of the master is found and its stock and prices are those
    // at `location` (0 where it is not carried). False keeps the last item loaded.
    bool SearchDrug(const QString& code, const QString& location = QStringLiteral("20"),
                    const QVariant& mustBeStocked = QVariant());

    QString DrugCode;
    QString DrugName;
    QString Description;
    QString GenericName; // empty when the item has no generic
    bool Status = false; // True: the item is inactive
    // True: the item takes the senior-citizen (and employee) discount.
    bool SeniorCitizenDiscounted = false;
    // The item's route: "O" oral, "I" injectable, empty when the master names none.
    QString OralOrInjectible;
    DrugInvent Invent;
    DrugSupplier Supplier;
    DrugGeneric Generic;
    ChargeSlipSeries ChargeSlip;

    // Records one posted line on the stock card from its 28 (or 31) positional values. A charge
    // line of a station request issues that request; one no longer pending throws AppError
    // kAlreadyPosted (suite::requestNoLongerPending).
    void AppendStockCard(const QVariantList& values);

    // The patient's pending request lines from one requesting station, oldest first; `kind` "O"
    // for an out-patient. Fields: "IsGeneric", "Drug Code", "Dosage", "Quantity", "Remarks",
    // "RequestNumber", "user", "Request Date", "DoctorID", "Doctor" (both NULL when the request
    // names no doctor), "Barcode", "Amount".
    db::Recordset ListPendingRequests(const QString& patientId, const QString& stationId,
                                      const QString& kind = QString());
    // Withdraws one pending request line (one withdrawn already stays so); one issued or assessed
    // meanwhile throws AppError kAlreadyPosted.
    void RevokePendingRequest(const QVariant& requestNumber);

    // How much of the item was issued to the patient and is not yet returned or corrected, over
    // all the patient's charge slips; 0 when none (an empty code included).
    double QuantityIssued(const QString& patientId, const QString& itemCode);

    // The patient's earlier charges of an item, latest first: "Trans. Date", "Frequency",
    // "Quantity", "Dosage", "Remark".
    // Everything posted to one admission (option 2) or visit: issued, returned and adjusted
    // lines in posting order. Columns: 0 date, 1 the line's slip (the credit memo or adjustment
    // slip of a return or correction), 2 drug name, 3 dosage, 4 item code, 5 "Issued",
    // "Returned" or "Adjusted", 6 quantity, 7 amount as stored, 8 the charge slip, 9 who posted,
    // 10 remarks, 11 shift, 12 stock-card id, 13 gross amount.
    db::Recordset ListPostedDrugs(const QString& patientId, const QVariant& option);
    db::Recordset ListProfile(const QString& patientId, const QString& itemCode);
    // The same for every product of a generic, with "Product Name" second.
    db::Recordset ListProfileGeneric(const QString& patientId, const QVariant& genericCode);
    // The patient's unit-dose orders, discontinued ones included, in the order they were made:
    // "DrugCode", "RecordStatus", "DosageID", "Quantity", "Amount", "Remark".
    db::Recordset ListUnitDose(const QString& patientId);

    const DataComponent& owner() const { return owner_; }

private:
    const DataComponent& owner_;
};

class DrugComponent : public DataComponent {
public:
    using DataComponent::DataComponent;
    bool InitConnect(const QString& connectionString) { return InitConnection(connectionString); }

    DrugObject Drug{*this};
};

} // namespace suite
