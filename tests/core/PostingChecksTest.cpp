/*
 * Exercises the save-time checks of the posting windows against the shared rules database. These
 * are the pharmacy switches in Inventory.tbPharmaSwitch, the whole-quantity and qty/amount limit
 * checks over a grid, the PDEA rule that a regulated item needs a doctor with an S2 number, and
 * the small prompts beside them. SetUp gives each fixture test the same items and doctors, and
 * setSwitch rewrites one switch row so a case starts from a known state. Prompts are scripted
 * through `messages`: a case expects its prompt, and its answer, before the call, then may read
 * what was shown.
 */
#include "SharedRulesFixture.h"

#include "core/PostingChecks.h"
#include "core/mdlMain.h"
#include "platform/MsgBox.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using namespace mdlMain;
using platform::vbInformation;

class PostingChecksTest : public support::SharedRulesTest {
protected:
    void SetUp() override {
        SharedRulesTest::SetUp();
        // Two regulated drugs at the pharmacy, one regulated only at the supply room, one free.
        folder->addItem({.id = "RX1", .name = "MORPHINE", .regulated = true});
        folder->addItem(
            {.id = "RX2", .name = "DIAZEPAM", .regulated = true, .locations = {"20", "17"}});
        folder->addItem({.id = "RX3", .name = "KETAMINE", .regulated = true, .locations = {"17"}});
        folder->addItem({.id = "N1", .name = "PARACETAMOL"});
        // These give a doctor with an S2 number, one with an empty string and one with NULL; the
        // PDEA cases read both empty forms as "no S2Number".
        addDoctor("D1", QStringLiteral("S2-1001"));
        addDoctor("D2", QString(""));
        addDoctor("D3", QVariant());
    }

    void addDoctor(const QString& id, const QVariant& s2) {
        folder->addRow("Build_File.tbcodoctor", {{"DoctorID", id}, {"s2number", s2}});
    }
    // Deleting first keeps at most one row per key; present=false leaves the key absent, which
    // reads as off.
    void setSwitch(const QString& key, const QVariant& value, bool present = true) {
        exec("DELETE FROM Inventory.tbPharmaSwitch WHERE IDKey = ?", {key});
        if (present)
            exec("INSERT INTO Inventory.tbPharmaSwitch (IDKey, KeyValue) VALUES (?, ?)",
                 {key, value});
    }
};

TEST_F(PostingChecksTest, SwitchIsOnOnlyForAReadableTrueValue) {
    struct Case {
        QVariant value;
        bool present;
        bool on;
    };
    // A switch is on for "1", "2" or "True" and off for a missing row, NULL, "0", "false" or other
    // text such as "yes please".
    const QList<Case> cases = {
        {QVariant(), false, false},      {QVariant(), true, false},
        {QString("0"), true, false},     {QString("1"), true, true},
        {QString("2"), true, true},      {QString("True"), true, true},
        {QString("false"), true, false}, {QString("yes please"), true, false},
    };
    for (const Case& c : cases) {
        setSwitch("14", c.value, c.present);
        EXPECT_EQ(GetPharmaSwitch("14"), c.on) << c.value.toString().toStdString();
    }
    // A read that fails reads as off.
    setSwitch("14", QString("1"));
    // Moving SessionComponent out leaves the global empty, so the read fails and must read as off.
    // Putting it back and reading on again shows the off came from the failure, not from the
    // value.
    auto session = std::move(SessionComponent);
    EXPECT_FALSE(GetPharmaSwitch("14"));
    SessionComponent = std::move(session);
    EXPECT_TRUE(GetPharmaSwitch("14"));
}

