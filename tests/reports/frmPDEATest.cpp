// The regulated-drug report's window and its item search on the demo hospital, with a location of
// the test's own that holds two regulated items and one that is not regulated.

#include "ViewerTest.h"

#include "platform/Clock.h"
#include "platform/widgets/FlexGrid.h"
#include "reports/frmItemSearch.h"
#include "reports/frmPDEA.h"
#include "support/CutText.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

using reportstest::ViewerTest;

const QString kCabinet = QStringLiteral("31");
const QString kMorphine = QStringLiteral("900001");
const QString kDiazepam = QStringLiteral("900002");
const QString kPlain = QStringLiteral("900003");

class frmPDEATest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        folder.addRow(
            "Inventory.tbInvLocation",
            {{"LocationID", kCabinet}, {"Location", "NARCOTICS CABINET"}, {"PDEAReport", 1}});
        const QStringList cabinet{kCabinet};
        folder.addItem({.id = kMorphine,
                        .name = "MORPHINE SULFATE",
                        .desc = "10 mg/mL ampoule",
                        .stock = 12,
                        .regulated = true,
                        .locations = cabinet});
        folder.addItem({.id = kDiazepam,
                        .name = "DIAZEPAM",
                        .desc = "5 mg tablet",
                        .stock = 40,
                        .regulated = true,
                        .locations = cabinet});
        folder.addItem(
            {.id = kPlain, .name = "PARACETAMOL", .desc = "500 mg tablet", .locations = cabinet});
        frmItemSearch::resetState();
    }

    std::unique_ptr<frmPDEA> openWindow() {
        auto w = std::make_unique<frmPDEA>();
        w->show();
        return w;
    }

    // The location chosen as the user chooses it: picked, then left.
    static void chooseCabinet(frmPDEA& w) {
        const int index = w.cboLocation->findText("NARCOTICS CABINET", Qt::MatchStartsWith);
        ASSERT_GE(index, 0);
        w.cboLocation->setCurrentIndex(index);
        w.cboLocation_Validate();
    }

    static void typeDrug(frmPDEA& w, const QString& text) {
        w.txtDRUG->setFocus();
        w.txtDRUG->selectAll();
        QTest::keyClicks(w.txtDRUG, text);
    }

    // The item search's rows, column 0 to 2 of each.
    static QStringList listed(const frmItemSearch& s) {
        QStringList rows;
        for (int row = 1; row < s.fgItems->Rows(); ++row)
            if (!s.fgItems->TextMatrix(row, 0).isEmpty())
                rows << s.fgItems->TextMatrix(row, 0) + "|" + s.fgItems->TextMatrix(row, 1) + "|" +
                            s.fgItems->TextMatrix(row, 2);
        return rows;
    }
};

// The locations marked for the report, each with its id in the last 100 characters of its text.
TEST_F(frmPDEATest, ListsTheReportsLocationsAndTakesTheIdFromTheText) {
    auto w = openWindow();
    QStringList names;
    for (int i = 0; i < w->cboLocation->count(); ++i)
        names << w->cboLocation->itemText(i);
    EXPECT_EQ(names, QStringList({"CENTRAL SUPPLY ROOM", "NARCOTICS CABINET", "PHARMACY"}));
    EXPECT_EQ(w->cboLocation->currentIndex(), -1);
    EXPECT_EQ(w->locationTag(), "");
    chooseCabinet(*w);
    EXPECT_EQ(w->locationTag(), kCabinet);
    EXPECT_TRUE(w->cboLocation->itemData(w->cboLocation->currentIndex())
                    .toString()
                    .endsWith(QString(60, ' ') + kCabinet));
    // Whatever changes the choice changes the id with it.
    w->cboLocation->setCurrentIndex(w->cboLocation->findText("PHARMACY", Qt::MatchStartsWith));
    EXPECT_EQ(w->locationTag(), "20");
    EXPECT_EQ(w->dtStartDate->date(), platform::clock::today());
    EXPECT_EQ(w->DTEndDate->maximumDate(), platform::clock::today());
    EXPECT_EQ(support::cutCaptions(*w), QStringList());
    support::keepPicture(*w, "frmPDEA");
}

