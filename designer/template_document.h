// SPDX-License-Identifier: GPL-3.0-or-later
// The two kinds of template the designer writes, line by line (without line ends).
//
// HTML: six header comments (the designer's mark, the address, when it was saved, the name,
// the generation date placeholder and the element order), the fixed document head, then the
// optional sound, separator, the table, cell and font lines, the optional picture, one block
// per shown element in `Order` (its marker comment and its tagged placeholder) and the
// closing lines. Text: "--" for the separator, then one placeholder per shown element.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/program_info.h"
#include "designer/sig_model.h"

namespace nimbalo {

// `pictureName` is the picture's file name in the images folder, empty for none; `savedAt`
// the date and time of saving; `name` the signature's display name. The "<!-- URL:" comment
// and the link around the picture carry `makerAddress`; without one the comment is empty and
// the picture has no link.
std::vector<std::string> HtmlTemplateLines(const TSig& sig, const ShownFlags& shown,
                                           const std::string& pictureName,
                                           const std::string& savedAt, const std::string& name,
                                           const std::string& makerAddress = MakerAddress);
std::vector<std::string> TextTemplateLines(const TSig& sig, const ShownFlags& shown);

// Each line followed by CR LF, the last one too.
std::string JoinCrLf(const std::vector<std::string>& lines);

// A file name or path as it goes into a link of the template: percent-encoded where a
// browser would misread it or the line would end (controls, bytes from 0x80 up, blank,
// # % * + < > and the double quote). DecodeUrlText undoes it.
std::string UrlText(std::string_view text);
std::string DecodeUrlText(std::string_view text);
// The link to a local file: "file:///" and the absolute path without its leading "/", in
// the form of UrlText.
std::string FileLink(const std::string& path);

// "<HTML>" up to "<BODY>": the head every HTML document of the designer starts with.
std::vector<std::string> HtmlHeadLines();
// The background sound `file`, played without end or `loops` times.
std::string BgSoundLine(const std::string& file, bool endless, int loops);

}  // namespace nimbalo
