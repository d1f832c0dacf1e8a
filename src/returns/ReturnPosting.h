#pragma once

#include "platform/Money.h"

#include "core/PatientGates.h"

#include <QString>
#include <QVector>
#include <optional>

namespace db {
class Connection;
}

// One posting of returns (credit memo) or corrections (adjustment slip) for one patient, without
// its window: what the return windows' Save runs, and what the bench times.
namespace ReturnPosting {

struct Line {
    int row = 0; // the grid line, named when the line cannot be posted
    QString chargeSlip;
    QString itemCode;
    double quantity = 0;
    double issued = 0; // the quantity issued, as the line showed it
    platform::Money amount;
};

struct Request {
    bool returns = true; // credit memo; false: adjustment slip
    QString patientKind; // what the lines say of the patient ("O"); empty: nothing
    // Written into each line's VerifyID (the supervisor's approval); none: left unset.
    std::optional<QString> verifyId;
    QString patientId;
    QString hospitalNumber;
    QString room;
    QString doctorCode;
    QString shown; // the number the window shows, where the series starts
    bool eraseSlipLines = false;
    mdlMain::PatientGates gates; // read again inside the posting
    QVector<Line> lines;
};

// Posts every line under one number in one transaction: the lines, the lots they return and the
// series step, all or nothing. A line whose item is gone or whose issue has less left to credit
// than the line returns stops the posting (AppError naming the line); the number is returned,
// empty when there was no line.
QString post(db::Connection& connection, const Request& request);

} // namespace ReturnPosting
