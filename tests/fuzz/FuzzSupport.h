#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <utility>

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

// Whether a character shows nothing wherever it stands: Unicode's Default_Ignorable_Code_Point
// (the soft hyphen, the zero-width and bidirectional marks, the Hangul fillers, the variation
// selectors, U+FEFF, the tags, ...), as the Unicode Character Database lists it. A target's own
// table, sharing nothing with the program's.
inline bool defaultIgnorable(char32_t c) {
    static constexpr std::pair<char32_t, char32_t> kRanges[] = {
        {0x00AD, 0x00AD},  {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},
        {0x17B4, 0x17B5},  {0x180B, 0x180F}, {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x206F},  {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},
        {0xFFA0, 0xFFA0},  {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A},
        {0xE0000, 0xE0FFF}};
    for (const auto& [low, high] : kRanges)
        if (c >= low && c <= high)
            return true;
    return false;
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
