/*
 * Drives a seeded walk of test steps that can be replayed exactly. Each step index has three
 * random streams: one chooses the step's kind, one feeds the draws inside the step, and one feeds
 * the draws made after it. `below()` records every value it draws, and a replay takes the recorded
 * values back. `run` chooses each step by weight among those that exist at the walk's version. It
 * brackets each step with `beginStep`/`endStep`, which reseed the generator, and appends the step
 * to the trail. It stops at the first test failure and prints the text that replays the walk.
 * `WalkMessages` answers the program's message boxes with the walk's own draws.
 */
#include "support/RandomWalk.h"

#include <QDateTime>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>

namespace support {

namespace {

// splitmix64: nearby inputs give unrelated outputs.
std::uint64_t mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// The three streams of step `index`: its kind, what it draws, what is drawn after it.
enum class Stream : std::uint64_t { Kind = 0, InStep = 1, Between = 2 };
// index·4 + stream gives each pair of index and stream its own input; for example, index 2 with
// Between gives 10.
std::uint64_t streamSeed(std::uint64_t seed, int index, Stream stream) {
    return mix(seed ^
               mix(static_cast<std::uint64_t>(index) * 4 + static_cast<std::uint64_t>(stream)));
}

} // namespace

RandomWalk::RandomWalk(Case walkCase)
    : case_(std::move(walkCase)), rng_(streamSeed(case_.seed, 0, Stream::Between)) {
    replaying_ = !case_.steps.trimmed().isEmpty();
    if (replaying_)
        kept_ = parse(case_.steps);
}

int RandomWalk::below(int n) {
    // Nothing is recorded for n ≤ 1, so recorded values stay in line with the draws that had a
    // real choice.
    if (n <= 1)
        return 0;
    int value = -1;
    if (replaying_) {
        if (!inStep_ && reading_ == -1) {
            // What the record drew between these steps, if it drew anything there.
            reading_ = next_ < kept_.size() && !kept_.at(next_).step ? next_++ : -2;
            readAt_ = 0;
        }
        if (reading_ >= 0 && readAt_ < kept_.at(reading_).values.size())
            value = kept_.at(reading_).values.at(readAt_++) % n;
    }
    // Modulo rather than a distribution: the same seed gives the same walk on every library.
    if (value < 0)
        value = static_cast<int>(rng_() % static_cast<std::uint64_t>(n));
    // The first draw in a gap opens one unnamed entry, which every later draw in that gap joins
    // until `beginStep`.
    if (!inStep_ && !betweenOpen_) {
        record_.append(Entry{});
        betweenOpen_ = true;
    }
    record_.last().values.append(value);
    return value;
}

bool RandomWalk::chance(int percent) {
    // `chance(30)` is true for draws 0 to 29, that is, 30 of the 100 values.
    return below(100) < percent;
}

void RandomWalk::beginStep(const QString& name) {
    record_.append({name, true, {}});
    betweenOpen_ = false;
    inStep_ = true;
    readAt_ = 0;
    // Reseeding makes a step's draws depend only on the seed and the step's index, never on how
    // many draws came before it.
    rng_.seed(streamSeed(case_.seed, index_, Stream::InStep));
}

void RandomWalk::endStep() {
    inStep_ = false;
    // The index is advanced before reseeding, so the gap after step k draws from the Between
    // stream of index k+1.
    ++index_;
    reading_ = -1;
    rng_.seed(streamSeed(case_.seed, index_, Stream::Between));
}

// The next step of a replay, by its name among all the walk's steps; null once the list is done
// (or names a step the walk does not have, which fails the test).
const RandomWalk::Step* RandomWalk::keptStep(const QList<Step>& steps) {
    // Skips gap entries that no draw claimed.
    while (next_ < kept_.size() && !kept_.at(next_).step)
        ++next_;
    if (next_ >= kept_.size())
        return nullptr;
    const QString& name = kept_.at(next_).name;
    for (const Step& s : steps) {
        if (s.name == name) {
            // `below()` inside this step now reads the values of this entry.
            reading_ = next_++;
            return &s;
        }
    }
    ADD_FAILURE() << "The kept steps name a step this walk does not have: \"" << name.toStdString()
                  << "\"";
    return nullptr;
}

bool RandomWalk::run(int count, const QList<Step>& steps, const std::function<void()>& check) {
    int newest = 1;
    for (const Step& s : steps) {
        newest = std::max(newest, s.since);
        // ':' and ';' separate the parts of a replay text, so a name that contains either could
        // not be read back.
        if (s.name.contains(QLatin1Char(':')) || s.name.contains(QLatin1Char(';')))
            ADD_FAILURE() << "A step's name holds ':' or ';': " << s.name.toStdString();
    }
    // An unpinned walk runs at the newest `since` among its steps. For example, with steps at
    // since 1, 1 and 3 it runs at version 3, while a case kept as version 2 leaves out the since-3
    // step and keeps choosing as it did before.
    version_ = case_.version > 0 ? case_.version : std::max(version_, newest);
    QList<const Step*> drawn;
    int total = 0;
    for (const Step& s : steps) {
        if (s.since <= version_ && s.weight > 0) {
            drawn.append(&s);
            total += s.weight;
        }
    }
    for (int i = 0; i < count; ++i) {
        const Step* step = nullptr;
        if (replaying_) {
            step = keptStep(steps);
        } else if (total > 0) {
            std::mt19937_64 kinds(streamSeed(case_.seed, index_, Stream::Kind));
            // With weights 3 and 1, a draw r of 3 from a total of 4 passes the first step and
            // picks the second.
            int r = static_cast<int>(kinds() % static_cast<std::uint64_t>(total));
            for (const Step* s : drawn) {
                if (r < s->weight) {
                    step = s;
                    break;
                }
                r -= s->weight;
            }
        }
        // The walk ends early once a replay's list runs out or no step has weight.
        if (!step)
            break;
        const QString before = fingerprint_ ? fingerprint_() : QString();
        beginStep(step->name);
        const QString said = step->run ? step->run() : QString();
        endStep();
        ++tally_.steps;
        // Without a fingerprint, every step counts as changed.
        const bool changed = !fingerprint_ || fingerprint_() != before;
        if (fingerprint_ && changed)
            ++tally_.changed;
        // Each trail line reads "n. name: words", with " (no change)" appended when the
        // fingerprint did not move.
        trail_.append(QStringLiteral("%1. %2%3%4")
                          .arg(trail_.size() + 1)
                          .arg(step->name, said.isEmpty() ? QString() : ": " + said,
                               changed ? QString() : QStringLiteral(" (no change)")));
        if (check)
            check();
        if (::testing::Test::HasFailure()) {
            // `index_` has already been advanced here, so it gives the number of steps done.
            reportFailure(QStringLiteral("after step %1").arg(index_));
            return false;
        }
    }
    return !::testing::Test::HasFailure();
}

QString RandomWalk::replay() const {
    QStringList entries;
    for (const Entry& e : record_) {
        QStringList values;
        for (int v : e.values)
            values.append(QString::number(v));
        // A gap entry comes out as ": 5 1" because its name is empty, and `parse` reads it back as
        // a gap.
        entries.append(values.isEmpty() ? e.name
                                        : e.name + QStringLiteral(": ") + values.join(' '));
    }
    const QString list = entries.join(QStringLiteral("; "));
    // Before `run`, this falls back to the case's version, or to 1.
    const int version = version_ > 0 ? version_ : std::max(1, case_.version);
    return QStringLiteral(
               "Seed %1 at version %2 of the walk's steps. Kept as {%1, %2} it replays while its "
               "steps draw as they do now; kept as {%1, %2, R\"(<steps>)\"} it replays exactly, "
               "or run it with PHARMACY_WALK_SEED=%1@%2 PHARMACY_WALK_REPLAY='<steps>'. Its "
               "steps:\n%3")
        .arg(case_.seed)
        .arg(version)
        .arg(list);
}

void RandomWalk::finish(const QString& test) {
    if (qEnvironmentVariableIsSet("PHARMACY_WALK_TRAIL"))
        std::printf("%s\n", qPrintable(trail_.join(QLatin1Char('\n'))));
    const Tally& t = tally_;
    std::printf("walk %s seed %llu: steps %d, changed %d, saves %d, postings %d, lines %d, "
                "slips %d\n",
                qPrintable(test), static_cast<unsigned long long>(case_.seed), t.steps, t.changed,
                t.saves, t.postings, t.lines, t.slips);
    std::fflush(stdout);
    // A walk that has already failed has printed its replay.
    if (::testing::Test::HasFailure())
        return; // the failure was reported with its replay already
    if (t.postings == 0 || t.lines == 0)
        reportFailure(QStringLiteral("at its end: it posted nothing (postings %1, lines %2)")
                          .arg(t.postings)
                          .arg(t.lines));
    else if (2 * t.changed < t.steps)
        reportFailure(QStringLiteral("at its end: %1 of its %2 steps changed nothing")
                          .arg(t.steps - t.changed)
                          .arg(t.steps));
}

void RandomWalk::reportFailure(const QString& where) const {
    ADD_FAILURE() << "Random walk failed " << where.toStdString() << ". " << replay().toStdString()
                  << "\nIts trail:\n  " << trail_.join(QStringLiteral("\n  ")).toStdString();
}

// "a: 1 2; : 5; b" reads as step a with values [1, 2], a gap with [5], and step b with none; a
// value that is not a number reads as 0.
QList<RandomWalk::Entry> RandomWalk::parse(const QString& steps) {
    QList<Entry> entries;
    for (const QString& part : steps.split(QLatin1Char(';'))) {
        const QString text = part.trimmed();
        if (text.isEmpty())
            continue;
        Entry e;
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        e.name = (colon < 0 ? text : text.left(colon)).trimmed();
        e.step = !e.name.isEmpty();
        if (colon >= 0)
            for (const QString& v : text.mid(colon + 1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                e.values.append(v.toInt());
        entries.append(e);
    }
    return entries;
}

int RandomWalk::stepCount(int ciDefault) const {
    // In a replay, only the named entries count as steps, and the environment is ignored.
    if (replaying_) {
        int steps = 0;
        for (const Entry& e : kept_)
            steps += e.step ? 1 : 0;
        return steps;
    }
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("PHARMACY_WALK_STEPS", &ok);
    return ok && n > 0 ? n : ciDefault;
}

QList<RandomWalk::Case> RandomWalk::seeds(const QList<Case>& kept) {
    QList<Case> all = kept;
    const QString asked = qEnvironmentVariable("PHARMACY_WALK_SEED");
    bool ok = false;
    // "123@4" gives seed 123 at version 4; without "@" the version is 0 and the case is left
    // unpinned. When only PHARMACY_WALK_REPLAY is set, the seed reads as 0.
    const auto one = asked.section(QLatin1Char('@'), 0, 0).toULongLong(&ok);
    if (ok || qEnvironmentVariableIsSet("PHARMACY_WALK_REPLAY"))
        all.append(Case{one, asked.section(QLatin1Char('@'), 1, 1).toInt(),
                        qEnvironmentVariable("PHARMACY_WALK_REPLAY")});
    const int more = qEnvironmentVariableIntValue("PHARMACY_WALK_SEEDS", &ok);
    if (ok && more > 0) {
        // Extra seeds come from the current time, 7919 apart, so they differ from run to run;
        // `PrintTo` shows each one in the test's name.
        std::uint64_t s = static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch());
        for (int i = 0; i < more; ++i)
            all.append(Case{s + static_cast<std::uint64_t>(i) * 7919u});
    }
    return all;
}

// A case prints as "123@4+steps".
void PrintTo(const RandomWalk::Case& walkCase, std::ostream* out) {
    *out << walkCase.seed;
    if (walkCase.version > 0)
        *out << "@" << walkCase.version;
    if (!walkCase.steps.isEmpty())
        *out << "+steps";
}

WalkMessages::WalkMessages(RandomWalk& walk, Chooser chooser)
    : walk_(walk), chooser_(std::move(chooser)) {
    // The responder stays installed until the destructor removes it. Each box is noted in the
    // trail. Yes/No, Yes/No/Cancel and OK/Cancel boxes are answered with the walk's coin, so those
    // answers replay too, and every other kind of box gets OK.
    platform::setMsgBoxResponder([this](const platform::MessageBoxCall& call) {
        walk_.note(QStringLiteral("   box: \"%1\"").arg(call.prompt));
        int answer = int(platform::vbOK);
        if (chooser_) {
            answer = chooser_(call);
        } else {
            switch (call.buttons) {
            case platform::vbYesNo:
            case platform::vbYesNoCancel:
                answer = walk_.chance(50) ? int(platform::vbYes) : int(platform::vbNo);
                break;
            case platform::vbOKCancel:
                answer = walk_.chance(50) ? int(platform::vbOK) : int(platform::vbCancel);
                break;
            default:
                break;
            }
        }
        // Boxes pile up here until `take()` hands them over and clears the list.
        recent_.append({call, answer});
        return answer;
    });
}

WalkMessages::~WalkMessages() {
    platform::setMsgBoxResponder(nullptr);
}

QList<WalkMessages::Box> WalkMessages::take() {
    auto out = recent_;
    recent_.clear();
    return out;
}

// The check passes on the first box that reports an unsaved posting, or that starts with one of
// `refusals` and was either only shown or declined. Otherwise it fails and lists every box with
// its answer.
void expectNamedRefusal(const QList<WalkMessages::Box>& shown, const QStringList& refusals,
                        const QString& what) {
    QStringList boxes;
    for (const WalkMessages::Box& box : shown) {
        const bool question = box.call.buttons != platform::vbOKOnly;
        const bool declined = box.answer == platform::vbNo || box.answer == platform::vbCancel;
        // The missing first letter lets both "Nothing" and "nothing" match.
        if (box.call.prompt.contains(QStringLiteral("othing was saved.")))
            return; // a posting that failed, and says so
        for (const QString& refusal : refusals)
            if (box.call.prompt.startsWith(refusal) && (!question || declined))
                return;
        boxes << QStringLiteral("\"%1\" (answered %2)").arg(box.call.prompt).arg(box.answer);
    }
    ADD_FAILURE() << what.toStdString()
                  << " posted none of the lines it had to, and named no refusal; the boxes it "
                     "showed: "
                  << (boxes.isEmpty() ? QStringLiteral("none") : boxes.join(QStringLiteral(", ")))
                         .toStdString();
}

} // namespace support
