// SPDX-License-Identifier: GPL-3.0-or-later
// The cookie: one line of the user's file of quotes.
#pragma once

#include <string>

namespace nimbalo {

// One line of the file, every line equally likely (an empty line gives an empty cookie).
// A missing, unreadable or empty file gives an empty cookie; `whyNot`, when given, then says
// why the file could not be read (left empty for an empty file).
std::string PickCookie(const std::string& path, std::string* whyNot = nullptr);

}  // namespace nimbalo
