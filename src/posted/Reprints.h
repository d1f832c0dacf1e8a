#pragma once

#include <QString>
#include <QStringList>

// The reprints of the document behind a line of a posted-medicines list: the charge slip of an
// issued line, the credit memo of a returned line, the adjustment slip of an adjusted line. A
// reprint posts nothing: it reads the slip's posted lines back and writes the slip's print lines
// afresh in one short transaction, then prints the slip's reprint report from the committed lines
// without a dialog; an out-patient slip's print lines are erased after the print in a second short
// transaction. The printer is never waited on while the hospital's write lock is held.
namespace posted {

// Which list the reprint serves: an admission's or an out-patient visit's.
enum class ListSide { InPatient, OutPatient };

// What the charge slip prints from the list window's patient panel (captions as shown).
struct SlipPanel {
    QString doctor;  // in-patient only
    QString station; // in-patient: the station label, untrimmed, for stations outside the table
    QString age;
    QString sex;
};

// What a reprint did, for the window to tell once the transaction is over.
struct ReprintOutcome {
    bool printed = false;
    bool noLines = false;         // nothing is posted under the slip for the patient
    bool patientNotFound = false; // the lines were read but the patient was not
    QStringList leftOut;          // item codes the drug search did not find
};

// The charge slip `StrREfnum` of patient `strIdnum`, as "Reprint". Errors come back with the
// source "<window>.GetChargeRecords".
ReprintOutcome GetChargeRecords(ListSide side, const QString& strIdnum, const QString& StrREfnum,
                                const SlipPanel& panel);
// The credit memo (`intOption` 1) or adjustment slip (any other value) `StrREfnum`. Errors come
// back with the source "<window>.GetCreditMemo".
ReprintOutcome GetCreditMemo(ListSide side, const QString& strIdnum, const QString& StrREfnum,
                             qint16 intOption);

// The description of a print line: the in-patient charge slip puts the drug name first, every
// other slip the generic name; a generic name of blanks still counts as one.
QString ReprintDescription(bool drugNameFirst, const QString& genericName,
                           const QString& description, const QString& drugName);

// Tells the user what was not printed or left off the slip; silent after a full reprint.
void TellReprintOutcome(const ReprintOutcome& outcome, const QString& slip);

} // namespace posted
