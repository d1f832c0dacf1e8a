#pragma once

#include "platform/MsgBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>

namespace support {

// A seeded, replayable random sequence of what a pharmacist does on a window. Each step is drawn
// by weight and run; after every step the walk's check runs. On the first failure the walk stops
// and the test's output says what replays it exactly, and every step taken.
//
// The draws of a walk are kept apart so that a case stays what it was: step n's kind is drawn
// from a stream of its own (seed and n), what step n draws inside it from another, and what the
// walk draws between steps n and n+1 (the save, the round's length) from a third. A program that
// now asks one question more changes the draws of that step only. A step kind added later names
// the version of the walk's steps it came with (`since`), and a walk drawn at an earlier version
// never draws it. What a walk drew is recorded as its step list: each step's kind by name with
// the values drawn inside it, and the values drawn between steps; replayed, a step list gives
// back those kinds and values whatever was added since (values beyond those recorded come from
// the streams).
//   PHARMACY_WALK_STEPS=n        runs n steps per seed instead of the test's own count
//   PHARMACY_WALK_SEED=s[@v]     runs seed s (at version v of the steps; else the newest)
//   PHARMACY_WALK_REPLAY="list"  replays a printed step list (with PHARMACY_WALK_SEED's seed)
//   PHARMACY_WALK_SEEDS=k        adds k further seeds drawn from the clock (long runs by hand)
class RandomWalk {
public:
    struct Step {
        QString name; // no ':' or ';' in it: the step list uses them
        int weight = 1;
        // Does the action; returns a few words for the trail (what was typed, which line).
        std::function<QString()> run;
        // The version of the walk's steps this kind came with.
        int since = 1;
    };

    // A walk to take: a seed at a version of the steps (0: the newest), or a step list a failing
    // walk printed (with its seed, for what the list does not hold).
    struct Case {
        std::uint64_t seed = 0;
        int version = 0;
        QString steps = {};
    };

    explicit RandomWalk(Case walkCase);
    explicit RandomWalk(std::uint64_t seed) : RandomWalk(Case{seed}) {}

    std::uint64_t seed() const { return case_.seed; }
    // A number in [0, n), a percent chance, one element of a list: all from the walk's seed.
    int below(int n);
    bool chance(int percent);
    template <typename T> const T& pick(const QList<T>& list) {
        return list.at(below(list.size()));
    }

    // Runs `count` steps (a replay: at most the steps it has left); after each, `check` (which
    // may use gtest assertions). Returns false once the test has a failure, after reporting it.
    bool run(int count, const QList<Step>& steps, const std::function<void()>& check);

    // What the walk did, for its summary line. `steps` and `changed` are counted by run(): a step
    // changed something when the fingerprint (setFingerprint) read after it differs from the one
    // read before it. The walk counts the rest itself where it saves, posts and reads slips.
    struct Tally {
        int steps = 0;
        int changed = 0;
        int saves = 0;    // saves tried, refused ones included
        int postings = 0; // postings made (a slip or credit memo number taken)
        int lines = 0;    // lines posted and compared with the oracle
        int slips = 0;    // slips printed and read back line by line
    };
    Tally& tally() { return tally_; }
    // What the window shows that a step can change (its lines, totals, the patient): read before
    // and after every step.
    void setFingerprint(std::function<QString()> fingerprint) {
        fingerprint_ = std::move(fingerprint);
    }
    // Prints the summary line, "walk <test> seed <seed>: steps n, changed n, saves n, postings n,
    // lines n, slips n", and fails the test when the walk posted nothing, compared no posted line,
    // or when fewer than half its steps changed anything. Call once, after the walk's last save.
    // With PHARMACY_WALK_TRAIL set it prints the whole trail first.
    void finish(const QString& test);

    const QStringList& trail() const { return trail_; }
    // Adds a line to the trail (for steps the test runs outside run(), such as the save).
    void note(const QString& what) { trail_.append(what); }

    // What replays this walk: its seed with the version of its steps, and its step list.
    QString replay() const;
    // Fails the test with what replays the walk and its trail (`where`: "at its save").
    void reportFailure(const QString& where) const;

    // The number of steps to run: a replay's own, else `ciDefault` or PHARMACY_WALK_STEPS.
    int stepCount(int ciDefault) const;
    // The cases to walk: the kept ones (cases found earlier), plus those the environment asks.
    static QList<Case> seeds(const QList<Case>& kept);

private:
    // What one step drew (or, nameless, what was drawn between two steps).
    struct Entry {
        QString name;
        bool step = false;
        QList<int> values;
    };
    static QList<Entry> parse(const QString& steps);
    void beginStep(const QString& name);
    void endStep();
    const Step* keptStep(const QList<Step>& steps);

    Case case_;
    int version_ = 0; // the version of the steps drawn from (the newest run() saw)
    int index_ = 0;   // steps taken
    bool inStep_ = false;
    std::mt19937_64 rng_;
    QList<Entry> record_;
    bool betweenOpen_ = false;
    // A replay: the kept entries, the next one to take, the one read now (-1: none yet between
    // steps, -2: none) and the place in it.
    bool replaying_ = false;
    QList<Entry> kept_;
    int next_ = 0;
    int reading_ = -1;
    int readAt_ = 0;
    QStringList trail_;
    Tally tally_;
    std::function<QString()> fingerprint_;
};

// gtest prints a case by its seed, "@" its version and "+steps" for a step list, where given.
void PrintTo(const RandomWalk::Case& walkCase, std::ostream* out);

// Answers every message box of a random walk, since a step cannot foresee refusals: a question
// is answered by `chooser` (default: the walk decides Yes or No), an information box with OK.
// Every box is recorded with its answer; `take()` hands over those shown since the last call.
class WalkMessages {
public:
    using Chooser = std::function<int(const platform::MessageBoxCall&)>;
    struct Box {
        platform::MessageBoxCall call;
        int answer = 0;
    };
    explicit WalkMessages(RandomWalk& walk, Chooser chooser = {});
    ~WalkMessages();
    WalkMessages(const WalkMessages&) = delete;
    WalkMessages& operator=(const WalkMessages&) = delete;

    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    QList<Box> take();

private:
    RandomWalk& walk_;
    Chooser chooser_;
    QList<Box> recent_;
};

// A save that posted none of the lines it had to is refused by the window, and a refusal names
// itself: among the boxes the save showed, one whose text begins with one of `refusals` (a
// question among them only when it was answered No, or closed), or a failure that says nothing
// was saved. Fails the test, naming the boxes shown, when none did; `what` says which save.
void expectNamedRefusal(const QList<WalkMessages::Box>& shown, const QStringList& refusals,
                        const QString& what);

} // namespace support
