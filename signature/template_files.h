// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the templates folder: which files are templates, and a file as a list of lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_file.h"

namespace nimbalo {

// The same text with every line followed by CR LF, the last one too: what joining
// SplitLines(text) with CR LF gives, in one pass.
std::string ToCrLfLines(std::string_view text);

// Names of the ordinary files in `folder` (symbolic links to them included; folders, hidden
// files and anything else left out), in case-insensitive order, as program text: the UTF-8
// file names turned into Windows-1252. A name that has no Windows-1252 form cannot be a
// template's name; it goes to `unnamable` (as far as it can be shown) instead.
std::vector<std::string> ListTemplateFiles(const std::string& folder,
                                           std::vector<std::string>* unnamable = nullptr);

// True when the extension (from the last dot) starts with ".txt" in any case: a text
// template or signature.
bool HasTextExtension(const std::string& name);

// True when the folder exists and holds no entry at all.
bool FolderIsEmpty(const std::string& path);

}  // namespace nimbalo
