/*
 * Implements the checks posting windows run on their grids and doctor boxes before a save, print
 * or preview. Pharmacy switches read from Inventory..tbPharmaSwitch turn the whole-quantity and
 * quantity/amount-limit checks on. Doctor lookups go through the global doctor components, and the
 * PDEA check appends bound item codes to a query the server builds. Every database read here runs
 * on the session connection. The PostingChecks namespace wraps these into steps that show their
 * own message and return false to stop the action.
 */
#include "core/PostingChecks.h"

#include "core/Conversions.h"
#include "core/GridCells.h"
#include "core/PharmacyLocation.h"
#include "core/SharedDb.h"
#include "core/mdlMain.h"

#include "platform/Money.h"
#include "platform/MsgBox.h"
#include "platform/db/Connection.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTableWidget>
#include <cmath>

namespace mdlMain {
namespace {

using platform::MsgBox;

// The outside doctor, whose S2 number is typed into the window.
const QString kOutsideDoctor = QStringLiteral("225");
// The pharmacy's stock location.

QString placeholders(int count) {
    // One marker per item, joined by commas: 3 items give "?,?,?".
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

// Two blanks come before the number, the one ending "Drug in line " and the added one; the two
// sentences are joined by CR LF.
QString InactiveDrugMessage(int line) {
    // The line number is written as number text, with its leading blank.
    return QStringLiteral("Drug in line ") + QLatin1Char(' ') + QString::number(line) +
           QStringLiteral(" was set to inactive.") + QStringLiteral("\r\n") +
           QStringLiteral("Please refer to pharmacy warehouse staff or choose another drug.");
}

bool GetPharmaSwitch(const QString& key) {
    try {
        // Any exception from this read, including one from sessionConnection() when nobody is
        // logged on, is caught below and reads as off.
        const db::Recordset rs = sessionConnection().open(
            QStringLiteral("Select coalesce(KeyValue,'0') KeyValue from Inventory..tbPharmaSwitch "
                           "Where IDKey = ?"),
            {key});
        if (rs.recordCount() == 0)
            return false;
        // coalesce turns a NULL KeyValue into '0' in the query, so a NULL value reads as off.
        return conv::toFlag(rs.field(QStringLiteral("KeyValue")));
    } catch (...) {
        // A switch that cannot be read is off.
        return false;
    }
}

bool CheckWholeQuantities(const QTableWidget& grid, qint16 quantityColumn) {
    // Row 0 is the heading and is skipped. A quantity of 2.5 differs from its truncation 2 and
    // fails; 3 passes.
    for (int row = 1; row < grid.rowCount(); ++row) {
        const double quantity = conv::leadingNumber(grid::cellText(grid, row, quantityColumn));
        if (quantity != std::trunc(quantity))
            return false;
    }
    return true;
}

bool CheckQtyAmountLimits(const QTableWidget& grid, qint16 quantityColumn, qint16 amountColumn) {
    for (int row = 1; row < grid.rowCount(); ++row) {
        // Limits are strict: quantity 50 and amount 5000.00 (500000 centavos) pass, while 50.5 or
        // 5000.01 fails.
        if (conv::leadingNumber(grid::cellText(grid, row, quantityColumn)) > 50 ||
            platform::Money::leading(grid::cellText(grid, row, amountColumn)) >
                platform::Money::fromCentavos(500000))
            return false;
    }
    return true;
}

QString GetPDEAItemFilter(const QString& locations) {
    // The server function (inventory.dbo.Fn_Inv_PDEASQL) takes the bracketed, quoted list of
    // locations as one value; server functions are called without their database.
    const db::Recordset rs =
        sessionConnection().open(QStringLiteral(" select Fn_Inv_PDEASQL(?) as PDEA "),
                                 {QStringLiteral("('") + locations + QStringLiteral("')")});
    // With no row returned the filter is an empty string.
    return rs.recordCount() == 0 ? QString() : rs.text(QStringLiteral("PDEA"));
}

namespace {

// The doctor's name goes where the window shows it: a label, or a box that also takes a name
// typed without a code.
template <typename NameWidget>
bool takeDoctor(QLineEdit& doctorBox, NameWidget& doctorName, const QString& namePrefix,
                DoctorLookup when) {
    const QString typed = doctorBox.text();
    // Before an action a blank box clears the shown name and succeeds, leaving the blank to the
    // window's own check.
    if (when == DoctorLookup::BeforeAction && typed.trimmed().isEmpty()) {
        doctorName.clear();
        return true;
    }
    // A code the component finds is used as typed; otherwise the doctor list opens with the typed
    // text, and its pick (empty when none) becomes the code.
    const QString code =
        DoctorComponent->Search(typed) ? typed : DoctorListComponent->ShowList(typed);
    // At Enter an empty pick ends quietly; before an action it falls through to the not-found
    // message.
    if (code.isEmpty() && when == DoctorLookup::AtEnter)
        return false;
    // Search runs again on the chosen code so that DoctorCode and DoctorName below belong to it.
    if (code.isEmpty() || !DoctorComponent->Search(code)) {
        platform::MsgBox(kDoctorNotFoundMessage, platform::vbExclamation);
        return false;
    }
    // The box gets the component's code, replacing what was typed.
    doctorBox.setText(DoctorComponent->DoctorCode);
    doctorName.setText(namePrefix + DoctorComponent->DoctorName);
    return true;
}

} // namespace

bool TakeRequestingDoctor(QLineEdit& doctorBox, QLabel& doctorLabel, const QString& namePrefix,
                          DoctorLookup when) {
    return takeDoctor(doctorBox, doctorLabel, namePrefix, when);
}

bool TakeRequestingDoctor(QLineEdit& doctorBox, QLineEdit& doctorName, DoctorLookup when) {
    return takeDoctor(doctorBox, doctorName, kDoctorNamePrefix, when);
}

void ShowS2NumberEntry(const QString& doctorCode, QWidget* s2Frame, QLineEdit* s2Box) {
    if (s2Frame)
        s2Frame->setVisible(false);
    if (s2Box)
        s2Box->clear();
    // The frame is hidden and the box emptied first, so any doctor other than the outside one
    // leaves the entry hidden and blank.
    if (s2Frame && doctorCode.trimmed() == kOutsideDoctor)
        s2Frame->setVisible(true);
}

bool CheckPDEARegulated(const QString& doctorCode, const QTableWidget& grid,
                        const QString& itemCode, QLineEdit* s2Box) {
    QVariantList items;
    // A given item code checks just that item; otherwise each line's column-1 code is collected.
    if (!itemCode.isEmpty()) {
        items << itemCode.trimmed();
    } else {
        for (int row = 1; row < grid.rowCount(); ++row)
            items << grid::cellText(grid, row, 1).trimmed();
    }

    db::Connection& connection = sessionConnection();
    // The item codes are bound, never written into the query the database gave us. Without a
    // query the statement is not valid and fails: a failed read never lets a posting through.
    const QString sql = GetPDEAItemFilter(kPharmacyLocation) +
                        QStringLiteral(" and b.itemid in (") + placeholders(int(items.size())) +
                        QStringLiteral(") ") + QStringLiteral(" order by b.itemname ");
    // The item codes bind to the placeholders in the order they were collected.
    db::Recordset regulated = connection.open(sql, items);
    // No regulated item among them lets the posting go on without a doctor check.
    if (regulated.recordCount() == 0)
        return true;

    QStringList names;
    for (regulated.moveFirst(); !regulated.eof(); regulated.moveNext())
        names << regulated.text(QStringLiteral("ItemName"));
    const QString joined = names.join(QLatin1Char(','));
    // A comma in the joined names (more than one name) switches the verb to " are".
    const QString verb =
        joined.contains(QLatin1Char(',')) ? QStringLiteral(" are") : QStringLiteral(" is");
    const QString head = QStringLiteral("Can't process transaction.") + QLatin1Char('\r') + joined +
                         verb + QStringLiteral(" regulated by PDEA.") + QLatin1Char('\r');

    const QString doctor = doctorCode.trimmed();
    QString reason;
    // A blank code asks for doctor details; the outside doctor needs an S2 number typed in the
    // window; any other doctor needs a non-blank S2 number on file.
    if (doctor.isEmpty()) {
        reason = QStringLiteral("Please provide doctor details...");
    } else if (doctor == kOutsideDoctor) {
        // For the outside doctor any non-blank typed S2 number is accepted without a database
        // lookup.
        if (s2Box && !s2Box->text().trimmed().isEmpty())
            return true;
        MsgBox(head + QStringLiteral("Doctor has no S2Number."), platform::vbInformation);
        // Focus goes to the S2 box, and this branch shows its own message and returns before the
        // shared one below.
        if (s2Box)
            s2Box->setFocus();
        return false;
    } else {
        const db::Recordset s2 = connection.open(
            QStringLiteral(" Select coalesce(s2number,'') as S2Number from build_file..tbcodoctor "
                           "where doctorid = ? "),
            {doctor});
        if (s2.recordCount() == 0)
            reason = QStringLiteral(" Doctor is not registered in database.");
        else if (s2.text(QStringLiteral("S2Number")).trimmed().isEmpty())
            reason = QStringLiteral("Doctor has no S2Number.");
        else
            return true;
    }
    MsgBox(head + reason, platform::vbInformation);
    return false;
}

bool CheckPDEARegulated(const QString& doctorCode, const QTableWidget& grid, qint16 column,
                        QLineEdit* rxBox, const QString& itemCode, QLineEdit* s2Box) {
    Q_UNUSED(column)
    Q_UNUSED(rxBox)
    return CheckPDEARegulated(doctorCode, grid, itemCode, s2Box);
}

namespace PostingChecks {

bool RequestingDoctor(QLineEdit& doctorBox, const QString& message) {
    if (!doctorBox.text().isEmpty())
        return true;
    MsgBox(message, platform::vbInformation, QStringLiteral("Message"));
    doctorBox.setFocus();
    return false;
}

bool RegulatedItems(const QString& doctorCode, const QTableWidget& grid, QLineEdit* s2Box) {
    return CheckPDEARegulated(doctorCode.trimmed(), grid, QString(), s2Box);
}

bool WholeQuantities(const QTableWidget& grid, qint16 quantityColumn) {
    // With switch "14" off the grid is not read at all.
    if (!GetPharmaSwitch(QStringLiteral("14")) || CheckWholeQuantities(grid, quantityColumn))
        return true;
    MsgBox(kDecimalQuantitiesMessage, platform::vbInformation);
    return false;
}

bool QtyAmountLimits(const QTableWidget& grid, qint16 quantityColumn, qint16 amountColumn,
                     LimitsAnswer answer) {
    const bool remembered = answer == LimitsAnswer::Remembered;
    // Switch "15" off, or an earlier Yes kept in Remembered mode, passes without reading the grid.
    if (!GetPharmaSwitch(QStringLiteral("15")) || (remembered && gblnLimitsConfirmed) ||
        CheckQtyAmountLimits(grid, quantityColumn, amountColumn))
        return true;
    // Any answer but Yes stops the action; a Yes in Remembered mode sets gblnLimitsConfirmed so
    // later passes skip the question.
    if (MsgBox(kQtyAmountLimitsQuestion, platform::vbYesNo | platform::vbInformation) !=
        platform::vbYes)
        return false;
    if (remembered)
        gblnLimitsConfirmed = true;
    return true;
}

} // namespace PostingChecks
} // namespace mdlMain
