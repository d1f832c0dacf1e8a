#include "core/LongWait.h"
#include "platform/AppError.h"
#include "support/PharmacyTest.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <functional>
#include <future>

namespace {

using LongWaitTest = support::PharmacyTest;

// Runs `then` with the progress dialog once it shows, from the wait's own event loop.
class WhenShown : public QObject {
public:
    explicit WhenShown(std::function<void(QProgressDialog&)> then) : then_(std::move(then)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QProgressDialog*>(watched);
        if (dialog && event->type() == QEvent::Show)
            QMetaObject::invokeMethod(
                dialog, [this, dialog] { then_(*dialog); }, Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(QProgressDialog&)> then_;
};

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
    std::future<void> endedSeen = ended->get_future();
    QString seen;
    const WhenShown cancel([&](QProgressDialog& d) {
        seen = d.labelText();
        clickCancel(d);
    });
    const bool finished = kit::waitWithProgress(
        nullptr, QStringLiteral("Laying out..."),
        [released, ended] {
            released.wait();
            ended->set_value();
        },
        0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(seen, "Laying out...");
    release->set_value();
    endedSeen.wait();
}

// A cancel taken during the second of three steps: the wait lasts until that step is done, and
// the third never runs. The Cancel is clicked only once the first step has ended and been told to
// go on, and the second step ends only after the Cancel: however the threads are scheduled, the
// work sees the Cancel after its second step, never before.
TEST_F(LongWaitTest, StepsTakeACancelBetweenThemAndTheWaitOutlastsTheWork) {
    std::promise<void> firstEnded;
    std::shared_future<void> firstSeen = firstEnded.get_future().share();
    std::promise<void> cancelled;
    std::shared_future<void> cancelSeen = cancelled.get_future().share();
    QStringList done;
    const WhenShown cancel([&](QProgressDialog& d) {
        firstSeen.wait();
        clickCancel(d);
        cancelled.set_value();
    });
    const bool finished = kit::waitForSteps(
        nullptr, QStringLiteral("Rebuilding..."), 3,
        [&](const std::function<bool()>& stepDone) {
            for (int step = 1; step <= 3; ++step) {
                if (step == 2)
                    cancelSeen.wait();
                done << QString::number(step);
                const bool goOn = stepDone();
                if (step == 1)
                    firstEnded.set_value();
                if (!goOn)
                    return;
            }
            done << "committed";
        },
        0);
    EXPECT_FALSE(finished);
    EXPECT_EQ(done, QStringList({"1", "2"}));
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
