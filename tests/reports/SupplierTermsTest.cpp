// The supplier and payment-terms records: loading, searching and storing, with the PDEA switch
// on and off.

#include "core/SharedDb.h"
#include "core/mdlMain.h"
#include "platform/AppError.h"
#include "platform/db/Connection.h"
#include "reports/clsSupplier.h"
#include "reports/clsTerms.h"
#include "reports/frmLookup.h"
#include "support/PharmacyTest.h"
#include "support/SignIn.h"
#include "support/TestDataFolder.h"

namespace {

class SupplierTermsTest : public support::PharmacyTest {
protected:
    void SetUp() override {
        PharmacyTest::SetUp();
        support::signIn({.allComponents = false});
        session = &mdlMain::sessionConnection();
    }

    void setPdeaSwitch(bool on) {
        folder.exec("DELETE FROM Inventory.tbPharmaSwitch WHERE IDKey = '80'");
        folder.addRow("Inventory.tbPharmaSwitch", {{"IDKey", "80"}, {"KeyValue", on ? "1" : "0"}});
    }

    // Counts the statements the session runs from now on.
    int* countStatements() {
        auto count = std::make_shared<int>(0);
        counter_ = count;
        session->setTrace([count](const QString&, const QVariantList&) { ++*count; });
        return count.get();
    }

    void TearDown() override {
        if (session)
            session->setTrace({});
        PharmacyTest::TearDown();
    }

    db::Recordset supplierRow(const QString& id) {
        return folder.query(
            "SELECT SupplierName, Status, TermsID, PDEANum, SSL, POMonthsToDeliver, "
            "FreeGoods, isVAT, ContactPerson FROM Inventory.tbInvSupplier "
            "WHERE SupplierID = ?",
            {id});
    }

    support::TestDataFolder folder;
    db::Connection* session = nullptr;

private:
    std::shared_ptr<int> counter_;
};

// Terms load by code; the code already loaded reads nothing; 0 empties the record; the
// description counts only when given, so an empty one never loads a row with empty terms.
TEST_F(SupplierTermsTest, TermsLoadByCodeOrByTheDescriptionGiven) {
    folder.addRow("Inventory.tbInvTerms", {{"TermsID", 50}, {"Terms", ""}, {"NoDays", 1}});
    clsTerms terms;
    terms.setActiveConnection(session);
    EXPECT_TRUE(terms.LoadTerms(2, ""));
    EXPECT_EQ(terms.Code(), 2);
    EXPECT_EQ(terms.Description, "30 DAYS");
    EXPECT_EQ(terms.NumberOfDays, 30);
    EXPECT_EQ(terms.Status, "A");

    const int* statements = countStatements();
    EXPECT_TRUE(terms.LoadTerms(2, "60 DAYS"));
    EXPECT_EQ(*statements, 0);
    EXPECT_TRUE(terms.LoadTerms(0, "60 DAYS"));
    EXPECT_EQ(*statements, 0);
    EXPECT_EQ(terms.Code(), 0);
    EXPECT_EQ(terms.Description, "");

    EXPECT_FALSE(terms.LoadTerms(77, ""));
    EXPECT_EQ(terms.Code(), 0);
    EXPECT_EQ(terms.Description, "");
    EXPECT_TRUE(terms.LoadTerms(77, " 60 DAYS "));
    EXPECT_EQ(terms.Code(), 3);
    EXPECT_TRUE(terms.LoadTerms(2, "60 DAYS")); // the code asked for comes first
    EXPECT_EQ(terms.Description, "30 DAYS");
    EXPECT_TRUE(terms.LoadTerms(4, "O'CLOCK"));
    EXPECT_EQ(terms.Description, "90 DAYS");
}

// A failing load or store is the record's application error, named after the member; without a
// connection nothing runs.
TEST_F(SupplierTermsTest, TermsFailuresAreTheRecordsApplicationError) {
    folder.addRow("Inventory.tbInvTerms", {{"TermsID", 60}, {"NoDays", 1}}); // no description
    clsTerms terms;
    terms.setActiveConnection(session);
    try {
        terms.LoadTerms(60, "");
        FAIL() << "a NULL description loads";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.number(), platform::AppError::kAppErrorBase + 9999);
        EXPECT_EQ(e.source(), "clsTerms:LoadTerms Method");
        EXPECT_EQ(e.description(), "An unknown error has occurred!");
    }
    const auto expectUpdateError = [](clsTerms& record) {
        try {
            record.Update();
            ADD_FAILURE() << "stored";
        } catch (const platform::AppError& e) {
            EXPECT_EQ(e.number(), platform::AppError::kAppErrorBase + 9999);
            EXPECT_EQ(e.source(), "clsTerms:Update Method");
            EXPECT_EQ(e.description(), "An unknown error has occurred!");
        }
    };
    folder.refuse("trgTerms", "Inventory.tbInvTerms", "UPDATE", "disk I/O error");
    terms.setCode(2);
    terms.Description = "30 DAYS NET";
    expectUpdateError(terms);
    EXPECT_EQ(
        folder.query("SELECT Terms FROM Inventory.tbInvTerms WHERE TermsID = 2").text("Terms"),
        "30 DAYS");
    clsTerms unconnected;
    EXPECT_THROW(unconnected.LoadTerms(2, ""), platform::AppError);
    expectUpdateError(unconnected);
}

