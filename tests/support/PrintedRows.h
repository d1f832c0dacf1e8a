#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace support {

// A printed slip, receipt or memo read back row by row: each row of its text (its layout kept,
// as pdftotext -layout gives it) as the words on it, so that a figure is found as a whole word
// of its own row and never inside another ("5.00" in "15.00").

// A printed slip read line by line (its layout kept), each line as its words.
QList<QStringList> printedRows(const QString& layoutText);
// The first printed line at or after `from` that holds every one of `words` as a whole word
// ("5.00" is not found in "15.00"); -1 when none does.
int rowWith(const QList<QStringList>& rows, const QStringList& words, int from = 0);
// The first printed line at or after `from`, not yet in `taken`, that holds every one of `words`;
// it joins `taken`. -1 when none does.
int takeRow(const QList<QStringList>& rows, const QStringList& words, QList<int>& taken,
            int from = 0);
// The printed line of one slip line: `words` and the words of `description` on one row not yet
// taken, from `from` on. Fails the test, naming the words and showing `text`, when there is none.
int expectLine(const QList<QStringList>& rows, const QString& text, QStringList words,
               const QString& description, QList<int>& taken, int from = 0);

} // namespace support
