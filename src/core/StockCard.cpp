/*
 * Turns a StockCardLine into the positional values of a stock-card posting and fills its session
 * fields. It also answers whether a charge slip or credit memo already has lines on the stock
 * card, and reads the lot of a charge line for a return. It writes a lot chosen from a list into a
 * grid cell. Cash-sale lines arrive as 33 values in parameter order, are converted to text and
 * reordered, and are passed to Inventory.dbo.Drug_AddStockCard.
 */
#include "core/StockCard.h"

#include "core/GridCells.h"
#include "core/SharedDb.h"
#include "core/frmShift.h"
#include "core/mdlMain.h"

#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"

#include <QComboBox>
#include <QTableWidget>

namespace mdlMain {
namespace {

// std::nullopt becomes an invalid QVariant, which is how a left-out position is marked.
template <typename T> QVariant optional(const std::optional<T>& value) {
    return value ? QVariant(*value) : QVariant();
}

// The enum goes as its qint16 code; for example, RequestSource::UnitDose gives 2.
template <typename Enum> QVariant optionalCode(const std::optional<Enum>& value) {
    return value ? QVariant(static_cast<qint16>(*value)) : QVariant();
}

// A value as the procedure receives it: text, numbers in their plain decimal form.
QString plainText(const QVariant& value) {
    // Invalid or null values become an empty string.
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits, so 0.1 gives "0.1" rather than the binary noise that 17
        // digits would show.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return db::mdyTime(value.toDateTime());
    case QMetaType::QDate:
        return db::mdy(value.toDate());
    default:
        return value.toString();
    }
}

} // namespace

QVariantList StockCardLine::toValues() const {
    // The first 28 positions are always present. Trailing positions are appended only as far as
    // the last one that is given.
    QVariantList values = {hospitalNumber,
                           patientId,
                           itemCode,
                           postingTime,
                           reference,
                           quantity,
                           secondQuantity,
                           amount.toValue(),
                           employeeCode,
                           dosage,
                           doctorCode,
                           location,
                           position13,
                           room,
                           shift,
                           optional(lineCode),
                           optional(lineCode2),
                           optional(transactionMark),
                           optional(creditFlag),
                           optional(remarks),
                           optional(requestNumber),
                           optional(patientKind),
                           optionalCode(requestSource),
                           optionalCode(transactionKind),
                           optional(creditMemoNumber),
                           optional(position26),
                           discount ? discount->toValue() : QVariant(),
                           hostId};
    // Traces: with only verifyId set there are 29 values. With accountNumber set there are 31,
    // with position 30 always invalid. With any of lot, Rx or S2 set there are 34, and the missing
    // earlier positions are filled with invalid values.
    const bool completed = lotNumber || rxNumber || s2Number;
    if (verifyId || accountNumber || completed)
        values << (verifyId ? QVariant(*verifyId) : QVariant());
    if (accountNumber || completed)
        values << QVariant() << optional(accountNumber);
    if (completed)
        values << optional(lotNumber) << optional(rxNumber) << optional(s2Number);
    return values;
}

void StockCardLine::complete(const QString& lot, const QString& rx, const QString& s2) {
    lotNumber = lot;
    rxNumber = rx;
    // Only the S2 number is trimmed; the lot and Rx numbers are stored as given.
    s2Number = s2.trimmed();
}

void FillSessionFields(StockCardLine& line) {
    line.employeeCode = gstrEmployeeCode;
    line.hostId = gstrHostID;
    line.shift = frmShift::Shift();
    // The posting time is overwritten on every call, so call this just before posting.
    line.postingTime = db::mdyTime(platform::clock::now());
}

bool IsRefNumPosted(const QString& slipNumber) {
    return IsRefNumPosted(sessionConnection(), slipNumber);
}

bool IsRefNumPosted(db::Connection& connection, const QString& slipNumber) {
    // The number is trimmed, and LIMIT 1 keeps the query to at most one row; any row means the
    // slip is already posted.
    return connection
               .open(QStringLiteral("Select IdNum from INVENTORY..tbInvStockCard Where RefNum = ? "
                                    "LIMIT 1"),
                     {slipNumber.trimmed()})
               .recordCount() > 0;
}

bool IsCreditMemoPosted(const QString& number) {
    return IsCreditMemoPosted(sessionConnection(), number);
}

bool IsCreditMemoPosted(db::Connection& connection, const QString& number) {
    return connection
               .open(QStringLiteral("Select IdNum from INVENTORY..tbInvStockCard Where "
                                    "CreditMemoNum = ? LIMIT 1"),
                     {number.trimmed()})
               .recordCount() > 0;
}

QString ChargeLineLot(db::Connection& connection, const QString& patientId,
                      const QString& slipNumber, const QString& itemCode) {
    // Only charge rows (summary code "PH") are read. "idnum || ''" compares the admission as text.
    // The arguments are not trimmed here, and coalesce turns a NULL lot into "".
    const db::Recordset charge = connection.open(
        QStringLiteral(
            "Select coalesce(Lotnumber,'') as Lotnumber from inventory..tbinvstockcard "
            " where refnum = ?  and itemid = ?  and summarycode = 'PH' and idnum || '' = ?"),
        {slipNumber, itemCode, patientId});
    return charge.recordCount() == 0 ? QString() : charge.text(QStringLiteral("Lotnumber"));
}

void ApplyLotSelection(QComboBox& lotList, QTableWidget& grid, qint16 lotColumn) {
    const int row = grid.currentRow();
    // Row 0 and "no current row" (-1) are ignored.
    if (row < 1 || row >= grid.rowCount())
        return;
    const QString text = lotList.currentText();
    // An empty choice or the placeholder clears the lot cell.
    if (text.isEmpty() || text == QLatin1String("Select Lot#")) {
        grid::setCellText(grid, row, lotColumn, QString());
        return;
    }
    // Typed text that matches no list entry exactly, case included, leaves the cell unchanged
    // after the message.
    if (lotList.findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
        platform::MsgBox(QStringLiteral("Lotnumber not found!"), platform::vbInformation);
        return;
    }
    grid::setCellText(grid, row, lotColumn, text);
}

void AppendStockCard(const QVariantList& parameters) {
    const QString source = QStringLiteral("mdlMain.AppendStockCard");
    // Any count other than 33 raises AppError 450 before anything is sent.
    if (parameters.size() != 33)
        throw platform::AppError(450,
                                 QStringLiteral("Wrong number of arguments or invalid property "
                                                "assignment"),
                                 source);
    // Parameters are numbered from 1, so p(n) reads index n-1.
    auto p = [&](int n) { return plainText(parameters.at(n - 1)); };
    // The procedure takes parameter 16 first, then 1 to 4, 15, 5 to 10, 17, 18, 11 to 13, the
    // fixed OP and 19 to 33; parameter 14 is not passed on.
    QVariantList values = {p(16), p(1),  p(2),  p(3),  p(4),  p(15),
                           p(5),  p(6),  p(7),  p(8),  p(9),  p(10),
                           p(17), p(18), p(11), p(12), p(13), QStringLiteral("OP")};
    for (int n = 19; n <= 33; ++n)
        values << p(n);
    // A failure of the call is reported under the source "mdlMain.AppendStockCard".
    passOnFailure(source, [&] {
        sessionConnection().call(QStringLiteral("Inventory.dbo.Drug_AddStockCard"), values);
    });
}

} // namespace mdlMain
