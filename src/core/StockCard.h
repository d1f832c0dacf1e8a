#pragma once

#include "platform/Money.h"

#include <QString>
#include <QVariantList>
#include <optional>

class QComboBox;
class QTableWidget;

namespace db {
class Connection;
}

namespace mdlMain {

// Where a posted line comes from (position 23 of a stock-card line).
enum class RequestSource : qint16 { StationRequest = 1, UnitDose = 2 };
// What a posted line undoes (position 24).
enum class TransactionKind : qint16 { Return = 2, Correction = 3 };

// The document number a posting takes; all its lines share it.
enum class SlipNumberKind {
    DispensingChargeSlip, // RefNum; request, manual-posting, employee and unit-dose windows
    CreditMemo,           // CreditMemoNum; returns
    AdjustmentSlip,       // CreditMemoNum; corrections
    AssessmentReference,  // "PH" + the assessment number; cash assessment
    CashInvoiceSlip,      // cash sales, several per sale
    OutsideMedicine       // "OM" + the counter; outside medicines
};

// SummaryCode of a stock-card row.
inline const QString kChargeLine = QStringLiteral("PH");
inline const QString kReturnLine = QStringLiteral("PC");

// One issued, returned or corrected item as handed to the drug component's AppendStockCard.
// Every window fills the fields its Part names; a field left empty (std::nullopt) is left out of
// the call, and the component uses its own default.
struct StockCardLine {
    QString hospitalNumber;                        // 1
    QString patientId;                             // 2 admission, OPD number or "NEWOPD"
    QString itemCode;                              // 3
    QString postingTime;                           // 4 "mm/dd/yyyy hh:mm:ss"
    QString reference;                             // 5 RefNum: slip; returns: slip returned from
    double quantity = 0;                           // 6
    QVariant secondQuantity = QVariant(qint16(0)); // 7 0 in charges; the quantity issued in returns
    platform::Money amount;                        // 8 what the line charges, its discount off
    QString employeeCode;                          // 9
    QString dosage;                                // 10
    QString doctorCode;                            // 11 (employee window: the account number)
    QString location = QStringLiteral("20");       // 12
    QString position13;                            // 13 always empty
    QString room;                                  // 14 "OPD" for out-patients
    qint16 shift = 0;                              // 15
    std::optional<QString> lineCode;               // 16 "PC" returns
    std::optional<QString> lineCode2;              // 17 as 16
    std::optional<QString> transactionMark;        // 18 "UD" unit dose
    std::optional<QString> creditFlag;             // 19 "C" returns
    std::optional<QString> remarks;                // 20
    std::optional<QString> requestNumber;          // 21
    std::optional<QString> patientKind;            // 22 "O" out-patients
    std::optional<RequestSource> requestSource;    // 23
    std::optional<TransactionKind> transactionKind; // 24
    std::optional<QString> creditMemoNumber;        // 25 (charge windows: a text of their line)
    std::optional<qint16> position26;               // 26 0
    std::optional<platform::Money> discount;        // 27 the discount the line was given
    QString hostId;                                 // 28
    std::optional<QString> verifyId;                // 29 the supervisor's approval
    std::optional<QString> accountNumber;           // 31
    // The line's completion, written with it: a charge line's lot, Rx and S2 numbers, a return's
    // lot (that of the charge line it returns). Not given: the line has none (NULL).
    std::optional<QString> lotNumber; // 32
    std::optional<QString> rxNumber;  // 33
    std::optional<QString> s2Number;  // 34

    // A charge line's completion: lot, Rx and (trimmed) S2 number.
    void complete(const QString& lot, const QString& rx, const QString& s2);

    // The positional values: 28, 29 with an approval, 31 when an account number follows, or 34
    // when the line is completed; a left-out position is an invalid QVariant. Amounts go as money
    // (platform::Money in the QVariant).
    QVariantList toValues() const;
};

// Fills the fields a posted line takes from the session: the employee (gstrEmployeeCode), the
// workstation (gstrHostID), the shift (frmShift::Shift) and the moment of posting (the workstation
// clock, "mm/dd/yyyy hh:mm:ss").
void FillSessionFields(StockCardLine& line);

// The stock card already holds a line of this charge slip (the number is trimmed).
bool IsRefNumPosted(const QString& slipNumber);
bool IsRefNumPosted(db::Connection& connection, const QString& slipNumber);
// The stock card already holds a line of this credit-memo or adjustment number (trimmed).
bool IsCreditMemoPosted(const QString& number);
bool IsCreditMemoPosted(db::Connection& connection, const QString& number);

// The lot of the patient's charge line of that slip and item, which a return of it carries ("" when
// the line has none, or there is no such line).
QString ChargeLineLot(db::Connection& connection, const QString& patientId,
                      const QString& slipNumber, const QString& itemCode);

// The lot chosen in a window's lot list written into the lot cell of the grid's current line.
void ApplyLotSelection(QComboBox& lotList, QTableWidget& grid, qint16 lotColumn);

// Posts one cash-sale line through Inventory.dbo.Drug_AddStockCard. `parameters` are the 33
// values in parameter order (1 to 33); they are passed on as text in the order the procedure
// takes them. Failures come back with the source "mdlMain.AppendStockCard".
void AppendStockCard(const QVariantList& parameters);

} // namespace mdlMain
