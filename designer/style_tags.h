// SPDX-License-Identifier: GPL-3.0-or-later
// The tags around an element's text in designed signatures and their previews.
#pragma once

#include <string>

#include "designer/sig_model.h"

namespace nimbalo {

// "<B>", "<I>", "<U>" for the flags that are set, then, when Styled, the span naming all
// four values even when empty: <SPAN STYLE="font-family: F; color: #C; font-size: Spt;
// background-color: #B">. Empty for a style index outside 1..6.
std::string StyleOpenTags(const TSig& sig, int styleIndex);
// "</B>", "</I>", "</U>", "</SPAN>" for the same flags, in that order and not reversed, as
// the templates already stored have them; browsers mend the nesting.
std::string StyleCloseTags(const TSig& sig, int styleIndex);
// `text` between those tags, and the line break that ends an element.
std::string StyledLine(const TSig& sig, int styleIndex, const std::string& text);

}  // namespace nimbalo
