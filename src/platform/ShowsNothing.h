#pragma once

namespace platform {

// Whether a character shows nothing wherever it stands: one Unicode makes default-ignorable
// (Default_Ignorable_Code_Point: U+FEFF, the zero-width and bidirectional marks, the soft hyphen,
// the variation selectors, the tags and their kin). A blank is not one: it shows as a space.
bool showsNothing(char32_t c);

} // namespace platform
