// The walks' seeds and step lists replay what they drew: a step kind added later changes no kept
// case, and a step that draws more than it did changes no other step.

#include "support/RandomWalk.h"

#include <algorithm>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using support::RandomWalk;

// A toy walk: each step notes what it drew; `extra` makes the quantity step draw once more (as a
// step does when the program asks one question more); between the steps the walk draws too, as
// a save does.
struct Toy {
    RandomWalk walk;
    bool extra = false;

    QList<RandomWalk::Step> steps(bool withNewKind) {
        QList<RandomWalk::Step> list = {
            {"code", 3, [this] { return QString::number(walk.below(1000)); }},
            {"quantity", 2,
             [this] {
                 const int q = walk.below(50);
                 if (extra)
                     walk.chance(50);
                 return QString::number(q);
             }},
            {"cancel", 1, [this] { return QString::number(walk.below(7)); }},
        };
        if (withNewKind)
            list.append({"discount", 5, [this] { return QString::number(walk.below(30)); }, 2});
        return list;
    }
    // Rounds of six steps, each ended by a save.
    QStringList take(int rounds, bool withNewKind) {
        const QList<RandomWalk::Step> all = steps(withNewKind);
        const int count = walk.stepCount(6 * rounds);
        for (int done = 0; done < count; done += 6) {
            walk.run(std::min(6, count - done), all, {});
            walk.note(QStringLiteral("save %1").arg(walk.below(2)));
        }
        return walk.trail();
    }
};

TEST(RandomWalkTest, AKeptSeedDrawsWhatItDrewAtItsVersionWhenAKindIsAdded) {
    const QStringList before = Toy{RandomWalk(7)}.take(5, false);
    EXPECT_EQ(Toy{RandomWalk({7, 1})}.take(5, true), before);
    // The newest version draws the new kind too.
    const QStringList newest = Toy{RandomWalk(7)}.take(5, true);
    EXPECT_NE(newest, before);
    EXPECT_TRUE(newest.join('\n').contains("discount"));
    // Another seed, another walk.
    EXPECT_NE(Toy{RandomWalk(8)}.take(5, false), before);
}

TEST(RandomWalkTest, AStepThatDrawsMoreChangesNoOtherStep) {
    const QStringList before = Toy{RandomWalk(11)}.take(4, false);
    ASSERT_TRUE(before.join('\n').contains("quantity"));
    const QStringList after = Toy{RandomWalk(11), true}.take(4, false);
    EXPECT_EQ(after, before);
}

// A walk's step list replays its kinds and draws exactly, with kinds added since and drawn at any
// version; the replay runs the steps the list holds.
TEST(RandomWalkTest, AStepListReplaysExactly) {
    Toy first{RandomWalk(23)};
    const QStringList trail = first.take(3, false);
    const QString printed = first.walk.replay();
    ASSERT_TRUE(printed.contains("Seed 23 at version 1")) << printed.toStdString();
    const QString steps = printed.section('\n', 1);
    Toy again{RandomWalk({23, 0, steps})};
    EXPECT_EQ(again.walk.stepCount(100), 18);
    EXPECT_EQ(again.take(3, true), trail);
    // Under another seed too: the list holds every value drawn.
    EXPECT_EQ(Toy{RandomWalk({99, 0, steps})}.take(3, true), trail);
}

TEST(RandomWalkTest, AStepListNamingAnUnknownKindFails) {
    Toy toy{RandomWalk({1, 0, "code: 5; jump: 2"})};
    EXPECT_NONFATAL_FAILURE(toy.take(1, false), "a step this walk does not have: \"jump\"");
}

} // namespace
