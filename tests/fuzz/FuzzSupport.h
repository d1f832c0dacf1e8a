#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: its input as text, the checks of its properties and the Qt
// objects some readers need. A target judges one input in a function of its own, which its
// LLVMFuzzerTestOneInput hands to fuzz::run; libFuzzer calls that in scripts/fuzz, ReplayMain.cpp
// once per corpus file, each in a process of its own, in the normal build's tests.
namespace fuzz {

// Feeds the input to `judge` and counts whether it reached a property (a fuzz::check) on its way:
// an input that reaches none was judged by nothing. Under libFuzzer the counts are printed when
// the process ends ("stat::judged_inputs").
int run(const uint8_t* data, size_t size, void (*judge)(const uint8_t*, size_t));
// Whether the last input run reached a property; how many inputs did, of how many.
bool lastInputJudged();
qint64 judgedInputs();
qint64 inputsRun();

// The input as text: UTF-8 (what cannot be read becomes U+FFFD), or, after the two bytes FF FE,
// UTF-16 code units (little-endian), which also carry what UTF-8 cannot: lone surrogates.
QString text(const uint8_t* data, size_t size);
// Whether UTF-16 text is well-formed: every high surrogate followed by a low one, no low one
// alone (a file, a database or a strict reader holds nothing else).
bool wellFormed(QStringView text);

// The text's lines ("\n"; a "\r" before it is dropped), at most `max` of them (the rest goes
// into the last).
QStringList lines(const QString& text, int max = -1);

// A property that failed: says which and with what, names the corpus file being replayed, and
// aborts (libFuzzer then keeps the input that did it).
[[noreturn]] void fail(const char* property, const QString& detail = {});
// A property of the input: checking it, holding or not, makes the input judged.
void check(bool holds, const char* property, const QString& detail = {});
// What a target needs before it can judge anything (a scratch file, a document begun): fails as a
// property does, but judges nothing.
inline void require(bool holds, const char* what, const QString& detail = {}) {
    if (!holds)
        fail(what, detail);
}

// The file the replay is feeding (shown when a property fails); empty under libFuzzer.
void setReplaying(const QString& file);

// A core application for readers that need one (settings, files, timers); made once, with the
// program's warnings kept quiet.
void needCore();
// A GUI application (fonts, pictures, printing, widgets never shown), offscreen; made once.
void needGui();

// A folder of this process's own for files a reader needs (removed when the process ends).
QString scratchFolder();

} // namespace fuzz
