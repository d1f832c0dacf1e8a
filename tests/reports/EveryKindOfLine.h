#pragma once

// The demo hospital with every kind of stock-card line the program posts, around two report days:
// ward, manual, unit-dose, out-patient and employee charges, returns and corrections (as the
// program stores them and as the demo does), cash sales, a receipt replacement, a line at the
// other stock location, an outside medicine, and lines before and after the range. The lines
// are written as the posting windows write them (through the drug component's AppendStockCard
// and the cash sale's Drug_AddStockCard), so the stock on hand moves with them.

#include "PrintedFigures.h"
#include "ViewerTest.h"

#include <QDate>
#include <QSet>

namespace reportstest {

// One stock-card line as the database holds it.
struct StockLine {
    qint64 id = 0;
    QString idNum, hospNum, item, transDate, refNum, user, doctor, location, patientType,
        creditFlag, cashIdNum, creditMemo, account, s2number;
    double quantity = 0, amount = 0;
    double discount = 0; // given when posted
    int transactionKind = 0;
    int shift = 0;

    // What the line is, as the stock on hand reads it (docs/DATABASE.md, "Stock on hand").
    enum class Kind { Issued, Returned, Corrected, TakenBack };
    Kind kind() const;
    bool comesBack() const { return kind() != Kind::Issued; }
    QString day() const { return transDate.left(10); }
};

// Lines posted as the posting windows post them, on the viewer's test hospital.
class Postings : public ViewerTest {
protected:
    // One line as a posting window hands it to the drug component.
    struct Post {
        QString patient;
        QString item;
        QDateTime when;
        QString slip;
        double quantity = 0;
        double amount = 0;
        QString user = QStringLiteral("1001");
        QString doctor = {};
        QString location = QStringLiteral("20");
        bool outPatient = false;
        int kind = 0; // 2 a return, 3 a correction
        QString creditMemo = {};
        QString lineCode = {}; // "PC": a correction stored as the demo stores them
        int source = 0;        // 1 station request, 2 unit dose
        QString account = {};
        QString position25 = {}; // an out-patient charge's discount, a request's item
        double discount = 0;     // the discount the window gave the line (0: none)
    };
    void post(const Post& line);
    // A cash sale's line as the cash-sales window posts it.
    void cashSale(const QString& patient, const QString& item, double quantity, double amount,
                  double discount, const QString& slip, const QDateTime& when);

    // The stock-card lines `where` selects (a condition on the row x), in posting order.
    QList<StockLine> stockCard(const QString& where, const QVariantList& params = {});
    // The rows a query gives (kept: a recordset's rows live as long as the recordset).
    QVector<QVector<QVariant>> rowsOf(const QString& sql, const QVariantList& params = {}) {
        return folder.query(sql, params).rows();
    }
    // The OR numbers of paid receipts: the lines under them are receipt replacements.
    QSet<QString> receiptNumbers();

    static QString mdy(const QDate& d) { return d.toString(QStringLiteral("MM/dd/yyyy")); }
    static QString iso(const QDate& d) { return d.toString(Qt::ISODate); }
};

class EveryKindOfLine : public Postings {
protected:
    void SetUp() override;

    QDate today;     // the demo's last day of postings
    QDate reportDay; // the day before: the day reports' day and the end of the ranges
    QDate rangeStart;

    static inline const QString kRegulated = QStringLiteral("RF-REG");   // PDEA item
    static inline const QString kTablet = QStringLiteral("RF-TAB");      // senior-discounted
    static inline const QString kInfusion = QStringLiteral("RF-IV");     // not discounted
    static inline const QString kInPatient = QStringLiteral("RF-IN1");   // every kind of line
    static inline const QString kSenior = QStringLiteral("RF-SC1");      // discounted senior
    static inline const QString kOutPatient = QStringLiteral("RF-OP1A"); // out-patient visit
    static inline const QString kSeniorVisit = QStringLiteral("RF-SC2B");
    static inline const QString kEmployeeVisit = QStringLiteral("RF-EM1B");
    static inline const QString kReceipt = QStringLiteral("RF-OR1"); // paid, then replaced
    static inline const QString kDispenser = QStringLiteral("1001");
    static inline const QString kOtherDispenser = QStringLiteral("1002");
};

} // namespace reportstest
