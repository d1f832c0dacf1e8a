#pragma once

#include "platform/Money.h"

#include <QString>
#include <QVector>

namespace db {
class Connection;
}

namespace suite {

// What is left to credit of one item issued to a patient on one charge slip: the slip's charge
// lines of the item, less the returns and corrections already posted against them. An issue
// credited in full is no longer open, so the same medicine cannot be credited twice.
struct PatientIssue {
    QString chargeSlip;
    QString itemCode;
    QString description;    // the item's name and description
    double quantity = 0;    // issued less credited
    platform::Money amount; // charged less credited
    QString posted;         // the slip's posting date, "mm/dd/yyyy"
};

// The patient's open issues, latest slip first; only those of one slip or one item when given.
// Every statement reads the patient's own lines through their index.
QVector<PatientIssue> openIssues(db::Connection& connection, const QString& patientId,
                                 const QString& chargeSlip = {}, const QString& itemCode = {});

} // namespace suite
