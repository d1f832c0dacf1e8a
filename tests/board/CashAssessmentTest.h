#pragma once

#include "support/BoardTest.h"

#include "core/SlipPrinting.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/db/Dates.h"
#include "support/PdfPrinter.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace boardtest {

// The board on the demo hospital with assessments of the test's own and a PDF printer as the
// current printer, so that every reprinted slip can be read back.
class CashAssessmentTest : public support::BoardTest {
protected:
    enum class Stage { Unpaid, Paid, Revoked, Dispensed };
    struct Line {
        QString user;
        QString description;
        int quantity;
        double amount;
    };

    void SetUp() override {
        BoardTest::SetUp();
        slips.emplace(scratch.filePath("slips"));
    }

    void TearDown() override {
        slips.reset();
        BoardTest::TearDown();
    }

    // Starts the board and prints on the PDF printer from then on.
    void startPrinting() {
        start();
        slips->makeCurrent();
    }

    // One assessment line per entry of `lines`, dated today or `daysAgo` days before.
    void addAssessment(const QString& ref, const QString& id, const QString& name, Stage stage,
                       int daysAgo, const QList<Line>& lines, const QString& room = {}) {
        const QDateTime when(platform::clock::serverNow().date().addDays(-daysAgo), QTime(0, 0, 1));
        const bool paid = stage == Stage::Paid || stage == Stage::Dispensed;
        int n = 0;
        for (const Line& line : lines)
            folder->addRow("Billing.tbCashCommunication",
                           {{"Refnum", ref},
                            {"IdNum", id},
                            {"HospNum", id},
                            {"PatientName", name},
                            {"RoomID", room},
                            {"RevenueID", "PH"},
                            {"ItemID", QString::number(10001 + n++)},
                            {"Description", line.description},
                            {"Quantity", line.quantity},
                            {"UnitPrice", line.amount / line.quantity},
                            {"Amount", line.amount},
                            {"UserID", line.user},
                            {"TransDate", db::isoDateTime(when)},
                            {"ORNumber", paid ? QVariant(ref + "-OR") : QVariant()},
                            {"PaidDate", paid ? QVariant(db::isoDateTime(when)) : QVariant()},
                            {"RecordStatus", stage == Stage::Revoked     ? QVariant("R")
                                             : stage == Stage::Dispensed ? QVariant("Y")
                                                                         : QVariant()}});
    }

    // The list row whose column 0 holds `ref`; 0 when it is not listed.
    int rowOfReference(const QString& ref) const {
        for (int row = 1; row < board->listRows(); ++row)
            if (board->listText(row, 0).trimmed() == ref)
                return row;
        return 0;
    }

    // The print lines kept for a cash customer's slip, as "user|ref|description|qty|amount".
    QStringList printLines(const QString& ref) {
        db::Recordset rs = folder->query(
            "SELECT UserID, RefNum, Description, Quantity, Amount, ItemID, Dosage FROM "
            "Inventory.tbPharmaChargePrint WHERE trim(RefNum) = ? AND IdNum = 'CASH' ORDER BY "
            "LineID",
            {ref});
        QStringList lines;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            lines << QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(rs.text("UserID"), rs.text("RefNum"), rs.text("Description"))
                         .arg(rs.field("Quantity").toDouble())
                         .arg(rs.field("Amount").toDouble());
        return lines;
    }

    std::optional<support::PdfPrinter> slips;
};

} // namespace boardtest
