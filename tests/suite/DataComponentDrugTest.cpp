/*
 * Checks the drug data component against the rows DataComponentTest seeds: item lookup by code and
 * location, lookup by generic, the nurses' pending requests and their withdrawal, and a patient's
 * earlier charges. Each test reaches the component through drug(), which SetUp connects after the
 * base has built a fresh data folder. Tests on requests first empty the request table and add
 * their own rows with addRequest, whose returned number is what they list and withdraw. A failed
 * search must leave the item loaded before it in place.
 */
#include "DataComponentFixture.h"
#include "support/Pesos.h"

#include "platform/AppError.h"

namespace {

using suitetest::DataComponentTest;

class DrugComponentTest : public DataComponentTest {
protected:
    void SetUp() override {
        DataComponentTest::SetUp();
        // Connected after the base SetUp, so the seeded folder already exists when the component
        // opens.
        drugs = connected<suite::DrugComponent>(suite::names::DrugComponent);
    }
    suite::DrugObject& drug() { return drugs->Drug; }

    std::unique_ptr<suite::DrugComponent> drugs;
};

TEST_F(DrugComponentTest, SearchDrugLoadsTheItemWithStockAndPricesAtThePharmacy) {
    // At location 20 with the flag set, 99001 carries its seeded stock of 120 and prices of 2.5 in
    // and 2.3 out.
    ASSERT_TRUE(drug().SearchDrug("99001", "20", true));
    EXPECT_EQ(drug().DrugCode, "99001");
    EXPECT_EQ(drug().DrugName, "TESTAMOL");
    EXPECT_EQ(drug().Description, "500mg tablet");
    EXPECT_EQ(drug().GenericName, "TESTAMOL");
    // Status is false for an active item; 99002, seeded inactive, gives true below.
    EXPECT_FALSE(drug().Status);
    EXPECT_DOUBLE_EQ(drug().Invent.StockOnHand, 120);
    EXPECT_EQ(drug().Invent.SellingPriceIn, 2.5_php);
    EXPECT_EQ(drug().Invent.SellingPriceOut, 2.3_php);
    EXPECT_EQ(drug().Invent.Barcode, "4800000990013");

    ASSERT_TRUE(drug().SearchDrug(" 99002 "));
    EXPECT_TRUE(drug().Status);
    EXPECT_EQ(drug().Invent.SellingPriceIn, 9.75_php);

    ASSERT_TRUE(drug().SearchDrug("99004", "20", true));
    // 99004 has no generic and no barcode, and both come back as empty strings rather than left
    // over from the item before.
    EXPECT_EQ(drug().GenericName, "");
    EXPECT_EQ(drug().Invent.Barcode, "");
}

TEST_F(DrugComponentTest, AnItemNotCarriedAtTheLocation) {
    // With the flag it must be stocked there; without it, it is found with no stock.
    ASSERT_TRUE(drug().SearchDrug("99001", "20", true));
    // 99003 is listed only at location 17, so with the flag it is not found at 20, and the item
    // loaded before stays.
    EXPECT_FALSE(drug().SearchDrug("99003", "20", true));
    EXPECT_EQ(drug().DrugCode, "99001");

    // Without the flag the item is found though not carried here, with stock and selling price
    // read as zero.
    ASSERT_TRUE(drug().SearchDrug("99003"));
    EXPECT_EQ(drug().DrugName, "TEST GAUZE");
    EXPECT_DOUBLE_EQ(drug().Invent.StockOnHand, 0);
    EXPECT_EQ(drug().Invent.SellingPriceIn, 0_php);

    ASSERT_TRUE(drug().SearchDrug("99003", "17", true));
    EXPECT_DOUBLE_EQ(drug().Invent.StockOnHand, 10);
    EXPECT_EQ(drug().Invent.SellingPriceIn, 15_php);
}

TEST_F(DrugComponentTest, SearchDrugNotFoundKeepsTheLastItem) {
    ASSERT_TRUE(drug().SearchDrug("99001", "20", true));
    // Codes that match nothing: an unknown code, empty and blank text, a code followed by quoted
    // text, and an item name in place of its code.
    for (const char* code : {"00000", "", "   ", "99001' OR '1'='1", "TESTAMOL"}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(drug().SearchDrug(code, "20", true));
    }
    EXPECT_EQ(drug().DrugCode, "99001");
    EXPECT_DOUBLE_EQ(drug().Invent.StockOnHand, 120);
}

TEST_F(DrugComponentTest, GenericSearchTakesTheCodeAsANumber) {
    // The generic ID may come as a number or as padded text; 9001.5, text that is not a number,
    // null and an unknown ID all fail.
    ASSERT_TRUE(drug().Generic.Search(9001.0));
    EXPECT_EQ(drug().Generic.GenericName, "TESTAMOL");
    EXPECT_TRUE(drug().Generic.Search(" 9001 "));
    for (const QVariant& code : {QVariant(9001.5), QVariant("abc"), QVariant(), QVariant(424242)})
        EXPECT_FALSE(drug().Generic.Search(code)) << code.toString().toStdString();
    EXPECT_EQ(drug().Generic.GenericName, "TESTAMOL");
}

TEST_F(DrugComponentTest, PendingRequestsOfOnePatientAndStation) {
    // Employee 3999 is the user every addRequest row carries, so the list can show the nurse's
    // name.
    clearRequests();
    folder->addEmployee("3999", "06", "NURSE", "REYES, ANA M.", "AMR");
    const qint64 product = addRequest("3100001", "TW", "99001", "2026-12-10 08:00:00");
    const qint64 generic =
        addRequest("3100001", "TW", "9001", "2026-12-10 08:05:00", "I", "P", true);
    // Left out of the ward list: another station, an issued ("I") request, and an outpatient ("O")
    // one at OPD.
    addRequest("3100001", "OR", "99004", "2026-12-10 07:00:00");
    addRequest("3100001", "TW", "99004", "2026-12-01 07:00:00", "I", "I");
    addRequest("91001A", "OPD", "99004", "2026-12-12 08:10:00", "O");
    // The generic request's user becomes an ID with no employee row, so its user column shows the
    // ID itself.
    folder->exec("UPDATE Station.tbnursecommunicationfile SET UserID = '7777' WHERE RequestNum = ?",
                 {generic});

    db::Recordset rs = drug().ListPendingRequests("3100001", "TW");
    // The two pending ward requests come back earliest first: the product request at 08:00, then
    // the generic one at 08:05.
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_FALSE(rs.field("IsGeneric").toBool());
    EXPECT_EQ(rs.field("Drug Code").toString(), "99001");
    EXPECT_EQ(rs.field("Dosage").toString(), "TID");
    EXPECT_EQ(rs.field("Quantity").toString(), "2");
    EXPECT_EQ(rs.field("Remarks").toString(), "STAT");
    EXPECT_EQ(rs.field("RequestNumber").toLongLong(), product);
    EXPECT_EQ(rs.field("user").toString(), "REYES, ANA M.");
    EXPECT_EQ(rs.field("Request Date").toString(), "12/10/2026 08:00:00");
    EXPECT_EQ(rs.field("Barcode").toString(), "4800000990013");
    EXPECT_DOUBLE_EQ(rs.field("Amount").toDouble(), 5.0);
    rs.moveNext();
    EXPECT_TRUE(rs.field("IsGeneric").toBool());
    EXPECT_EQ(rs.field("Drug Code").toString(), "9001");
    EXPECT_EQ(rs.field("Barcode").toString(), "");
    EXPECT_EQ(rs.field("user").toString(), "7777"); // a nurse the password table does not know

    // Outpatient requests are listed only when their patient type is passed.
    EXPECT_EQ(drug().ListPendingRequests("91001A", "OPD", "O").recordCount(), 1);
    EXPECT_EQ(drug().ListPendingRequests("91001A", "OPD").recordCount(), 0);
    EXPECT_EQ(drug().ListPendingRequests("3100001", "MW").recordCount(), 0);
}

// A request issued meanwhile (by another workstation) is not withdrawn: the posting that asks
// stops with a message; one withdrawn already stays withdrawn.
TEST_F(DrugComponentTest, RevokePendingRequestWithdrawsOnlyThatPendingLine) {
    clearRequests();
    const qint64 first = addRequest("3100001", "TW", "99001", "2026-12-10 08:00:00");
    const qint64 second = addRequest("3100001", "TW", "99004", "2026-12-10 08:01:00");
    const qint64 issued = addRequest("3100001", "TW", "99004", "2026-12-01 08:00:00", "I", "I");
    const auto status = [this](qint64 request) {
        return folder
            ->query("SELECT RecordStatus FROM Station.tbnursecommunicationfile "
                    "WHERE RequestNum = ?",
                    {request})
            .text("RecordStatus");
    };

    // Withdrawn once by its number as text, then again as a number; the second call raises
    // nothing.
    drug().RevokePendingRequest(QString::number(first));
    drug().RevokePendingRequest(first);
    // An issued request and a string with quotes are both refused with kAlreadyPosted, the message
    // naming the value passed.
    for (const QVariant& stale : {QVariant(issued), QVariant("' OR '1'='1")}) {
        try {
            drug().RevokePendingRequest(stale);
            ADD_FAILURE() << "withdrew " << stale.toString().toStdString();
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.number(), platform::AppError::kAlreadyPosted);
            EXPECT_EQ(e.description(),
                      QStringLiteral("Request %1 was already posted or cancelled by another "
                                     "workstation. Nothing was saved.")
                          .arg(stale.toString()));
        }
    }

