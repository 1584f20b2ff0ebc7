// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's HTML view makes of a document before its rich-text engine shows it.
//
// Signatures are HTML 3.2 as mail programs read it; the rich-text engine is stricter. So the
// view gives bare hexadecimal colours their "#", drops a line break that a browser would not
// show (before a table or at the end of a cell), names each local picture by a key of its
// own so that the view loads the file itself, and takes the first background sound out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nimbalo {

// A background sound: the local file and how often it plays.
struct ViewSound {
  static constexpr int kForever = -1;
  std::string File;
  int Loops = 1;  // kForever, or 1 and more

  bool operator==(const ViewSound&) const = default;
};

struct ViewDocument {
  // The HTML for the engine (Windows-1252, as given); picture i is named PictureKey(i).
  std::string Html;
  // The files of the pictures, in the order of their keys.
  std::vector<std::string> Pictures;
  // The first BGSOUND whose file exists; none when there is no such sound.
  std::optional<ViewSound> Sound;
};

ViewDocument PrepareViewDocument(std::string_view html);

// The URL scheme of the picture keys: the view loads the pictures named so itself.
inline constexpr const char* kPictureScheme = "nimbalo-picture";
// The name under which PrepareViewDocument leaves picture `index` in the HTML: the scheme,
// ":" and the index.
std::string PictureKey(std::size_t index);

// The existing regular file a link names: a plain path, or a "file:" URL ("file:///" and
// the path without its leading "/", or with it), each written plainly or percent-encoded.
// Empty when no such file exists.
std::string LocalFileOfLink(const std::string& link);
// The existing regular file `folder` + `link` names, the link written plainly or
// percent-encoded; empty when none.
std::string LinkedFile(const std::string& folder, const std::string& link);

// How often a BGSOUND's loop attribute makes it play: "infinite" and -1 without end, a
// number that many times but at least once (a player pressed to play stays never silent),
// anything else once.
int SoundLoops(const std::string& loop);

// The document that makes the view play `file`: the sound dialog's "Play".
std::vector<std::string> SoundPreviewDocument(const std::string& file, bool endless, int loops);

}  // namespace nimbalo
