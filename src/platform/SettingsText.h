#pragma once

// A settings file's text as the program reads and writes it: which line sets which value, what a
// value's text reads as, and the text with one value changed and every other byte as it was, so
// that a save keeps the person's commas, semicolons, quotes, comments, order and blank lines.
//
// A file reads as Qt's INI reader (QSettings, which earlier versions read it with) read it:
// - A line ends at "\n", "\r\n" or "\r", unless a "\" escapes the break: the next line goes on
//   it (a "\" that ends the file escapes the break that is not there: it reads as nothing). A byte
//   order mark before the first line is left out. Blanks (spaces, tabs) before a line's text are
//   no part of it.
// - A line whose text begins with ";" is a comment. On any other line a ";" outside double quotes
//   begins a comment that runs to the end of the line (a "\" in it escapes no line break) where it
//   begins a key's name or its value or follows a blank: `Barcode=1 ; labels go to Barcode` reads
//   "1". In a value that begins with a quote, and in a section's name, every ";" outside quotes
//   begins one.
// - A line beginning with "[" names the section of the lines below it: the text up to "]" (or up
//   to the line's end), blanks around it left out. "General", in any case, is the section above
//   the first; "%General" names a section "General".
// - Any other line holding "=" outside quotes sets the key written before the first such "=" to
//   the value written after it. Where several lines set a key of a section, the last one counts;
//   a section named twice is one. Names are case-sensitive.
// - A section's or key's name is UTF-8 (a byte order mark before it left out) in which "%" and
//   two hexadecimal digits ("%20"), or "%U" and four ("%U00E9"), write the character of that code
//   (so Qt's writer wrote a key "Ward 3" as "Ward%203"), and "\" writes "/" (Qt's writer wrote a
//   key "home/Labels" as "home\Labels").
// - A value is read as Qt read it: "\" escapes (\n, \t, \", \\, \x41, \101; a line break after a
//   "\" reads as nothing), quotes that keep blanks, commas and semicolons, the blanks around an
//   unquoted value left out, items separated by commas outside quotes joined by a comma; then the
//   forms Qt's writer gave values: "@String(TEXT)" reads TEXT (written so for a value holding a
//   NUL), "@@" at the start one "@", "@ByteArray(TEXT)" the bytes TEXT's characters are (Latin-1)
//   read as UTF-8; "@Invalid()", a rectangle, size or point ("@Rect(1 2 3 4)", "@Size(1 2)",
//   "@Point(1 2)") and a list with an item of such a form read as nothing, as Qt took them for
//   values that are no text.
//
// Where this reader differs from Qt's, on purpose:
// - A value written without quotes that holds a comma, or a semicolon right after another
//   character, reads as it stands (lines a "\" continues joined, the comment after it left out),
//   white space around it left out: Qt read the first as a list, which gave no text at all, and
//   ended the second at its semicolon, where a person writing a folder's or a printer's name means
//   every character (`DataFolder=/srv/lab;els`; earlier versions of the program read them so
//   too). After the first such semicolon a "\" escapes no line break: it stands.
// - A key's name that holds a semicolon right after another character, or a quote that no quote
//   closes on its line, reads as written (`Ward;3 = /srv/pdf`, `4x6" labels = /srv/pdf`): Qt took
//   the first for a comment's beginning and the second for a quoted stretch running on over the
//   lines below, so that such a PDF printer, and with the quote the settings below it, were lost
//   without a word.
// - A "/" in a key's name (or the "\" written for one) is a character of the name, and a key is
//   the one its line names in the section its heading names: Qt joined the two into one path, so
//   that a key holding "/" was a key of a section within the section, left out of its section's
//   keys (a PDF printer named "home/pharmacy/PDF files" vanished without a word) and one setting
//   with that key of the section within ("[S]" "a/b=1" and "[S\a]" "b=2"). A heading that names
//   nothing ("[]") names the section above the first: Qt took it for one whose keys no lookup
//   found.
// - A U+FEFF in a value is a character like any other: Qt's reader of UTF-8 took one at the start
//   of a value for a byte order mark and dropped it, so that a value typed with it did not read
//   back. A byte that is no character's reads as U+FFFD where it stands: Qt's reader went on with
//   it into the next stretch of text, or dropped it at the end.
// - A quote left open ends with its line: Qt read the lines after it into the value, up to the
//   next quote, so that one missing quote lost every setting below it.
// - Values Qt's writer packed as bytes ("@Variant(...)", "@DateTime(...)": colours, fonts, dates)
//   read as nothing: no setting of the program is one, and unpacking them would build whatever
//   object a file names from a file a person edits.
// - A line with no name before its "=" sets nothing.
// - A NUL byte in a section's or key's name is a character like any other, and a "%" escape whose
//   digits it cuts short reads as written: Qt took such an escape's digits as far as the NUL (so
//   "%Uf" and a NUL read U+000F). No one types a NUL; only a damaged file holds one.
// - A key is found in its section whatever other sections there are: Qt, reading a file afresh,
//   looked a key up only in the section whose name sorts last before the key's, and so missed it
//   where a section within the section ([Session\Archive]) sorted between.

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
    QString value;             // what the value reads as
    qsizetype start = 0;       // where the line begins
    qsizetype valueStart = 0;  // its value: after "=" and the blanks that follow it
    qsizetype valueEnd = 0;    // up to the comment after it (the blanks before that left out), or
                               // up to the line's break
    bool commentAfter = false; // a comment follows the value on the line
    qsizetype textEnd = 0;     // before the line break
    qsizetype end = 0;         // past the line break
};

// Every line of the file that sets a value, in the file's order.
QList<SettingLine> settingLines(QByteArrayView file);

// The line that sets `key` of `section` (the last of them), if any does.
std::optional<SettingLine> lineSetting(QByteArrayView file, const QString& section,
                                       const QString& key);

// What a value reads as: `written` is the line's text after "=" (lines a "\" continues and a
// comment after it included).
QString valueRead(QByteArrayView written);

// The text to write after "=" so that this reader and Qt's both read it back as `value`
// (well-formed text) with `after` (the blanks and comment that follow it on its line) after it:
// the value as it stands where both read it so, else in quotes with "\" escapes.
QByteArray valueWritten(const QString& value, QByteArrayView after = {});

// The file with `key` of `section` set to `value`: the last line that sets it written anew from
// its "=" to the comment after it or its end (the blanks after the "=" kept), or, where none
// does, a line added at the end of the section (the last line of its last occurrence that sets a
// value or names it), or the section added at the end of the file. Without a value, every line
// that sets the key is taken out. Every other byte stays. A name written anew is written as Qt's
// writer wrote it ("%20" for a blank).
QByteArray withValue(QByteArrayView file, const QString& section, const QString& key,
                     const std::optional<QString>& value);

} // namespace platform::settings
