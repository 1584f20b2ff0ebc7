// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the design as a template in the templates folder, with its entry in the signature
// list.
#pragma once

#include <optional>
#include <string>

#include "base/prompt.h"
#include "designer/sig_model.h"

namespace nimbalo {

// Writes the design as a text template (state.TextMode) or an HTML template, then lists it
// under `sigName` in the signature list and confirms through `prompt` ("Your changes have
// been saved.." / "Your new Signature has been saved ..").
//
// `editing` is the enabled state of "Edit signature": the template at state.TemplatePath is
// replaced. Otherwise a new file with a random name that no template has yet is created.
// A picture from outside the images folder is copied there first, unless a file of its name
// is there already; a failed copy leaves the template without its picture.
//
// The template is replaced whole or not at all. When it cannot be written, the error is
// shown, no list entry is made and nothing is returned; otherwise the path written. A list
// that cannot be written costs only the entry, which the next refresh of the list adds.
// Changes nothing of the design.
std::optional<std::string> SaveTemplate(const TSig& sig, const TDesignerState& state,
                                        const ShownFlags& shown, const std::string& sigName,
                                        bool editing, Prompt& prompt);

}  // namespace nimbalo
