/*
 * Checks the small window helpers. A guarded handler that throws AppError shows the error's text
 * in one message box and runs no further. loadOnFirstShow runs its load once, after the dialog has
 * been centred. tw turns twips into pixels at 15 to a pixel, rounding halves up. PatientHeader
 * gathers a frame's lblPatInfo_N labels by index. The messages recorder from PharmacyTest keeps
 * every box shown, in order.
 */
#include "core/WindowKit.h"
#include "platform/AppError.h"
#include "support/PharmacyTest.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

using WindowKitTest = support::PharmacyTest;

TEST_F(WindowKitTest, AGuardedHandlerShowsItsFailureAndStopsThere) {
    QPushButton button;
    int reached = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, kit::guarded([&] {
        ++reached;
        throw platform::AppError(3604, QStringLiteral("The server went away."));
    }));
    // Expected before the click, since the box is shown inside the click itself.
    messages.expect("The server went away.");
    button.click();
    EXPECT_EQ(reached, 1);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().prompt, "The server went away.");

    // Run at once, the same.
    messages.expect("Overflow");
    // runGuarded calls its handler at once instead of wrapping it for a signal; the error still
    // ends in a box, the second one shown.
    kit::runGuarded([] { throw platform::AppError(6, QStringLiteral("Overflow")); });
    EXPECT_EQ(messages.shown().size(), 2);
    // A handler that does not fail shows nothing.
    kit::runGuarded([&] { ++reached; });
    EXPECT_EQ(reached, 2);
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST_F(WindowKitTest, TheLoadRunsAtTheFirstShowingOnlyAfterThePlacing) {
    QDialog dialog;
    dialog.resize(200, 100);
    int loads = 0;
    QPoint placedAt;
    kit::loadOnFirstShow(dialog, kit::Placement::CentreOnScreen, [&] {
        ++loads;
        // The position is read inside the load, so placedAt proves the centring had already
        // happened when the load ran.
        placedAt = dialog.pos();
    });
    EXPECT_EQ(loads, 0);
    dialog.show();
    EXPECT_EQ(loads, 1);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The top-left is the screen's centre less the dialog's own: a 200 by 100 dialog has
    // rect().center() of (99, 49).
    EXPECT_EQ(placedAt, screen.center() - dialog.rect().center());
    dialog.hide();
    dialog.show();
    EXPECT_EQ(loads, 1);
}

TEST_F(WindowKitTest, TwipsToPixels) {
    const std::pair<double, int> measures[] = {{0, 0},   {15, 1},   {22, 1},   {23, 2},
                                               {7.5, 1}, {200, 13}, {720, 48}, {1000, 67}};
    // Each case is the twips over 15, rounded half up: 7.5 gives 0.5 and so 1, 22 gives 1.47 and
    // so 1, 23 gives 1.53 and so 2.
    for (const auto& [twips, pixels] : measures)
        EXPECT_EQ(kit::tw(twips), pixels) << twips;
    EXPECT_EQ(kit::wholeTwips(1234.5), 1235);
    EXPECT_EQ(kit::wholeTwips(1234.4), 1234);
}

TEST_F(WindowKitTest, ThePatientHeaderHoldsItsFramesLabelsInIndexOrder) {
    QWidget frame;
    // Made out of order, as a layout file may list them; a gap ends the header.
    for (const char* name : {"lblPatInfo_2", "lblPatInfo_0", "lblPatInfo_1", "lblPatInfo_4"}) {
        auto* label = new QLabel(QStringLiteral("x"), &frame);
        label->setObjectName(QString::fromLatin1(name));
    }
    // Gathering runs from index 0 and stops at the first missing name, so lblPatInfo_4 is left out
    // behind the gap at 3.
    const kit::PatientHeader header(frame);
    ASSERT_EQ(header.count(), 3);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(header.label(index)->objectName(), QStringLiteral("lblPatInfo_%1").arg(index));
    EXPECT_EQ(header.label(3), nullptr);
    EXPECT_EQ(header.label(-1), nullptr);
    header.clear();
    for (int index = 0; index < 3; ++index)
        EXPECT_TRUE(header.label(index)->text().isEmpty());
    EXPECT_EQ(frame.findChild<QLabel*>("lblPatInfo_4")->text(), "x");
}

} // namespace