// Update stores new terms under the code the database gives them (the next after every code
// given) and gives the record that code, never one of its own; stored terms are updated in
// place; apostrophes are plain characters.
TEST_F(SupplierTermsTest, TermsUpdateInsertsUnderTheNextCodeAndUpdatesInPlace) {
    clsTerms terms;
    terms.setActiveConnection(session);
    terms.Description = "45 DAYS O'CLOCK";
    terms.NumberOfDays = 45;
    terms.Status = "A";
    ASSERT_TRUE(terms.Update());
    EXPECT_EQ(terms.Code(), 7);
    terms.NumberOfDays = 46;
    ASSERT_TRUE(terms.Update());
    const db::Recordset rs =
        folder.query("SELECT TermsID, Terms, NoDays FROM Inventory.tbInvTerms WHERE TermsID >= 7");
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(0, 1).toString(), "45 DAYS O'CLOCK");
    EXPECT_EQ(rs.value(0, 2).toInt(), 46);

    folder.exec("DELETE FROM Inventory.tbInvTerms");
    clsTerms first;
    first.setActiveConnection(session);
    first.setCode(12);
    first.Description = "COD";
    ASSERT_TRUE(first.Update());
    EXPECT_NE(first.Code(), 12);
    const db::Recordset stored = folder.query("SELECT TermsID, Terms FROM Inventory.tbInvTerms");
    ASSERT_EQ(stored.recordCount(), 1);
    EXPECT_EQ(stored.value(0, 0).toInt(), first.Code());
    EXPECT_EQ(stored.value(0, 1).toString(), "COD");
}

// SearchTerms: a single match loads without the window; a cancelled window changes nothing.
TEST_F(SupplierTermsTest, TermsSearchLoadsTheChoice) {
    modals.on("frmLookup", [](QDialog&) { return int(QDialog::Rejected); });
    clsTerms terms;
    terms.setActiveConnection(session);
    EXPECT_FALSE(terms.SearchTerms("60")); // a code, and there is none
    EXPECT_EQ(modals.shown("frmLookup"), 1);
    EXPECT_TRUE(terms.SearchTerms("60 d"));
    EXPECT_EQ(terms.Code(), 3);
    EXPECT_EQ(modals.shown("frmLookup"), 1);
    EXPECT_FALSE(terms.SearchTerms(""));
    EXPECT_EQ(modals.shown("frmLookup"), 2);
    EXPECT_EQ(terms.Code(), 3);
}

// A supplier loads by id; the PDEA number only while switch "80" is on; the id already loaded
// reads nothing; a blank id empties the record, and so does an id not on file, wholly.
TEST_F(SupplierTermsTest, SupplierLoadsByIdAndEmptiesWhenNotFound) {
    folder.exec("UPDATE Inventory.tbInvSupplier SET SupplierName = 'ZQ O''NEIL', SSL = NULL "
                "WHERE SupplierID = '2'");
    setPdeaSwitch(false);
    clsSupplier supplier;
    supplier.setActiveConnection(session);
    supplier.PDEANumber = "KEPT";
    ASSERT_TRUE(supplier.LoadSupplier("2"));
    EXPECT_EQ(supplier.SupplierID, "2");
    EXPECT_EQ(supplier.SupplierName, "ZQ O'NEIL");
    EXPECT_EQ(supplier.ContactPerson, "DELOS SANTOS, RAFAEL");
    EXPECT_EQ(supplier.Address2, "Muntinlupa City");
    EXPECT_EQ(supplier.SSL, 0);
    EXPECT_EQ(supplier.DT, 1);
    EXPECT_TRUE(supplier.VATSupplier);
    EXPECT_EQ(supplier.PDEANumber, "KEPT");

    setPdeaSwitch(true);
    ASSERT_TRUE(supplier.LoadSupplier("3"));
    EXPECT_EQ(supplier.PDEANumber, "PDEA-S-20233");
    EXPECT_EQ(supplier.Terms().Description, "CASH ON DELIVERY"); // terms id 1
    const int* statements = countStatements();
    EXPECT_TRUE(supplier.LoadSupplier("3"));
    EXPECT_EQ(*statements, 0);

    EXPECT_FALSE(supplier.LoadSupplier("3 "));
    for (const QString& value :
         {supplier.SupplierID, supplier.SupplierName, supplier.Status, supplier.ContactPerson,
          supplier.TIN, supplier.PDEANumber, supplier.DOHSupplierCode, supplier.Address1})
        EXPECT_EQ(value, "");
    EXPECT_EQ(supplier.Terms().Code(), 0);

    ASSERT_TRUE(supplier.LoadSupplier("4"));
    EXPECT_TRUE(supplier.LoadSupplier("  "));
    EXPECT_EQ(supplier.SupplierName, "");

    // A NULL flag cannot be loaded.
    folder.exec("UPDATE Inventory.tbInvSupplier SET isVAT = NULL WHERE SupplierID = '5'");
    EXPECT_THROW(supplier.LoadSupplier("5"), platform::AppError);
}

