#pragma once

// Fixture of the replacement window's tests: a paid receipt of three items (150.00), one of
// 1,500.00 and the window shown offscreen.

#include "CashTest.h"

#include "cash/frmCashReplace.h"
#include "platform/db/Connection.h"

namespace cashtest {

inline const QString kReceipt = QStringLiteral("490001");
inline const QString kHalfReceipt = QStringLiteral("490002");  // one item of 0.50
inline const QString kLargeReceipt = QStringLiteral("490003"); // 1,000.00 and 500.00

// Items priced to make the new lines cost exactly, just under or just over the receipt.
inline const Item kExact{"660011", "CO-AMOXICLAV", "625MG TABLET 10S", "", 20, 150, 150};
inline const Item kUnder{"660012", "CO-AMOXICLAV", "625MG TABLET 10S (B)", "", 20, 149.75, 149.75};
inline const Item kOver{"660013", "CO-AMOXICLAV", "625MG TABLET 10S (C)", "", 20, 150.25, 150.25};
// And around the large receipt.
inline const Item kLargeExact{"660014", "MEROPENEM", "1G VIAL 10S", "", 20, 1500, 1500};
inline const Item kLargeUnder{"660015", "MEROPENEM", "1G VIAL 10S (B)", "", 20, 1499.75, 1499.75};
inline const Item kLargeOver{"660016", "MEROPENEM", "1G VIAL 10S (C)", "", 20, 1500.25, 1500.25};

class CashReplaceTest : public CashTest<frmCashReplace> {
protected:
    void SetUp() override {
        CashTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const Item& item : {kExact, kUnder, kOver, kLargeExact, kLargeUnder, kLargeOver})
            addItem(item);
        addPaid(kReceipt, kAmoxicillin.code, 5, 50.50, "6601", "660001", kOutPatient);
        addPaid(kReceipt, kVitaminC.code, 10, 41.00, "6601", "660001", kOutPatient);
        // The receipt's later rows name another patient and doctor: the first row's count.
        addPaid(kReceipt, kParacetamol.code, 17, 58.50, "9999", "X99", "Y99");
        addPaid(kHalfReceipt, kVitaminC.code, 1, 0.50, "225", "CASH", "CASH", true);
        addPaid(kLargeReceipt, kCeftriaxone.code, 4, 1000, "6601", "660001", kOutPatient);
        addPaid(kLargeReceipt, kCefuroxime.code, 2.5, 500, "6601", "660001", kOutPatient);
    }

    void addPaid(const QString& receipt, const QString& item, double quantity, double amount,
                 const QString& doctor, const QString& hospNum, const QString& patient,
                 bool withRevokedLine = false) {
        const QVariantMap row = {{"Refnum", "PH7001"},
                                 {"IdNum", patient},
                                 {"HospNum", hospNum},
                                 {"PatientName", "O'NEIL, ANA"},
                                 {"ItemID", item},
                                 {"Description", "LINE " + item},
                                 {"Quantity", quantity},
                                 {"UnitPrice", amount / quantity},
                                 {"Discount", 0},
                                 {"Amount", amount},
                                 {"DoctorID", doctor},
                                 {"RevenueID", "PH"},
                                 {"TransDate", "2026-03-11 09:00:00"},
                                 {"ORNumber", receipt},
                                 {"PaidDate", "2026-03-11 09:40:00"},
                                 {"RecordStatus", "Y"}};
        folder.addRow("Billing.tbCashCommunication", row);
        // A revoked line of the same receipt is not on it.
        if (withRevokedLine) {
            QVariantMap revoked = row;
            revoked["ItemID"] = kCefuroxime.code;
            revoked["Amount"] = 99.0;
            revoked["RecordStatus"] = "R";
            folder.addRow("Billing.tbCashCommunication", revoked);
        }
    }

    frmCashReplace& open() { return showWindow(); }
    int flexGrdReplaceRows() const { return window->flexGrdReplace().Rows(); }

    // Types a receipt number into the OR box and presses Enter.
    void lookUp(const QString& number) {
        QLineEdit* box = control<QLineEdit>("txtORNumber");
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, number);
        QTest::keyClick(box, Qt::Key_Return);
    }

    db::Recordset stockCard(const QString& number) {
        return folder.query("SELECT * FROM Inventory.tbInvStockCard WHERE RefNum = ? "
                            "ORDER BY StockCardID",
                            {number});
    }
};

} // namespace cashtest
