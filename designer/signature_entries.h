// SPDX-License-Identifier: GPL-3.0-or-later
// The signature list as the Signature Creator works on it: the names it offers, the check
// for a name in use, and the deletion of a signature with its template.
#pragma once

#include <string>
#include <vector>

#include "base/prompt.h"

namespace nimbalo {

// The display names of the list, in its order, leaving out the signatures whose template is
// an existing ".rtf" file (rich text is neither shown nor designed here). Empty when the
// list cannot be opened.
std::vector<std::string> CreatorSignatureNames();

// Some entry of the list shows exactly `name` (case included).
bool SignatureNameExists(const std::string& name);

// The template file name of the first entry, in list order, that shows exactly `displayName`;
// empty when there is none or the list cannot be opened.
std::string ListedFileOf(const std::string& displayName);

// For every entry showing `displayName`: a default template ("nb_html.htm", "nb_text.txt")
// is refused with "Cannot delete default templates!"; any other is deleted, with its
// template file, once the user confirms "Delete <name> Template File?". A file that cannot
// be deleted is passed over. Answers how many entries were deleted; raises the registry's
// errors.
int DeleteSignature(const std::string& displayName, Prompt& prompt);

}  // namespace nimbalo