// "..." needs a location: without one (also when the database lists none) it says so.
TEST_F(frmPDEATest, TheDrugIsLookedUpOnlyAtAChosenLocation) {
    for (bool none : {false, true}) {
        if (none)
            folder.exec("UPDATE Inventory.tbInvLocation SET PDEAReport = 0");
        auto w = openWindow();
        EXPECT_EQ(w->cboLocation->count() == 0, none);
        typeDrug(*w, kMorphine);
        messages.expect("Select Location!");
        w->cmdSearch->click();
        ASSERT_EQ(messages.shown().size(), none ? 2 : 1);
        EXPECT_EQ(messages.shown().last().icon, platform::vbInformation);
        EXPECT_EQ(w->drugTag(), "");
        EXPECT_EQ(modals.shown("frmItemSearch"), 0);
    }
}

// A regulated item's code is found at once; any other text opens the item search with it.
TEST_F(frmPDEATest, ACodeIsFoundDirectlyAndAnythingElseGoesToTheItemSearch) {
    auto w = openWindow();
    chooseCabinet(*w);
    typeDrug(*w, kMorphine);
    QTest::keyClick(w->txtDRUG, Qt::Key_Return);
    EXPECT_EQ(w->txtDRUG->text(), "MORPHINE SULFATE 10 mg/mL ampoule");
    EXPECT_EQ(w->drugTag(), kMorphine);
    EXPECT_EQ(modals.shown("frmItemSearch"), 0);

    // Not regulated here: the search opens on the code, finds nothing, and Select takes nothing.
    modals.on<frmItemSearch>([&](frmItemSearch& s) {
        s.show();
        EXPECT_EQ(s.txtItemCode->text(), kPlain);
        EXPECT_EQ(frmItemSearch::state().LocID, kCabinet);
        EXPECT_EQ(listed(s), QStringList());
        EXPECT_EQ(s.fgItems->Rows(), 2);
        s.cmdSELECT->click();
        EXPECT_FALSE(s.chosen());
        return int(QDialog::Rejected);
    });
    typeDrug(*w, kPlain);
    w->cmdSearch->click();
    EXPECT_EQ(modals.shown("frmItemSearch"), 1);
    // Closed without a choice: the box keeps the text, the edit let go of the earlier item.
    EXPECT_EQ(w->txtDRUG->text(), kPlain);
    EXPECT_EQ(w->drugTag(), "");
}

// The search lists the location's regulated items by name: all of them, those whose name holds
// the text (any case; "%", "_" and apostrophes are plain characters), or the one with the code.
TEST_F(frmPDEATest, TheItemSearchFindsByNameOrCodeAndHandsTheChoiceBack) {
    const QString morphine = kMorphine + "|MORPHINE SULFATE|10 mg/mL ampoule";
    const QString diazepam = kDiazepam + "|DIAZEPAM|5 mg tablet";
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"", {diazepam, morphine}},
        {"phine", {morphine}},
        {kDiazepam, {diazepam}},
        {"%", {}},
        {"_", {}},
        {"O'BRIEN", {}},
        {"paracetamol", {}},
    };
    auto w = openWindow();
    chooseCabinet(*w);
    int searches = 0;
    modals.on<frmItemSearch>([&](frmItemSearch& s) {
        ++searches;
        s.show();
        EXPECT_EQ(listed(s), QStringList({diazepam, morphine}));
        EXPECT_EQ(s.fgItems->TextMatrix(0, 1), "ItemName");
        for (const auto& [text, rows] : cases) {
            s.txtItemCode->setText(text);
            QTest::keyClick(s.txtItemCode, Qt::Key_Return);
            EXPECT_EQ(listed(s), rows) << text.toStdString();
            EXPECT_EQ(s.fgItems->ColWidth(1), 3345);
        }
        EXPECT_EQ(messages.shown().size(), 0);
        s.txtItemCode->setText("");
        s.cmdSearch->click();
        EXPECT_EQ(support::cutCaptions(s), QStringList());
        support::keepPicture(s, "frmItemSearch");
        s.fgItems->setCurrentCell(2, 1);
        s.cmdSELECT->click();
        EXPECT_FALSE(s.isVisible());
        return s.result();
    });
    w->txtDRUG->clear();
    w->cmdSearch->click();
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(w->txtDRUG->text(), "MORPHINE SULFATE 10 mg/mL ampoule");
    EXPECT_EQ(w->drugTag(), kMorphine);
}

