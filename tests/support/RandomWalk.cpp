#include "support/RandomWalk.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace support {

RandomWalk::RandomWalk(std::uint64_t seed) : seed_(seed), rng_(seed) {}

int RandomWalk::below(int n) {
    if (n <= 1)
        return 0;
    // Modulo rather than a distribution: the same seed gives the same walk on every library.
    return static_cast<int>(rng_() % static_cast<std::uint64_t>(n));
}

bool RandomWalk::chance(int percent) {
    return below(100) < percent;
}

bool RandomWalk::run(int count, const QList<Step>& steps, const std::function<void()>& check) {
    int total = 0;
    for (const auto& s : steps)
        total += s.weight;
    for (int i = 0; i < count && total > 0; ++i) {
        int r = below(total);
        const Step* step = nullptr;
        for (const auto& s : steps) {
            if (r < s.weight) {
                step = &s;
                break;
            }
            r -= s.weight;
        }
        const QString said = step->run ? step->run() : QString();
        trail_.append(QStringLiteral("%1. %2%3")
                          .arg(trail_.size() + 1)
                          .arg(step->name, said.isEmpty() ? QString() : ": " + said));
        if (check)
            check();
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "Random walk with seed " << seed_ << " failed after step " << i + 1
                          << ":\n  " << trail_.join(QStringLiteral("\n  ")).toStdString();
            return false;
        }
    }
    return true;
}

int RandomWalk::stepCount(int ciDefault) {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PHARMACY_WALK_STEPS", &ok);
    return ok && n > 0 ? n : ciDefault;
}

QList<std::uint64_t> RandomWalk::seeds(const QList<std::uint64_t>& kept) {
    QList<std::uint64_t> all = kept;
    bool ok = false;
    const auto one = qEnvironmentVariable("PHARMACY_WALK_SEED").toULongLong(&ok);
    if (ok)
        all.append(one);
    const int more = qEnvironmentVariableIntValue("PHARMACY_WALK_SEEDS", &ok);
    if (ok && more > 0) {
        std::uint64_t s = static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
        for (int i = 0; i < more; ++i)
            all.append(s + static_cast<std::uint64_t>(i) * 7919u);
    }
    return all;
}

WalkMessages::WalkMessages(RandomWalk& walk, Chooser chooser)
    : walk_(walk), chooser_(std::move(chooser)) {
    platform::setMsgBoxResponder([this](const platform::MessageBoxCall& call) {
        all_.append(call);
        recent_.append(call);
        walk_.note(QStringLiteral("   box: \"%1\"").arg(call.prompt));
        if (chooser_)
            return chooser_(call);
        switch (call.buttons) {
        case platform::vbYesNo:
        case platform::vbYesNoCancel:
            return walk_.chance(50) ? int(platform::vbYes) : int(platform::vbNo);
        case platform::vbOKCancel:
            return walk_.chance(50) ? int(platform::vbOK) : int(platform::vbCancel);
        default:
            return int(platform::vbOK);
        }
    });
}

WalkMessages::~WalkMessages() {
    platform::setMsgBoxResponder(nullptr);
}

QList<platform::MessageBoxCall> WalkMessages::take() {
    auto out = recent_;
    recent_.clear();
    return out;
}

} // namespace support