TEST_F(PostingChecksTest, SaveTimeLimitsOnQuantitiesAndAmounts) {
    struct Case {
        QString quantity, amount;
        bool whole, withinLimits;
    };
    // Limits are inclusive: quantity 50 with amount 5000 passes, while 51, 50.5 or 5000.01 fails.
    // Blank and non-numeric cells ("XXX", "") pass both checks.
    const QList<Case> cases = {
        {"50", "5000", true, true},     {"50.5", "100", false, false},
        {"10", "5000.01", true, false}, {"2.5", "10", false, true},
        {"XXX", "XXX", true, true},     {"", "", true, true},
        {"51", "1", true, false},       {"3 tabs", "12.50 php", true, true},
    };
    for (const Case& c : cases) {
        // Quantity in column 4, amount in column 6, as the manual-posting windows keep them,
        // after a line that passes everything.
        auto g =
            grid({{"", "N1", "", "", "1", "", "10"}, {"", "N1", "", "", c.quantity, "", c.amount}});
        EXPECT_EQ(CheckWholeQuantities(*g, 4), c.whole) << c.quantity.toStdString();
        EXPECT_EQ(CheckQtyAmountLimits(*g, 4, 6), c.withinLimits)
            << c.quantity.toStdString() << " / " << c.amount.toStdString();
    }
}

TEST_F(PostingChecksTest, PdeaRuleAsTheDoctorDecides) {
    // Parts are joined with \r. The head names every regulated item of the lines, comma-joined,
    // with "are" for more than one.
    const QString head1 = "Can't process transaction.\rMORPHINE is regulated by PDEA.\r";
    const QString head2 = "Can't process transaction.\rDIAZEPAM,MORPHINE are regulated by PDEA.\r";
    struct Case {
        const char* what;
        QString doctor;
        QList<QStringList> lines;
        QString item;
        const char* s2; // nullptr: the window has no S2 entry
        bool passes;
        QString message;
    };
    // The doctor " D1 " and the item " RX1 " still match; codes holding quotes match nothing
    // rather than widening the query. Doctor 225 passes only with a non-blank S2 typed. A
    // non-empty item replaces the grid: "N1" passes though RX1 is in the lines, and " RX1 " fails
    // though the lines hold only N1.
    const QList<Case> cases = {
        {"nothing regulated", "", {{"", "N1"}, {}, {}}, "", nullptr, true, {}},
        {"only blank lines", "", {{}, {}}, "", nullptr, true, {}},
        {"regulated elsewhere only", "", {{"", "RX3"}}, "", nullptr, true, {}},
        {"no doctor",
         "",
         {{"", "RX1"}, {"", "N1"}},
         "",
         nullptr,
         false,
         head1 + "Please provide doctor details..."},
        {"doctor without S2",
         "D2",
         {{"", "RX2"}, {"", "RX1"}},
         "",
         nullptr,
         false,
         head2 + "Doctor has no S2Number."},
        {"doctor with NULL S2",
         "D3",
         {{"", "RX1"}},
         "",
         nullptr,
         false,
         head1 + "Doctor has no S2Number."},
        {"doctor unknown",
         "999",
         {{"", "RX1"}},
         "",
         nullptr,
         false,
         head1 + " Doctor is not registered in database."},
        {"doctor code with an apostrophe",
         "O'BRIEN",
         {{"", "RX1"}},
         "",
         nullptr,
         false,
         head1 + " Doctor is not registered in database."},
        {"doctor with S2", " D1 ", {{"", "RX1"}, {"", "RX2"}}, "", nullptr, true, {}},
        {"outside doctor, S2 typed", "225", {{"", "RX1"}}, "", "S2-77", true, {}},
        {"outside doctor, blank S2",
         "225",
         {{"", "RX1"}},
         "",
         "  ",
         false,
         head1 + "Doctor has no S2Number."},
        {"outside doctor, no S2 entry",
         "225",
         {{"", "RX1"}},
         "",
         nullptr,
         false,
         head1 + "Doctor has no S2Number."},
        {"single item just entered",
         "",
         {{"", "N1"}},
         " RX1 ",
         nullptr,
         false,
         head1 + "Please provide doctor details..."},
        {"single item not regulated", "", {{"", "RX1"}}, "N1", nullptr, true, {}},
        {"item code with quotes", "", {{"", "X') OR 1=1 --"}}, "", nullptr, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.message.isEmpty())
            messages.expect(c.message);
        auto g = grid(c.lines);
        // The box always exists, but it is handed over only when the case has an S2 entry; nullptr
        // stands for a window without one.
        QLineEdit box(c.s2 ? QString::fromLatin1(c.s2) : QString());
        EXPECT_EQ(CheckPDEARegulated(c.doctor, *g, c.item, c.s2 ? &box : nullptr), c.passes);
        messages.verify();
        if (!c.message.isEmpty()) {
            ASSERT_FALSE(messages.shown().isEmpty());
            const auto& shown = messages.shown().last();
            EXPECT_EQ(shown.prompt, c.message);
            EXPECT_EQ(shown.icon, vbInformation);
            EXPECT_EQ(shown.title, platform::applicationTitle());
        }
    }
}