    EXPECT_EQ(status(first), "R");
    EXPECT_EQ(status(second), "P");
    EXPECT_EQ(status(issued), "I");
    const db::Recordset rs = drug().ListPendingRequests("3100001", "TW");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field("RequestNumber").toLongLong(), second);
}

TEST_F(DrugComponentTest, ProfileListsThePatientsEarlierChargesLatestFirst) {
    const auto line = [this](const char* patient, const char* item, const char* when,
                             const char* summary, QVariant kind, double quantity) {
        folder->addRow("Inventory.tbInvStockCard", {{"IdNum", patient},
                                                    {"ItemID", item},
                                                    {"TransDate", when},
                                                    {"SummaryCode", summary},
                                                    {"TransactionKind", kind},
                                                    {"Quantity", quantity},
                                                    {"DosageID", "BID"},
                                                    {"Remarks", "AFTER MEALS"}});
    };
    line("3100001", "99001", "2026-12-09 10:15:00", "PH", QVariant(), 4);
    line("3100001", "99001", "2026-12-10 11:30:00", "PH", QVariant(), 6);
    // TransactionKind 2 under summary PC is a return, and neither profile may list it.
    line("3100001", "99001", "2026-12-10 12:00:00", "PC", 2, 1); // a return
    line("3100001", "99002", "2026-12-11 09:00:00", "PH", QVariant(), 2);
    line("3100002", "99001", "2026-12-11 09:00:00", "PH", QVariant(), 8);

    // The caller passes the admission label's caption, leading blank included.
    db::Recordset rs = drug().ListProfile(" 3100001", "99001");
    // Only this patient's two charges of 99001 count, the later one, 6 at 11:30, first; Frequency
    // shows the dosage ID and Dosage its wording.
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.fieldNames(),
              QStringList({"Trans. Date", "Frequency", "Quantity", "Dosage", "Remark"}));
    EXPECT_EQ(rs.field("Trans. Date").toString(), "12/10/2026 11:30");
    EXPECT_EQ(rs.field("Frequency").toString(), "BID");
    EXPECT_EQ(rs.field("Quantity").toString(), "6");
    EXPECT_EQ(rs.field("Dosage").toString(), "Twice a day");
    EXPECT_EQ(rs.field("Remark").toString(), "AFTER MEALS");

    // Generic 9001 takes in 99001 and 99002, giving three charges; the latest, of 99002, comes
    // first with its name and description joined.
    rs = drug().ListProfileGeneric("3100001", 9001.0);
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.fieldNames(), QStringList({"Trans. Date", "Product Name", "Frequency", "Quantity",
                                            "Dosage", "Remark"}));
    EXPECT_EQ(rs.field("Product Name").toString(), "TESTAMOL FORTE 1g tablet");
    EXPECT_EQ(drug().ListProfileGeneric("3100001", "x").recordCount(), 0);
    EXPECT_EQ(drug().ListProfile("3100003", "99001").recordCount(), 0);
}

} // namespace
