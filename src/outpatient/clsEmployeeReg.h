#pragma once

#include <QString>
#include <QVariant>

// Registers an employee as a new out-patient visit charged to the employee's own account. One
// instance for the run (mdlMain::gobjEmployeeReg); OPD_ID tells the employee window which visit
// the picker registered.
class clsEmployeeReg {
public:
    // The visit registered by the latest opening of the picker ("512B"); empty when none.
    QString OPD_ID;

    // True when `strAcc` is a charge account of class `strClass`.
    bool isValidAccount(const QString& strAcc, const QString& strClass);
    // Takes the next OPD number from the hospital; inside SaveData's transaction, so that a
    // failed registration gives the number back.
    bool GetNewOPDID();
    // Registers the visit of `strHospnum` on `strAccountnum` with its new number, all in one
    // transaction, and sets OPD_ID. A failure writes nothing, says why and leaves OPD_ID empty.
    // `strHosPlan` is passed by the picker but the visit does not keep it.
    bool SaveData(const QString& strHospnum, const QString& strAccountnum,
                  const QString& strHosPlan);

    // "" for an empty value, a number as plain decimal text, anything else as text.
    static QString ToString(const QVariant& Argvalue);

private:
    double newNumber_ = 0;
};
