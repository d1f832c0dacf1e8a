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

// A date is typed as a pharmacist types it: a click on a part of the date (or Home, End) selects
// that part, and the date typed from there as mmddyyyy, with its separators or with Tab between
// its parts is the date taken, though its month passes through days after today on the way. A
// part typed alone changes that part. A date after today is refused once it is whole, or once
// the typing stops (Enter), and the box keeps its date; Esc drops what was typed.
TEST_F(frmPDEATest, ADateIsTypedWholeOrPartByPart) {
    platform::clock::setFixed(QDateTime(QDate(2026, 3, 15), QTime(0, 30)));
    auto w = openWindow();
    // Active, so that the focus leaving the box is heard.
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QDateEdit* start = w->dtStartDate;
    auto* text = start->findChild<QLineEdit*>();
    ASSERT_NE(text, nullptr);
    // A click between the two digits of the part that begins `before` characters in.
    const auto clickPart = [&](const char* before) {
        const int x = text->fontMetrics().horizontalAdvance(QString::fromLatin1(before) + "0") + 3;
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
    };
    enum How { Month, Day, Home, End };
    const struct {
        How how;
        const char* typed; // \t: Tab
        bool leave;        // the focus moves on to the drug box after the typing
        QDate taken;
    } cases[] = {
        {Month, "12142025", false, {2025, 12, 14}},
        {Home, "11012025", false, {2025, 11, 1}},
        {Month, "12/14/2025", false, {2025, 12, 14}},
        {Month, "1/5/2025", false, {2025, 1, 5}},
        {Month, "12\t14\t2025", false, {2025, 12, 14}},
        {Month, "0214", true, {2026, 2, 14}},
        {Day, "05", true, {2026, 3, 5}},
        {End, "2025", false, {2025, 3, 15}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        start->setDate(QDate(2026, 3, 15));
        start->setFocus();
        if (c.how == Month || c.how == Day)
            clickPart(c.how == Month ? "" : "03/");
        else
            QTest::keyClick(start, c.how == Home ? Qt::Key_Home : Qt::Key_End);
        for (const QChar typed : QString::fromLatin1(c.typed)) {
            if (typed == u'\t')
                QTest::keyClick(start, Qt::Key_Tab);
            else
                QTest::keyClicks(start, QString(typed));
        }
        if (c.leave)
            w->txtDRUG->setFocus();
        EXPECT_EQ(start->date(), c.taken);
        EXPECT_EQ(start->text(), c.taken.toString("MM/dd/yyyy"));
        EXPECT_EQ(start->maximumDate(), QDate(2026, 3, 15));
    }
    EXPECT_TRUE(messages.shown().isEmpty());

    // After today: refused whole, or where the typing stops: a month alone, then Enter; a day
    // alone, then the focus leaving the box (the year could still have come).
    enum Stop { Whole, Enter, Leave };
    const struct {
        How how;
        const char* typed;
        Stop stop;
        const char* refused;
    } refusals[] = {
        {Month, "12152026", Whole, "12/15/2026"},
        {Month, "12", Enter, "12/15/2026"},
        {Day, "16", Leave, "03/16/2026"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.typed);
        start->setDate(QDate(2026, 3, 15));
        start->setFocus();
        clickPart(r.how == Month ? "" : "03/");
        messages.expect(QStringLiteral("%1 cannot be chosen: the latest date is 03/15/2026.")
                            .arg(QLatin1String(r.refused)));
        QTest::keyClicks(start, QString::fromLatin1(r.typed));
        if (r.stop == Enter)
            QTest::keyClick(start, Qt::Key_Return);
        else if (r.stop == Leave)
            w->txtDRUG->setFocus();
        messages.verify();
        EXPECT_EQ(start->date(), QDate(2026, 3, 15));
        EXPECT_EQ(start->text(), "03/15/2026");
        EXPECT_EQ(start->maximumDate(), QDate(2026, 3, 15));
    }

    // The typed date is the one handed over.
    chooseCabinet(*w);
    typeDrug(*w, kMorphine);
    w->cmdSearch->click();
    start->setFocus();
    clickPart("");
    QTest::keyClicks(start, "12142025");
    w->cmdOK->click();
    ASSERT_TRUE(w->handedOver());
    EXPECT_EQ(w->handedOver()->StartDate, "12/14/2025");
    support::keepPicture(*w, "frmPDEA-typed");

    // Esc drops a date half typed, and the window closes as it does.
    auto again = openWindow();
    QDateEdit* first = again->dtStartDate;
    first->setFocus();
    QTest::keyClick(first, Qt::Key_Home);
    QTest::keyClicks(first, "12");
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(first->date(), QDate(2026, 3, 15));
    EXPECT_EQ(first->maximumDate(), QDate(2026, 3, 15));
    EXPECT_FALSE(again->isVisible());
    EXPECT_FALSE(again->handedOver());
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
