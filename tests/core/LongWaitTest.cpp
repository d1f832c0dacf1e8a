#include "core/LongWait.h"
#include "platform/AppError.h"
#include "support/PharmacyTest.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>

namespace {

using LongWaitTest = support::PharmacyTest;

// The progress dialog once it shows, or null.
QProgressDialog* shownProgress() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible())
            return d;
    return nullptr;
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

TEST_F(LongWaitTest, ACancelStopsTheWaitAndTheWorkEndsUnseen) {
    // The work holds on until the wait is cancelled; what it keeps alive outlives the wait.
    auto release = std::make_shared<std::atomic<bool>>(false);
    auto ended = std::make_shared<std::atomic<bool>>(false);
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QProgressDialog* d = shownProgress()) {
            seen = d->labelText() == QLatin1String("Laying out...");
            poll.stop();
            QTest::mouseClick(d->findChild<QPushButton*>(), Qt::LeftButton);
        }
    });
    poll.start(10);
    const bool finished = kit::waitWithProgress(
        nullptr, QStringLiteral("Laying out..."),
        [release, ended] {
            while (!*release)
                QThread::msleep(5);
            *ended = true;
        },
        0);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(seen);
    EXPECT_EQ(shownProgress(), nullptr);
    *release = true;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ended->load(); }));
}

TEST_F(LongWaitTest, StepsTakeACancelBetweenThem) {
    kit::StepProgress steps(nullptr, QStringLiteral("Rebuilding..."), 3, 0);
    EXPECT_TRUE(steps.next());
    QProgressDialog* d = shownProgress();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->value(), 1);
    d->cancel();
    EXPECT_FALSE(steps.next());
}

} // namespace
