#pragma once

// A settings file's text as the program reads and writes it: which line sets which value, what a
// value's text reads as, and the text with one value changed and every other byte as it was, so
// that a save keeps the person's commas, semicolons, quotes, comments, order and blank lines.
//
// The file is read line by line (a line ends at "\n", "\r\n" or "\r"; a byte order mark before
// the first is left out). A line whose text begins with "[" names the section of the lines below
// it (the text up to "]", blanks around it left out); one that begins with ";" is a comment; one
// that holds "=" sets the key written before its first "=" (blanks around it left out) to the
// value written after it. Where several lines set a key of a section, the last one counts. The
// text is UTF-8, a U+FEFF in it a character like any other (a byte order mark only before the
// first line), a byte that is no character's U+FFFD.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

namespace platform::settings {

// A line that sets a value, and where its parts stand in the file's bytes.
struct SettingLine {
    QString section; // empty above the first section
    QString key;
    qsizetype start = 0;      // where the line begins
    qsizetype valueStart = 0; // its value: after "=" and the blanks that follow it
    qsizetype valueEnd = 0;   // up to the line break
    qsizetype end = 0;        // past the line break
};

// Every line of the file that sets a value, in the file's order.
QList<SettingLine> settingLines(QByteArrayView file);

// The line that sets `key` of `section` (the last of them), if any does.
std::optional<SettingLine> lineSetting(QByteArrayView file, const QString& section,
                                       const QString& key);

// What the text written after "=" reads as. Written without quotes and holding a comma or a
// semicolon, it reads as it stands, blanks around it left out. Otherwise as the INI files of Qt
// read a value (which earlier versions wrote): "\" escapes (\n, \t, \", \\, \x41, \101), quotes
// that keep blanks, commas and semicolons, the blanks around an unquoted value left out, "@@" at
// the start read as one "@", and items separated by commas after a quote joined by a comma.
QString valueRead(QByteArrayView written);

// The text to write after "=" so that it reads back as `value` (well-formed text): the value as
// it stands where it reads so, else in quotes with "\" escapes.
QByteArray valueWritten(const QString& value);

// The file with `key` of `section` set to `value`: the last line that sets it written anew from
// its "=" on (the blanks after it kept), or, where none does, a line added at the end of the
// section (the last non-blank line of its last occurrence), or the section added at the end of the
// file. Without a value, every line that sets the key is taken out. Every other byte stays.
// Section and key are the program's own names: no line break, no "=" nor "]", nothing before ";".
QByteArray withValue(QByteArrayView file, const QString& section, const QString& key,
                     const std::optional<QString>& value);

} // namespace platform::settings
