#include "core/LongWait.h"
#include "platform/AppError.h"
#include "support/PharmacyTest.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <functional>
#include <future>

namespace {

using LongWaitTest = support::PharmacyTest;

// Runs `then` once with the progress dialog, once it shows, from the wait's own event loop, and
// counts how often the dialog shows: only the first counts for `then`, whatever the timing.
class WhenShown : public QObject {
public:
    explicit WhenShown(std::function<void(QProgressDialog&)> then) : then_(std::move(then)) {
        qApp->installEventFilter(this);
    }
    int shows() const { return shows_; }
    // Once the dialog has shown, and `then` is on its way.
    std::shared_future<void> shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog && event->type() == QEvent::Show && ++shows_ == 1) {
            QMetaObject::invokeMethod(
                dialog, [this, dialog] { then_(*dialog); }, Qt::QueuedConnection);
            showing_.set_value();
        }
        return false;
    }

private:
    std::function<void(QProgressDialog&)> then_;
    int shows_ = 0;
    std::promise<void> showing_;
    std::shared_future<void> shown_ = showing_.get_future().share();
};

// Waits for `event` far past what it takes; fails, saying what it waited for, when it never comes.
void await(const std::shared_future<void>& event, const char* what) {
    if (event.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
        ADD_FAILURE() << "waited a minute in vain for " << what;
}

void clickCancel(QProgressDialog& dialog) {
    QTest::mouseClick(dialog.findChild<QPushButton*>(), Qt::LeftButton);
}

TEST_F(LongWaitTest, WorkOnItsThreadReturnsItsResultOrItsFailure) {
    int result = 0;
    EXPECT_TRUE(kit::waitWithProgress(nullptr, QStringLiteral("Working..."), [&] { result = 42; }));
    EXPECT_EQ(result, 42);
    try {
        kit::waitWithProgress(nullptr, QStringLiteral("Working..."),
                              [] { throw platform::AppError(6, QStringLiteral("Overflow")); });
        ADD_FAILURE() << "the work's failure was not passed on";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.description(), "Overflow");
    }
}

// The work holds on until the wait is cancelled; what it keeps alive outlives the wait.
TEST_F(LongWaitTest, ACancelStopsTheWaitAndTheWorkEndsUnseen) {
    auto release = std::make_shared<std::promise<void>>();
    auto ended = std::make_shared<std::promise<void>>();
    std::shared_future<void> released = release->get_future().share();
    std::shared_future<void> endedSeen = ended->get_future().share();
    QString seen;
    const WhenShown cancel([&](QProgressDialog& d) {
        seen = d.labelText();
        clickCancel(d);
    });
    const bool finished = kit::waitWithProgress(
        nullptr, QStringLiteral("Laying out..."),
        [released, ended] {
            await(released, "the wait to end");
            ended->set_value();
        },
        0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(seen, "Laying out...");
    release->set_value();
    await(endedSeen, "the work to end");
}

// A cancel taken during the second of three steps: the wait lasts until that step is done, the
// third never runs, and the dialog, taken down by the Cancel, does not show again for the steps
// told after it. The first step is told once the dialog shows, the Cancel is clicked once the
// first step has been told, the second step ends after the Cancel, and the work ends once the wait
// has handled what both steps told it: however the threads are scheduled, the work sees the Cancel
// after its second step, never before, and the dialog hears of both steps after the Cancel.
TEST_F(LongWaitTest, StepsTakeACancelBetweenThemAndTheWaitOutlastsTheWork) {
    std::promise<void> firstEnded;
    std::shared_future<void> firstSeen = firstEnded.get_future().share();
    std::promise<void> cancelled;
    std::shared_future<void> cancelSeen = cancelled.get_future().share();
    std::promise<void> handled;
    std::shared_future<void> handledSeen = handled.get_future().share();
    QStringList done;
    const WhenShown cancel([&](QProgressDialog& d) {
        await(firstSeen, "the first step");
        clickCancel(d);
        cancelled.set_value();
    });
    const bool finished = kit::waitForSteps(
        nullptr, QStringLiteral("Rebuilding..."), 3,
        [&](const std::function<bool()>& stepDone) {
            for (int step = 1; step <= 3; ++step) {
                if (step == 1)
                    await(cancel.shown(), "the dialog");
                if (step == 2)
                    await(cancelSeen, "the Cancel");
                done << QString::number(step);
                const bool goOn = stepDone();
                if (step == 1)
                    firstEnded.set_value();
                if (!goOn) {
                    QMetaObject::invokeMethod(
                        qApp, [&] { handled.set_value(); }, Qt::QueuedConnection);
                    await(handledSeen, "the wait to handle the steps told");
                    return;
                }
            }
            done << "committed";
        },
        0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(done, QStringList({"1", "2"}));
    EXPECT_EQ(cancel.shows(), 1) << "the dialog showed again after the Cancel";
}

TEST_F(LongWaitTest, StepsRunToTheirEndOrPassTheirFailureOn) {
    QStringList done;
    EXPECT_TRUE(kit::waitForSteps(nullptr, QStringLiteral("Rebuilding..."), 2,
                                  [&](const std::function<bool()>& stepDone) {
                                      for (const char* step : {"first", "second"}) {
                                          done << step;
                                          EXPECT_TRUE(stepDone());
                                      }
                                  }));
    EXPECT_EQ(done, QStringList({"first", "second"}));
    try {
        kit::waitForSteps(nullptr, QStringLiteral("Rebuilding..."), 2,
                          [](const std::function<bool()>&) {
                              throw platform::AppError(6, QStringLiteral("The disk is full."));
                          });
        ADD_FAILURE() << "the work's failure was not passed on";
    } catch (const platform::AppError& e) {
        EXPECT_EQ(e.description(), "The disk is full.");
    }
}

} // namespace
