#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: its input as text, the checks of its properties and the Qt
// objects some readers need. A target defines LLVMFuzzerTestOneInput; libFuzzer calls it in
// scripts/fuzz, ReplayMain.cpp once per corpus file in the normal build's tests.
namespace fuzz {

// The input as text: UTF-8 (what cannot be read becomes U+FFFD), or, after the two bytes FF FE,
// UTF-16 code units (little-endian), which also carry what UTF-8 cannot: lone surrogates.
QString text(const uint8_t* data, size_t size);
// The text's lines ("\n"; a "\r" before it is dropped), at most `max` of them (the rest goes
// into the last).
QStringList lines(const QString& text, int max = -1);

// A property that failed: says which and with what, names the corpus file being replayed, and
// aborts (libFuzzer then keeps the input that did it).
[[noreturn]] void fail(const char* property, const QString& detail = {});
inline void check(bool holds, const char* property, const QString& detail = {}) {
    if (!holds)
        fail(property, detail);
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