// SearchSupplier: one match loads unseen; several show the window, and cancelling it leaves the
// record as it was.
TEST_F(SupplierTermsTest, SupplierSearchTakesOneMatchAndKeepsTheRecordOnCancel) {
    clsSupplier supplier;
    ASSERT_TRUE(supplier.SearchSupplier("meridian"));
    EXPECT_EQ(supplier.SupplierID, "1");
    EXPECT_EQ(modals.shown("frmLookup"), 0);
    modals.on("frmLookup", [](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(supplier.SearchSupplier("M"));
    EXPECT_EQ(modals.shown("frmLookup"), 1);
    EXPECT_EQ(supplier.SupplierID, "1");
    EXPECT_EQ(supplier.SupplierName, "MERIDIAN DRUG DISTRIBUTORS INC.");
    EXPECT_FALSE(supplier.SearchSupplier("8")); // inactive
    EXPECT_EQ(supplier.SupplierID, "1");
}

// Update inserts a new supplier under the largest id plus one, names as given, and puts the id
// into the record; an update writes terms 0 as NULL; the PDEA number follows switch "80".
TEST_F(SupplierTermsTest, SupplierUpdateInsertsAndUpdatesWithTheSwitch) {
    setPdeaSwitch(true);
    clsSupplier supplier;
    supplier.setActiveConnection(session);
    EXPECT_THROW(supplier.Update(), platform::AppError); // no terms record attached
    supplier.Terms();
    supplier.SupplierName = "ZQ O'NEIL TRADING";
    supplier.Address1 = "12 Dr. Santos' Street";
    supplier.Status = "A";
    supplier.FreeGoods = true;
    supplier.SSL = 2.5;
    supplier.DT = 3;
    supplier.PDEANumber = "PDEA-9";
    ASSERT_TRUE(supplier.Update());
    EXPECT_EQ(supplier.SupplierID, "9");
    db::Recordset row = supplierRow("9");
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text("SupplierName"), "ZQ O'NEIL TRADING");
    EXPECT_EQ(row.field("TermsID").toInt(), 0);
    EXPECT_FALSE(row.field("TermsID").isNull());
    EXPECT_EQ(row.text("PDEANum"), "PDEA-9");
    EXPECT_EQ(row.field("SSL").toDouble(), 2.5);
    EXPECT_EQ(row.field("FreeGoods").toInt(), 1);

    setPdeaSwitch(false);
    supplier.PDEANumber = "CHANGED";
    supplier.ContactPerson = "D'ANGELO, MARK";
    ASSERT_TRUE(supplier.Update());
    row = supplierRow("9");
    EXPECT_TRUE(row.field("TermsID").isNull());
    EXPECT_EQ(row.text("PDEANum"), "PDEA-9");
    EXPECT_EQ(row.text("ContactPerson"), "D'ANGELO, MARK");

    auto terms = std::make_shared<clsTerms>();
    terms->setCode(4);
    supplier.setTerms(terms);
    ASSERT_TRUE(supplier.Update());
    EXPECT_EQ(supplierRow("9").field("TermsID").toInt(), 4);
}

// The first supplier gets "1"; an id that is not a number stops the insert; without a
// connection nothing is stored. Each failure reaches the caller with its own description.
TEST_F(SupplierTermsTest, SupplierUpdateRefusesWhatItCannotNumber) {
    folder.exec("DELETE FROM Inventory.tbInvSupplier");
    clsSupplier supplier;
    supplier.setActiveConnection(session);
    supplier.Terms();
    supplier.SupplierName = "FIRST";
    ASSERT_TRUE(supplier.Update());
    EXPECT_EQ(supplier.SupplierID, "1");

    folder.addRow("Inventory.tbInvSupplier", {{"SupplierID", "A7"}, {"SupplierName", "ODD"}});
    clsSupplier next;
    next.setActiveConnection(session);
    next.Terms();
    next.SupplierName = "NEXT";
    try {
        next.Update();
        ADD_FAILURE() << "stored";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.description(),
                  "Conversion failed when converting the supplier id 'A7' to a number.");
    }
    EXPECT_EQ(next.SupplierID, "");
    EXPECT_EQ(folder.query("SELECT count(*) FROM Inventory.tbInvSupplier").value(0, 0).toInt(), 2);

    folder.refuse("trgSupplier", "Inventory.tbInvSupplier", "UPDATE", "disk I/O error");
    supplier.SupplierName = "FIRST AGAIN";
    try {
        supplier.Update();
        ADD_FAILURE() << "stored";
    } catch (const platform::AppError& e) {
        EXPECT_TRUE(e.description().contains("disk I/O error")) << e.description().toStdString();
    }

    clsSupplier unconnected;
    unconnected.setTerms(std::make_shared<clsTerms>());
    EXPECT_THROW(unconnected.Update(), platform::AppError);
}

} // namespace
