// The tests' waits: a state that comes holds the wait no longer, and one that never comes fails the
// test once its deadline has passed, naming what was waited for (and a process waited for is not
// left running). The deadlines here are short: nothing waits past them.

#include "support/Waits.h"

#include <QProcess>
#include <chrono>
#include <future>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kShort = 50ms;

TEST(Waits, AStateThatComesEndsTheWaitWithoutAFailure) {
    int looks = 0;
    EXPECT_TRUE(support::waitUntil([&] { return ++looks == 3; }, QStringLiteral("a third look")));
    EXPECT_EQ(looks, 3);

    std::promise<void> done;
    done.set_value();
    EXPECT_TRUE(support::waitFor(done.get_future(), QStringLiteral("the work")));

    // Work that ends before the state is seen ends the wait too: the state was not seen.
    std::promise<void> ended;
    const std::shared_future<void> work = ended.get_future().share();
    ended.set_value();
    EXPECT_FALSE(support::seenBeforeItEnds(
        work, [] { return false; }, QStringLiteral("a state")));
    std::promise<void> going;
    EXPECT_TRUE(support::seenBeforeItEnds(
        going.get_future().share(), [] { return true; }, QStringLiteral("a state")));

    QProcess quick;
    quick.start(QStringLiteral("true"), {});
    EXPECT_TRUE(support::waitForEnd(quick, QStringLiteral("true to end")));
}

TEST(Waits, AStateThatNeverComesFailsTheTestNamingWhatWasWaitedFor) {
    bool held = true;
    EXPECT_NONFATAL_FAILURE(
        held = support::waitUntil([] { return false; }, QStringLiteral("the moon to rise"), kShort),
        "waited 0.05 s in vain for the moon to rise");
    EXPECT_FALSE(held);

    std::promise<void> never;
    const std::shared_future<void> work = never.get_future().share();
    held = true;
    EXPECT_NONFATAL_FAILURE(held = support::seenBeforeItEnds(
                                work, [] { return false; }, QStringLiteral("a sign"), kShort),
                            "in vain for a sign");
    EXPECT_FALSE(held);
    held = true;
    EXPECT_NONFATAL_FAILURE(held = support::waitFor(work, QStringLiteral("the work"), kShort),
                            "in vain for the work");
    EXPECT_FALSE(held);

    QProcess slow;
    slow.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(slow.waitForStarted());
    held = true;
    EXPECT_NONFATAL_FAILURE(held =
                                support::waitForEnd(slow, QStringLiteral("sleep to end"), kShort),
                            "in vain for sleep to end");
    EXPECT_FALSE(held);
    EXPECT_EQ(slow.state(), QProcess::NotRunning) << "the process was left running";
}

} // namespace
