// The character and its balloon need no compositing desktop: the window's shape is what it
// draws, and it paints every pixel of that shape itself, so nothing shows through as a rectangle
// over the balloon on a thin client or a plain X session.

#include "platform/AgentCharacter.h"

#include <QBitmap>
#include <QImage>
#include <QRegion>
#include <gtest/gtest.h>

namespace {

TEST(AgentCharacterTest, PaintsAllOfItsShapeAndNothingAroundTheDrawing) {
    platform::AgentCharacter agent;
    ASSERT_TRUE(agent.load(QStringLiteral("merlin")));
    agent.showCharacter();
    agent.speak(QStringLiteral("Double Click on the wizard."));
    ASSERT_EQ(agent.balloonText(), QStringLiteral("Double Click on the wizard."));

    const QRegion shape = agent.mask();
    ASSERT_FALSE(shape.isEmpty());
    // Whatever lies behind the window (here magenta) never shows inside its shape.
    const QColor behind(255, 0, 255);
    QImage drawn(agent.size(), QImage::Format_ARGB32);
    drawn.fill(behind);
    // (render puts the top left of the shape at the offset given)
    agent.render(&drawn, shape.boundingRect().topLeft());
    int inside = 0;
    int seeThrough = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (shape.contains(QPoint(x, y))) {
                ++inside;
                if (drawn.pixelColor(x, y) == behind)
                    ++seeThrough;
            }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(seeThrough, 0);
    // The corners beside the figure and the balloon are not part of the window.
    for (const QPoint corner : {QPoint(agent.width() - 2, agent.height() - 2),
                                QPoint(agent.width() - 2, 1), QPoint(1, agent.height() - 2)})
        EXPECT_FALSE(shape.contains(corner)) << corner.x() << "," << corner.y();
    // The balloon's middle, where its words are, is in the shape.
    EXPECT_TRUE(shape.contains(QPoint(110, 45)));
}

} // namespace
