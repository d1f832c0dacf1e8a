#pragma once

#include "BoardTest.h"

#include "core/SlipPrinting.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/db/Dates.h"
#include "platform/printing/Printers.h"
#include "support/Screenshot.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace boardtest {

// The board on the demo hospital with assessments of the test's own, the slips of the source
// tree and a PDF printer as the current printer, so that every reprinted slip can be read back.
class CashAssessmentTest : public BoardTest {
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
        SlipPrinting::setReportsFolder(QStringLiteral(PHARMACY_SOURCE_REPORTS));
        slips = platform::printing::Printer{QStringLiteral("Slips"), scratch.filePath("slips")};
        platform::settings::SaveSetting(platform::printing::kPdfPrintersSection, slips.deviceName,
                                        slips.pdfFolder);
    }

    void TearDown() override {
        platform::printing::resetCurrentPrinter();
        SlipPrinting::setReportsFolder({});
        BoardTest::TearDown();
    }

    // Starts the board and prints on the PDF printer from then on.
    void startPrinting() {
        start();
        platform::printing::setCurrentPrinter(slips);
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

    // Every PDF file the slip printer has written.
    QStringList printed() const {
        const QDir dir(slips.pdfFolder);
        QStringList files;
        for (const QString& name : dir.entryList({"*.pdf"}, QDir::Files))
            files << dir.filePath(name);
        return files;
    }

    // The text of a printed PDF, blanks and line breaks reduced to single blanks.
    static QString pdfText(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringLiteral("<pdftotext failed>");
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    // Keeps a printed slip where PHARMACY_SCREENSHOTS says, to look at it.
    static void keepForLooking(const QString& pdf, const QString& name) {
        const QString wanted = qEnvironmentVariable("PHARMACY_SCREENSHOTS");
        if (wanted.isEmpty())
            return;
        const QString dir = QDir(wanted).filePath(QStringLiteral("slips"));
        QDir().mkpath(dir);
        const QString target = QDir(dir).filePath(name + QStringLiteral(".pdf"));
        QFile::remove(target);
        QFile::copy(pdf, target);
    }

    // Keeps a picture of the board where PHARMACY_SCREENSHOTS says.
    void lookAtBoard(const QString& name) const {
        const QString wanted = qEnvironmentVariable("PHARMACY_SCREENSHOTS");
        if (!wanted.isEmpty())
            support::savePng(*board, QDir(wanted).filePath(name + QStringLiteral(".png")));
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

    platform::printing::Printer slips;
};

} // namespace boardtest
