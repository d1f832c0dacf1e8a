// The drug component's AppendStockCard: one posted, returned or corrected line written to the
// pharmacy stock card from the positional values of a stock-card line.

#include "suite/DrugComponent.h"
#include "suite/StockCardRow.h"

#include "platform/AppError.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Dates.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QTime>
#include <QVariantList>
#include <optional>

namespace suite {
namespace {

// A position the caller left out is an invalid QVariant (a null value that is given is kept).
bool given(const QVariantList& values, int position) {
    return position <= values.size() && values.at(position - 1).isValid();
}

QVariant at(const QVariantList& values, int position, const QVariant& fallback = QVariant()) {
    return given(values, position) ? values.at(position - 1) : fallback;
}

QVariant text(const QVariantList& values, int position, const QVariant& fallback = QVariant()) {
    const QVariant v = at(values, position, fallback);
    return v.isNull() ? v : QVariant(v.toString());
}

QVariant number(const QVariantList& values, int position, double fallback) {
    const QVariant v = at(values, position);
    return v.isNull() ? QVariant(fallback) : QVariant(v.toDouble());
}

// An amount, exact to the centavo; a left-out or null one is 0.
QVariant money(const QVariantList& values, int position) {
    return platform::Money::fromValue(at(values, position)).toValue();
}

QVariant integer(const QVariantList& values, int position) {
    const QVariant v = at(values, position);
    return v.isNull() ? QVariant() : QVariant(v.toInt());
}

// The posting time as the database keeps it. Windows pass "mm/dd/yyyy hh:mm:ss", which is
// rearranged directly; anything else goes through the general date reading.
QString isoPostingTime(const QString& text) {
    if (text.size() == 19 && text.at(2) == u'/' && text.at(5) == u'/' && text.at(10) == u' ' &&
        text.at(13) == u':' && text.at(16) == u':') {
        bool ok[6];
        const int month = text.mid(0, 2).toInt(&ok[0]);
        const int day = text.mid(3, 2).toInt(&ok[1]);
        const int year = text.mid(6, 4).toInt(&ok[2]);
        const int hour = text.mid(11, 2).toInt(&ok[3]);
        const int minute = text.mid(14, 2).toInt(&ok[4]);
        const int second = text.mid(17, 2).toInt(&ok[5]);
        if (ok[0] && ok[1] && ok[2] && ok[3] && ok[4] && ok[5] &&
            QDate::isValid(year, month, day) && QTime::isValid(hour, minute, second))
            return text.mid(6, 4) + u'-' + text.mid(0, 2) + u'-' + text.mid(3, 2) + u' ' +
                   text.mid(11);
    }
    return db::toIso(text);
}

// The out-patient visit a walk-in's line is charged to (patient id "NEWOPD"): the visit an
// earlier line of the same slip (a number no other posting uses) made for the patient, else a new
// visit of the hospital number, numbered by the hospital's out-patient numbering and dated at the
// posting, on the charge account. It is made in the posting's transaction, so a save that fails
// makes none.
QString walkInVisit(db::Connection& connection, const QVariantList& values,
                    const QVariant& postedAt) {
    const QVariant slip = text(values, 5);
    const QVariant hospitalNumber = text(values, 1);
    const db::Recordset earlier = connection.open(
        QStringLiteral(
            "SELECT IdNum FROM Inventory.tbInvStockCard WHERE RefNum = ? AND HospNum = ? LIMIT 1"),
        {slip, hospitalNumber});
    if (!earlier.eof() && !slip.toString().trimmed().isEmpty())
        return earlier.text(QStringLiteral("IdNum"));
    const QString number = connection.call(QStringLiteral("Patient_Data.sp_aopd_GetNewOPDID"))
                               .text(QStringLiteral("IdNum"))
                               .trimmed();
    const QString visit = number.toUpper() + QStringLiteral("B");
    connection.execute(QStringLiteral("INSERT INTO Patient_Data.tbOutPatient (IDNum, HospNum, "
                                      "AdmDate, AccountNum, PatientType) VALUES (?, ?, ?, ?, 'O')"),
                       {visit, hospitalNumber, postedAt, text(values, 31)});
    return visit;
}

} // namespace

// Positions as the stock-card line defines them: 1 hospital number, 2 patient id, 3 item, 4 posting
// time, 5 reference, 6 quantity, 7 second quantity, 8 amount, 9 employee, 10 dosage, 11 doctor,
// 12 location, 13 (unused), 14 room, 15 shift, 16 and 17 line codes, 18 transaction mark, 19 credit
// flag, 20 remarks, 21 request number, 22 patient kind, 23 request source, 24 transaction kind,
// 25 credit-memo or adjustment number (a text of the line in charge windows), 26 (a number, not
// kept), 27 the discount given, 28 workstation, 29 the supervisor's approval (VerifyID), 31
// account number, 32 to 34 the line's lot, Rx and S2 numbers. The line is written whole by its
// one INSERT: nothing completes it afterwards. The patient id "NEWOPD" charges
// a walk-in: the row carries the visit made for it (walkInVisit). The line moves the stock on hand
// of its item at its location (the hospital database's rule), and issues the request it serves, in
// the posting's transaction (outside one, in its own).
void appendStockCardRow(db::Connection& connection, const QVariantList& values) {
    if (values.size() < 28 || values.size() > 34)
        throw platform::AppError(5, QStringLiteral("Invalid procedure call or argument"),
                                 QStringLiteral("Drug.AppendStockCard"));

    const QVariant location = text(values, 12, QStringLiteral("20"));
    const QVariant summary = text(values, 16, QStringLiteral("PH"));
    const QVariant lineCode = given(values, 17) ? text(values, 17) : summary;
    const int kind = at(values, 24).toInt();
    const bool credit = kind == 2 || kind == 3;
    // Position 25 is the credit-memo or adjustment number of a return or correction. A charge
    // line of a station request carries the requested item there; other charge lines' texts are
    // not kept, so that only returns and corrections ever stand under a credit-memo number.
    const bool requestLine =
        at(values, 23).toInt() == 1 && at(values, 22).toString().trimmed() != QLatin1String("O");
    const QVariant creditMemo = credit ? text(values, 25) : QVariant();
    const QVariant requestedItem = !credit && requestLine ? text(values, 25) : QVariant();
    // The discount the line was given (position 27), kept with it; an out-patient charge line
    // without one carries its discount in position 25.
    const bool outPatientCharge =
        !credit && at(values, 22).toString().trimmed() == QLatin1String("O");
    const QVariant discount = given(values, 27) && !at(values, 27).isNull() ? money(values, 27)
                              : outPatientCharge && given(values, 25)       ? money(values, 25)
                                                                            : QVariant();
    QVariant postedAt = text(values, 4);
    if (!postedAt.isNull())
        postedAt = isoPostingTime(postedAt.toString());

    std::optional<db::Transaction> own;
    if (!connection.inTransaction())
        own.emplace(connection);
    QVariant patientId = text(values, 2);
    if (patientId.toString().trimmed() == QLatin1String("NEWOPD"))
        patientId = walkInVisit(connection, values, postedAt);
    // The line, its stock on hand and its request go to a server together (executeLater).
    connection.executeLater(
        QStringLiteral(
            "INSERT INTO Inventory.tbInvStockCard (HospNum, IdNum, ItemID, TransDate, RefNum, "
            "Quantity, QtyIssued, Amount, UnitCost, UserID, DosageID, DoctorID, LocationID, "
            "RevenueID, RoomID, Shift, SummaryCode, LineCode, TransMark, CreditFlag, Remarks, "
            "RequestNum, PatientType, RequestSource, TransactionKind, CreditMemoNum, "
            "RequestItemID, Discount, HostID, VerifyID, AccountNum, Lotnumber, RxNumber, "
            "s2number) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            "(SELECT UnitCost FROM Inventory.tbinvent WHERE ItemID = ? AND LocationID = ?), "
            "?, ?, ?, ?, 'PH', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {text(values, 1),
         patientId,
         text(values, 3),
         postedAt,
         text(values, 5),
         number(values, 6, 0),
         number(values, 7, 0),
         money(values, 8),
         text(values, 3),
         location,
         text(values, 9),
         text(values, 10),
         text(values, 11),
         location,
         text(values, 14),
         integer(values, 15),
         summary,
         lineCode,
         text(values, 18),
         text(values, 19),
         text(values, 20),
         text(values, 21),
         text(values, 22),
         integer(values, 23),
         integer(values, 24),
         creditMemo,
         requestedItem,
         discount,
         text(values, 28),
         text(values, 29),
         text(values, 31),
         text(values, 32),
         text(values, 33),
         text(values, 34)});
    connection.call(QStringLiteral("Inventory.Inv_UpdateStockOnHand"),
                    {text(values, 3), location, number(values, 6, 0), money(values, 8),
                     integer(values, 24), text(values, 19), text(values, 5)});

    // The station's request that a charge line serves is issued by it: no longer pending, with
    // the slip, the moment and the employee that served it. A request another workstation
    // issued or withdrew meanwhile stops the posting: it would be charged and dispensed twice.
    const QString requestNumber = at(values, 21).toString().trimmed();
    if (!credit && at(values, 23).toInt() == 1 && !requestNumber.isEmpty())
        connection.executeLater(
            QStringLiteral("UPDATE Station.tbnursecommunicationfile SET RecordStatus = 'I', "
                           "ReferenceNum = ?, IssuedDate = ?, IssuedBy = ? "
                           "WHERE RequestNum = ? AND RecordStatus = 'P'"),
            {text(values, 5), postedAt, text(values, 9), requestKey(requestNumber)}, 1,
            requestNoLongerPending(requestNumber));
    // A unit-dose line (position 23 is 2) is the day's issue of one standing order: the posting
    // that writes it issues that order itself, as the window loaded it (mdlMain::IssueUnitDose).
    if (own)
        own->commit();
}

QVariant requestKey(const QString& requestNumber) {
    bool isNumber = false;
    const qlonglong number = requestNumber.trimmed().toLongLong(&isNumber);
    return isNumber ? QVariant(number) : QVariant();
}

QString requestNoLongerPending(const QString& requestNumber) {
    return QStringLiteral("Request %1 was already posted or cancelled by another workstation. "
                          "Nothing was saved.")
        .arg(requestNumber.trimmed());
}

void DrugObject::AppendStockCard(const QVariantList& values) {
    appendStockCardRow(owner().connection(), values);
}

} // namespace suite
