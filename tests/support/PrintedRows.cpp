/*
 * Turns the layout text of a printed document into rows of whole words and finds, in those rows,
 * the lines a test expects. `takeRow` records each row it matches in `taken`. Because of that, two
 * identical slip lines must be found on two different printed rows.
 */
#include "support/PrintedRows.h"

#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>

namespace support {

QList<QStringList> printedRows(const QString& layoutText) {
    QList<QStringList> rows;
    // Runs of whitespace split the words. Blank lines stay as empty rows, so each row index still
    // matches a line of the text.
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& line : layoutText.split(QLatin1Char('\n')))
        rows.append(line.split(blanks, Qt::SkipEmptyParts));
    return rows;
}

int rowWith(const QList<QStringList>& rows, const QStringList& words, int from) {
    for (int i = qMax(0, from); i < rows.size(); ++i) {
        const QStringList& row = rows.at(i);
        if (std::all_of(words.begin(), words.end(),
                        [&row](const QString& w) { return row.contains(w); }))
            return i;
    }
    return -1;
}

int takeRow(const QList<QStringList>& rows, const QStringList& words, QList<int>& taken, int from) {
    int at = rowWith(rows, words, from);
    // Searches on past every row already taken.
    while (at >= 0 && taken.contains(at))
        at = rowWith(rows, words, at + 1);
    if (at >= 0)
        taken << at;
    return at;
}

int expectLine(const QList<QStringList>& rows, const QString& text, QStringList words,
               const QString& description, QList<int>& taken, int from) {
    // The description is split into words so that it can match across the printed columns. After a
    // failure, -1 is still returned to the caller.
    words += description.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int at = takeRow(rows, words, taken, from);
    EXPECT_GE(at, 0) << "no printed row reads " << words.join(QLatin1Char(' ')).toStdString()
                     << " in\n"
                     << text.toStdString();
    return at;
}

} // namespace support
