/*
 * Runs four checks over each picture dialog in the `dialogs()` table, making and showing a fresh
 * dialog every time. The checks are: a fixed, frameless size centred on the screen's available
 * area; close and reject that both leave the dialog visible; exactly one lit button picture under
 * the mouse and none over the bare face; and static properties that outlive the destroyed window
 * until mdlMain::resetForTests restores their first values.
 */
#include "CoreDialogTest.h"
#include "support/Pesos.h"

#include "core/frmLogOff.h"
#include "core/frmOverQty.h"
#include "core/frmOverStock.h"
#include "core/frmPriceInOut.h"
#include "core/mdlMain.h"

#include <QScreen>
#include <functional>
#include <memory>

namespace {

using coretest::CoreDialogTest;

// What the picture dialogs share: their frame, that only their own answer closes them, their
// lit buttons and their properties, which outlive every showing until the program's reset.
class PictureDialogTest : public CoreDialogTest {
protected:
    struct Dialog {
        const char* name;
        // A factory, so each loop pass owns a new dialog that its unique_ptr destroys at the end
        // of the pass.
        std::function<std::unique_ptr<QDialog>()> make;
        // These are the base names of the button pictures; the hover test moves onto the child
        // named with "_0" appended.
        QStringList buttons;
        // Gives one property a value other than its first; `isFirst` tells whether it has that.
        std::function<void()> setProperty;
        std::function<bool()> isFirst;
    };

    static std::vector<Dialog> dialogs() {
        return {
            {"frmOverQty",
             [] { return std::make_unique<frmOverQty>(); },
             {"imgYes", "imgNo"},
             [] { frmOverQty::setUnitPrice(7.25_php); },
             [] { return frmOverQty::UnitPrice() == platform::Money(); }},
            {"frmOverStock",
             [] { return std::make_unique<frmOverStock>(); },
             {"imgProceed", "imgFind", "imgCancel"},
             [] { frmOverStock::setChoice("X"); },
             [] { return frmOverStock::Choice().isEmpty(); }},
            {"frmPriceInOut",
             [] { return std::make_unique<frmPriceInOut>(); },
             {"imgProceed"},
             [] { frmPriceInOut::setItemQuantity(3); },
             [] { return frmPriceInOut::ItemQuantity() == 0; }},
            {"frmLogOff",
             [] { return std::make_unique<frmLogOff>(); },
             {"Image1"},
             [] { frmLogOff::setRights("S"); },
             [] { return frmLogOff::Rights().isEmpty(); }},
        };
    }
};

TEST_F(PictureDialogTest, AFixedFramelessFaceInTheMiddleOfTheScreen) {
    for (const Dialog& d : dialogs()) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QDialog> dlg = d.make();
        // The size is read before show, so a resize made by showing would show up as a min/max
        // mismatch.
        const QSize designed = dlg->size();
        dlg->show();
        EXPECT_TRUE(dlg->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(dlg->minimumSize(), designed);
        EXPECT_EQ(dlg->maximumSize(), designed);
        const QPoint middle = dlg->screen()->availableGeometry().center();
        EXPECT_EQ(dlg->geometry().center(), middle);
    }
}

TEST_F(PictureDialogTest, NeitherClosingTheWindowNorRejectingItEndsTheShowing) {
    for (const Dialog& d : dialogs()) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QDialog> dlg = d.make();
        dlg->show();
        // QWidget::close returns whether the widget closed, so false means the close event was
        // refused. reject is checked separately because QDialog::reject hides through done(), not
        // through a close event.
        EXPECT_FALSE(dlg->close());
        EXPECT_TRUE(dlg->isVisible());
        dlg->reject();
        EXPECT_TRUE(dlg->isVisible());
    }
}

TEST_F(PictureDialogTest, AButtonLightsUnderTheMouseAndTheFaceDimsThemAll) {
    for (const Dialog& d : dialogs()) {
        SCOPED_TRACE(d.name);
        const std::unique_ptr<QDialog> dlg = d.make();
        dlg->show();
        // Synthetic mouse moves need a mapped window, or no enter/leave reaches the pictures.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        // This point is 3 pixels in from the left and 4 up from the bottom, and it must hold no
        // child, so moving there leaves every button.
        const QPoint face(3, dlg->height() - 4);
        ASSERT_EQ(dlg->childAt(face), nullptr);
        for (const QString& b : d.buttons) {
            SCOPED_TRACE(b.toStdString());
            QTest::mouseMove(child(*dlg, b + "_0"));
            EXPECT_EQ(pictureShown(*dlg, b), 1);
            QTest::mouseMove(dlg.get(), face);
            for (const QString& other : d.buttons)
                EXPECT_EQ(pictureShown(*dlg, other), 0) << other.toStdString();
        }
    }
}

TEST_F(PictureDialogTest, PropertiesOutliveTheWindowUntilTheProgramsReset) {
    for (const Dialog& d : dialogs()) {
        SCOPED_TRACE(d.name);
        ASSERT_TRUE(d.isFirst());
        d.setProperty();
        {
            // The scope destroys the dialog before the property is read, which proves the value is
            // kept outside the window.
            const std::unique_ptr<QDialog> dlg = d.make();
            dlg->show();
        }
        EXPECT_FALSE(d.isFirst());
        // After the reset the property reads as first again, which also leaves the next dialog's
        // check starting clean.
        mdlMain::resetForTests();
        EXPECT_TRUE(d.isFirst());
    }
}

} // namespace