TEST_F(PostingChecksTest, PdeaLaterWindowsFormReadsNeitherColumnNorRxBox) {
    auto g = grid({{"", "RX1"}});
    QLineEdit rx("anything"), s2("S2-5");
    EXPECT_TRUE(CheckPDEARegulated("225", *g, 16, &rx, QString(), &s2));
    messages.expect("Please provide doctor details...");
    EXPECT_FALSE(CheckPDEARegulated("", *g, 16, nullptr, "RX1", &s2));
}

TEST_F(PostingChecksTest, OutsideDoctorWithoutS2GetsTheFocusInTheBox) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    auto* s2 = new QLineEdit(&window);
    layout->addWidget(other);
    layout->addWidget(s2);
    window.show();
    // hasFocus is true only for the focus widget of the active window, so the window must be made
    // active before the focus move can be seen.
    QApplication::setActiveWindow(&window);
    other->setFocus();
    auto g = grid({{"", "RX1"}});
    messages.expect("Doctor has no S2Number.");
    EXPECT_FALSE(CheckPDEARegulated("225", *g, QString(), s2));
    EXPECT_TRUE(s2->hasFocus());
}

// Even with only the unregulated N1 in the lines, a regulated-item read that cannot run throws
// instead of letting the posting through.
TEST_F(PostingChecksTest, FailedRegulatedItemReadStopsThePosting) {
    // Without the server function's query the statement cannot run: nothing passes.
    db::Registry::addFunction("Fn_Inv_PDEASQL", 1,
                              [](db::Connection&, const QVariantList&) { return QVariant(); });
    auto restore = qScopeGuard([] { hospitaldb::registerStandIns(); });
    db::Registry::installFunctions(db());
    // On PostgreSQL the function lives in the test's database, so it is replaced there in SQL as
    // well.
    if (db().engine() == db::Engine::PostgreSQL) // the test's own database keeps its own
        folder->connection().executeScript(
            "CREATE OR REPLACE FUNCTION public.fn_inv_pdeasql(locations text) RETURNS text "
            "LANGUAGE sql AS $$ SELECT NULL::text $$");
    auto g = grid({{"", "N1"}});
    EXPECT_THROW(CheckPDEARegulated("D1", *g), platform::AppError);
}

TEST_F(PostingChecksTest, ItemFilterIsTheRegulatedItemsQueryOfTheLocations) {
    // The filter is a query ending in a WHERE clause that the caller extends with "and". At
    // location 17 only RX2 and RX3 are regulated, so RX1 drops out and two rows remain in name
    // order.
    const QString sql = GetPDEAItemFilter("17");
    const db::Recordset rs =
        query(sql + " and b.itemid in (?, ?, ?) order by b.itemname ", {"RX1", "RX2", "RX3"});
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(0, rs.fieldIndex("ItemName")).toString(), "DIAZEPAM");
    EXPECT_EQ(rs.value(1, rs.fieldIndex("ItemName")).toString(), "KETAMINE");
    EXPECT_TRUE(rs.hasField("ItemDesc"));
    // A location that is no code at all gives a query that finds nothing.
    EXPECT_EQ(query(GetPDEAItemFilter("2'0") + " and 1 = 1").recordCount(), 0);
}

TEST_F(PostingChecksTest, S2EntryShowsOnlyForTheOutsideDoctor) {
    QWidget window;
    auto* frame = new QFrame(&window);
    auto* box = new QLineEdit("S2-OLD", frame);
    // The code is trimmed before comparing, so " 225 " shows the entry; showing also clears any
    // earlier S2 number.
    ShowS2NumberEntry(" 225 ", frame, box);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_TRUE(box->text().isEmpty());
    box->setText("S2-NEW");
    // Any other doctor hides the frame and clears the box too, so no stale number stays behind a
    // hidden entry.
    ShowS2NumberEntry("101", frame, box);
    EXPECT_TRUE(frame->isHidden());
    EXPECT_TRUE(box->text().isEmpty());
}

