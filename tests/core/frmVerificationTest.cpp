#include "CoreDialogTest.h"
#include "support/Keys.h"
#include "support/TestDataFolder.h"

#include "core/frmVerification.h"
#include "platform/MsgBox.h"
#include "reports/frmView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

using coretest::CoreDialogTest;
using platform::MessageBoxCall;

const QString kNoDocument = "Document doesn't exist!";

class frmVerificationTest : public CoreDialogTest {
protected:
    static QLineEdit* refNum(frmVerification& dlg) { return child<QLineEdit>(dlg, "txtRefNum"); }

    // A billing document of the demo hospital.
    QString someReference() {
        return folder->query("SELECT RefNum FROM Billing.tbPARSDocument ORDER BY RefNum LIMIT 1")
            .text("RefNum");
    }
};

TEST_F(frmVerificationTest, ReferencesAreTypedInCapitalsWithoutApostrophes) {
    frmVerification dlg;
    showActive(dlg);
    QTest::keyClicks(refNum(dlg), "soa'22'10401xyz");
    EXPECT_EQ(refNum(dlg)->text(), "SOA2210401");
}

// The clipboard, a drop and a scan are held to the keys' rule: a reference with an apostrophe
// anywhere in it leaves the box as it was, and letters come in as capitals.
TEST_F(frmVerificationTest, AReferenceComesInByAnyWayAsTheKeysTypeIt) {
    frmVerification dlg;
    showActive(dlg);
    QLineEdit* box = refNum(dlg);
    for (const support::Into way : support::kEveryWayInto) {
        SCOPED_TRACE(support::nameOf(way));
        box->clear();
        support::putInto(*box, "soa'22", way);
        EXPECT_EQ(box->text(), "");
        support::putInto(*box, "soa22", way);
        EXPECT_EQ(box->text(), "SOA22");
    }
}

// OK shows the report of ReportType for the reference, and the window stays for another; a
// reference the check refuses shows nothing.
TEST_F(frmVerificationTest, OkShowsTheReportOfTheReference) {
    frmVerification::setReportType(18);
    frmVerification dlg;
    showActive(dlg);
    QString shownFor;
    modals.on("frmView", [&](QDialog&) {
        shownFor = frmView::state().vlRefnum;
        EXPECT_EQ(frmView::state().WhatReport, 18);
        return int(QDialog::Rejected);
    });
    QTest::keyClicks(refNum(dlg), "SOA0000000");
    messages.expect(kNoDocument);
    QTest::mouseClick(child<QPushButton>(dlg, "optOptions_0"), Qt::LeftButton);
    messages.verify();
    EXPECT_EQ(modals.shown("frmView"), 0);

    refNum(dlg)->setText(someReference());
    QTest::mouseClick(child<QPushButton>(dlg, "optOptions_0"), Qt::LeftButton);
    EXPECT_EQ(shownFor, someReference());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(frmVerification::ReportType(), 18);
}

TEST_F(frmVerificationTest, TheCheckTellsAMissingDocument) {
    const QString existing = someReference();
    ASSERT_FALSE(existing.isEmpty());
    struct Case {
        QString typed;
        bool missing;
    };
    const Case cases[] = {
        {existing.toLower(), false}, {"SOA0000000", true}, {"", true}, {"x' OR 1=1", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        if (c.missing)
            messages.expect(kNoDocument, platform::vbOK, [](const MessageBoxCall& call) {
                EXPECT_EQ(call.icon, platform::vbInformation);
                EXPECT_EQ(call.title, "Notification");
            });
        frmVerification dlg;
        showActive(dlg);
        refNum(dlg)->setText(c.typed.toUpper());
        EXPECT_EQ(dlg.txtRefNum_Validate(), c.missing);
        messages.verify();
    }
}

// Leaving the field for the control that shows the report runs the check; a missing document
// keeps the focus in the field.
TEST_F(frmVerificationTest, LeavingTheFieldRunsTheCheckButNotForCancel) {
    frmVerification dlg;
    showActive(dlg);
    auto* ok = child<QPushButton>(dlg, "optOptions_0");
    QTest::keyClicks(refNum(dlg), "SOA0000000");
    messages.expect(kNoDocument);
    QTest::keyClick(refNum(dlg), Qt::Key_Return);
    messages.verify();
    EXPECT_TRUE(refNum(dlg)->hasFocus());

    refNum(dlg)->setText(someReference());
    QTest::keyClick(refNum(dlg), Qt::Key_Return);
    EXPECT_TRUE(ok->hasFocus());

    // Cancel never runs the check, and closes.
    refNum(dlg)->setFocus();
    refNum(dlg)->setText("SOA0000000");
    QTest::mouseClick(child<QPushButton>(dlg, "optOptions_1"), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(frmVerificationTest, EnterMovesOnAndEscCloses) {
    frmVerification dlg;
    showActive(dlg);
    QTest::keyClicks(refNum(dlg), someReference());
    QTest::keyClick(refNum(dlg), Qt::Key_Return);
    EXPECT_TRUE(child<QPushButton>(dlg, "optOptions_0")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(frmVerificationTest, AFailedCheckIsShownAndLetsTheFocusGo) {
    folder->exec("DROP TABLE Billing.tbPARSDocument");
    messages.expect(support::noSuchTableText(), platform::vbOK, [](const MessageBoxCall& call) {
        EXPECT_EQ(call.icon, platform::vbCritical);
        EXPECT_EQ(call.title, "Error");
    });
    frmVerification dlg;
    showActive(dlg);
    refNum(dlg)->setText("SOA2210401");
    EXPECT_FALSE(dlg.txtRefNum_Validate());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