// "Generate Report" refuses a missing drug, a drug whose text was edited or whose location was
// changed after the choice, and a range that ends before it starts; nothing is handed over and
// the window stays.
TEST_F(frmPDEATest, GenerateRefusesAMissingOrEditedDrugAndABackwardRange) {
    auto w = openWindow();
    chooseCabinet(*w);
    messages.expect("No item selected!");
    w->cmdOK->click();

    typeDrug(*w, kMorphine);
    w->cmdSearch->click();
    ASSERT_EQ(w->drugTag(), kMorphine);
    // One item's id never goes out under another's name.
    QTest::keyClicks(w->txtDRUG, " 30 mg");
    EXPECT_EQ(w->drugTag(), "");
    messages.expect("No item selected!");
    w->cmdOK->click();

    // A drug chosen at one location is not taken for another: the choice goes with the change,
    // and a location left unchanged keeps it.
    typeDrug(*w, kMorphine);
    w->cmdSearch->click();
    ASSERT_EQ(w->drugTag(), kMorphine);
    w->cboLocation_Validate();
    EXPECT_EQ(w->drugTag(), kMorphine);
    w->cboLocation->setCurrentIndex(w->cboLocation->findText("PHARMACY", Qt::MatchStartsWith));
    EXPECT_EQ(w->txtDRUG->text(), "");
    EXPECT_EQ(w->drugTag(), "");
    messages.expect("No item selected!");
    w->cmdOK->click();
    chooseCabinet(*w);

    typeDrug(*w, kMorphine);
    w->cmdSearch->click();
    w->dtStartDate->setDate(platform::clock::today());
    w->DTEndDate->setDate(platform::clock::today().addDays(-1));
    messages.expect("Invalid date!");
    w->cmdOK->click();

    ASSERT_EQ(messages.shown().size(), 4);
    for (const auto& shown : messages.shown())
        EXPECT_EQ(shown.icon, platform::vbExclamation);
    EXPECT_FALSE(w->handedOver());
    EXPECT_TRUE(w->isVisible());
}

// The board's window closes after "Generate Report" and the report opens beside the main window
// with the inputs chosen; a one-day range is accepted.
TEST_F(frmPDEATest, GenerateClosesTheWindowAndShowsTheReportBesideTheOwner) {
    const QDate day = platform::clock::today().addDays(-3);
    modals.on<frmPDEA>([&](frmPDEA& w) {
        w.show();
        chooseCabinet(w);
        typeDrug(w, kDiazepam);
        w.cmdSearch->click();
        w.dtStartDate->setDate(day);
        w.DTEndDate->setDate(day);
        w.cmdOK->click();
        EXPECT_FALSE(w.isVisible());
        return w.result();
    });
    QWidget owner;
    door::ShowPDEA(&owner);
    QPointer<frmView> viewer;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<frmView*>(top); v && v->isVisible())
            viewer = v;
    ASSERT_TRUE(viewer);
    EXPECT_FALSE(viewer->isModal());
    EXPECT_TRUE(viewer->hasReport());
    const frmView::State& s = frmView::state();
    EXPECT_EQ(s.WhatReport, 25);
    EXPECT_EQ(s.StartDate, day.toString("MM/dd/yyyy"));
    EXPECT_EQ(s.EndDate, s.StartDate);
    EXPECT_EQ(s.ItemID, kDiazepam);
    EXPECT_EQ(s.LocationID, kCabinet);
    EXPECT_EQ(s.ItemName, "DIAZEPAM 5 mg tablet");
    viewer->close();
    delete viewer.data();
}

} // namespace
