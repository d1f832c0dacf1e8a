#pragma once

#include "platform/MsgBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <random>

namespace support {

// A seeded, replayable random sequence of what a pharmacist does on a window. Each step is drawn
// by weight and run; after every step the walk's check runs. On the first failure the walk stops
// and the test's output names the seed and every step taken, so the case can be kept.
//   PHARMACY_WALK_STEPS=n  runs n steps per seed instead of the test's own count
//   PHARMACY_WALK_SEED=s   runs seed s (besides the kept ones)
//   PHARMACY_WALK_SEEDS=k  adds k further seeds drawn from the clock (long runs by hand)
class RandomWalk {
public:
    struct Step {
        QString name;
        int weight = 1;
        // Does the action; returns a few words for the trail (what was typed, which line).
        std::function<QString()> run;
    };

    explicit RandomWalk(std::uint64_t seed);

    std::uint64_t seed() const { return seed_; }
    // A number in [0, n), a percent chance, one element of a list: all from the walk's seed.
    int below(int n);
    bool chance(int percent);
    template <typename T> const T& pick(const QList<T>& list) {
        return list.at(below(list.size()));
    }

    // Runs `count` steps; after each, `check` (which may use gtest assertions). Returns false
    // once the test has a failure, after printing the seed and the trail.
    bool run(int count, const QList<Step>& steps, const std::function<void()>& check);

    const QStringList& trail() const { return trail_; }
    // Adds a line to the trail (for steps the test runs outside run(), such as the save).
    void note(const QString& what) { trail_.append(what); }

    // The number of steps per seed: `ciDefault`, or PHARMACY_WALK_STEPS.
    static int stepCount(int ciDefault);
    // The seeds to walk: the kept ones (cases found earlier), plus those the environment asks.
    static QList<std::uint64_t> seeds(const QList<std::uint64_t>& kept);

private:
    std::uint64_t seed_;
    std::mt19937_64 rng_;
    QStringList trail_;
};

// Answers every message box of a random walk, since a step cannot foresee refusals: a question
// is answered by `chooser` (default: the walk decides Yes or No), an information box with OK.
// Every box is recorded; `take()` hands over those shown since the last call.
class WalkMessages {
public:
    using Chooser = std::function<int(const platform::MessageBoxCall&)>;
    explicit WalkMessages(RandomWalk& walk, Chooser chooser = {});
    ~WalkMessages();
    WalkMessages(const WalkMessages&) = delete;
    WalkMessages& operator=(const WalkMessages&) = delete;

    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    QList<platform::MessageBoxCall> take();
    const QList<platform::MessageBoxCall>& all() const { return all_; }

private:
    RandomWalk& walk_;
    Chooser chooser_;
    QList<platform::MessageBoxCall> all_;
    QList<platform::MessageBoxCall> recent_;
};

} // namespace support