TEST_F(PostingChecksTest, RequestingDoctorRefusesOnlyAnEmptyBox) {
    QLineEdit doctor;
    messages.expect("pls add requesting doctor..");
    EXPECT_FALSE(PostingChecks::RequestingDoctor(doctor));
    EXPECT_EQ(messages.shown().last().title, "Message");
    EXPECT_EQ(messages.shown().last().icon, vbInformation);
    // A lone space counts as filled: only a truly empty box is refused, under the title "Message"
    // rather than the application title.
    doctor.setText(" ");
    EXPECT_TRUE(PostingChecks::RequestingDoctor(doctor));
}

TEST_F(PostingChecksTest, DecimalQuantitiesOnlyWhileSwitch14IsOn) {
    auto g = grid({{"", "N1", "", "", "", "2.5"}});
    setSwitch("14", QString("1"));
    // With switch 14 on, 2.5 in column 5 is refused; with it off, the same grid passes without a
    // prompt.
    messages.expect(kDecimalQuantitiesMessage);
    EXPECT_FALSE(PostingChecks::WholeQuantities(*g, 5));
    EXPECT_EQ(messages.shown().last().title, platform::applicationTitle());
    setSwitch("14", QString("0"));
    EXPECT_TRUE(PostingChecks::WholeQuantities(*g, 5));
}

TEST_F(PostingChecksTest, LimitsQuestionIsAskedOncePerPosting) {
    auto g = grid({{"", "N1", "", "", "", "60", "", "300"}});
    setSwitch("15", QString("1"));
    // gblnLimitsConfirmed is a global, so it is cleared first rather than trusting what earlier
    // tests left in it.
    gblnLimitsConfirmed = false;

    // Quantity 60 exceeds 50, so switch 15 asks. A No answer refuses and keeps the flag false.
    messages.expect(kQtyAmountLimitsQuestion, platform::vbNo);
    EXPECT_FALSE(PostingChecks::QtyAmountLimits(*g, 5, 7));
    EXPECT_FALSE(gblnLimitsConfirmed);
    EXPECT_EQ(messages.shown().last().buttons, platform::vbYesNo);
    EXPECT_EQ(messages.shown().last().prompt,
              "Some of the items in the list either exceeds qty of 50 or exceeds amount of Php "
              "5000.00. Proceed transaction?");

    messages.expect(kQtyAmountLimitsQuestion, platform::vbYes);
    EXPECT_TRUE(PostingChecks::QtyAmountLimits(*g, 5, 7));
    EXPECT_TRUE(gblnLimitsConfirmed);
    // The save that follows the print does not ask again.
    EXPECT_TRUE(PostingChecks::QtyAmountLimits(*g, 5, 7));
    EXPECT_EQ(messages.shown().size(), 2);

    // The assessment window asks at every save and keeps nothing.
    gblnLimitsConfirmed = false;
    messages.expect(kQtyAmountLimitsQuestion, platform::vbYes);
    messages.expect(kQtyAmountLimitsQuestion, platform::vbYes);
    EXPECT_TRUE(
        PostingChecks::QtyAmountLimits(*g, 5, 7, PostingChecks::LimitsAnswer::AskEveryTime));
    EXPECT_TRUE(
        PostingChecks::QtyAmountLimits(*g, 5, 7, PostingChecks::LimitsAnswer::AskEveryTime));
    EXPECT_FALSE(gblnLimitsConfirmed);

    // With switch 15 off the limits are not checked, so no prompt is expected.
    setSwitch("15", QString("0"));
    EXPECT_TRUE(PostingChecks::QtyAmountLimits(*g, 5, 7));
}

TEST(PostingChecksMessages, InactiveDrugNamesTheLine) {
    // The line number is put into the text, and its two sentences are split by \r\n.
    EXPECT_EQ(InactiveDrugMessage(3),
              "Drug in line 3 was set to inactive.\r\nPlease refer to pharmacy warehouse staff or "
              "choose another drug.");
}

} // namespace
