#pragma once

#include <QList>
#include <QString>

namespace platform {

// Whether a character shows nothing wherever it stands: one Unicode makes default-ignorable
// (Default_Ignorable_Code_Point: U+FEFF, the zero-width and bidirectional marks, the soft hyphen,
// the variation selectors, the tags and their kin). A blank is not one: it shows as a space.
bool showsNothing(char32_t c);

// The text as it reads to the eye: without its characters that show nothing. Where each character
// kept stood in `text` goes into `at` (one entry more, for the text's end), when given.
QString withoutWhatShowsNothing(const QString& text, QList<qsizetype>* at = nullptr);

// The characters of the text that show nothing, each written as its code ("U+200B"), in order.
QStringList codesOfWhatShowsNothing(const QString& text);

// The text with each character that shows nothing written as its code in angle brackets
// ("postgresql:<U+200B>//"), so that it shows.
QString withWhatShowsNothingShown(const QString& text);

} // namespace platform
