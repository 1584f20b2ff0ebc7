// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/signature_copy.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/paths.h"
#include "config/options.h"
#include "platform/atomic_file.h"
#include "platform/encoding.h"
#include "platform/folders.h"
#include "platform/text_file.h"
#include "signature/generator.h"
#include "signature/template_files.h"

namespace nimbalo {

namespace {

// Turns errno's message into Windows-1252 program text, so it must run right after the failing
// call, before anything else can change errno.
std::string SystemReason() {
  return Utf8ToCp1252(std::strerror(errno));
}

// Keeps everything up to and including the last slash, so "/p/nimbalo/sig.htm" gives
// "/p/nimbalo/"; a path without a slash gives an empty folder.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Returns -1 for any character that is not a hex digit, which is how PictureFileName tells a real
// %XX escape from a stray percent sign.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The file a picture link's name leads to, as a browser reads it in a Windows-1252 page:
// the characters in UTF-8, then the %XX escapes as bytes. Empty for a name that would leave
// the images folder.
std::string PictureFileName(const std::string& linked) {
  // Escapes are decoded only after the text is in UTF-8, so "caf%E9.png" keeps 0xE9 as one raw
  // byte, as a browser would read it.
  const std::string text = Cp1252ToUtf8(linked);
  std::string name;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A percent sign needs two more characters after it to be an escape; "%4" at the end of the
    // name is copied as it stands.
    const int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
    if (low >= 0) {
      name += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      name += text[i];
    }
  }
  // The check runs on the decoded name, so an escaped "%2F" or "%00" is refused just like a
  // literal slash or NUL, and "." or ".." cannot reach the folder above.
  if (name == "." || name == ".." || name.find_first_of(std::string("/\0", 2)) != name.npos)
    return {};
  return name;
}

// `html` with the links into the images folder leading into `pictureFolder` instead; the
// pictures they name go to `pictures`.
std::string MovePictureLinks(const std::string& html, const std::string& pictureFolder,
                             std::vector<std::string>& pictures) {
  // Both prefixes are compared in their EscapeUrl form, so only links spelled that way are found
  // and moved.
  const std::string from = EscapeUrl("file://" + ImagesFolder());
  const std::string to = EscapeUrl("file://" + pictureFolder);
  std::string out;
  std::size_t done = 0;
  // The search goes on from `done`, which is the start of the name, so the name is copied
  // unchanged by the next append and no link is matched twice.
  for (std::size_t at = html.find(from); at != std::string::npos; at = html.find(from, done)) {
    const std::size_t start = at + from.size();
    // The name ends at the first quote, angle bracket, blank, line break, ')', '?' or '#', or at
    // the end of the text.
    const std::size_t end = std::min(html.find_first_of("\"'<> \t\r\n)?#", start), html.size());
    const std::string name = PictureFileName(html.substr(start, end - start));
    out.append(html, done, at - done);
    // A name that PictureFileName refuses keeps its link into the images folder, and its picture
    // is not copied.
    if (name.empty()) {
      out += from;
    } else {
      out += to;
      pictures.push_back(name);
    }
    done = start;
  }
  // Appends whatever follows the last link, or the whole text when no link was found.
  out.append(html, done, std::string::npos);
  return out;
}

// Reads `path` unless another user's link leads to it.
std::optional<std::string> ReadTrusted(const std::string& path, std::string& why) {
  // When the link check refuses the path, the reason is whatever errno holds after that check.
  if (!LinksAreTrusted(path)) {
    why = SystemReason();
    return std::nullopt;
  }
  return ReadFileBytes(path, &why);
}

// A folder that already exists counts as success. mkdir makes only the last level, so the parent
// must already be there.
std::optional<CopyFailure> MakeFolder(const std::string& folder) {
  // Profiles are private: so is what is copied into them.
  if (::mkdir(folder.c_str(), 0700) == 0 || FolderExists(folder)) return std::nullopt;
  return CopyFailure{folder, SystemReason()};
}

std::optional<CopyFailure> CopyPicture(const std::string& name, const std::string& folder) {
  const std::string source = ImagesFolder() + name;
  // A picture that is not there stays missing, as in the signature itself.
  if (!FileExists(source)) return std::nullopt;
  std::string why;
  const auto bytes = ReadTrusted(source, why);
  if (!bytes) return CopyFailure{source, why};
  const std::string target = folder + name;
  // Leaves a picture alone when the target is not another user's link and already holds the same
  // bytes, so an unchanged picture is not written again.
  if (LinksAreTrusted(target) && ReadFileBytes(target) == bytes) return std::nullopt;
  if (!WriteFileAtomically(target, *bytes)) return CopyFailure{target, SystemReason()};
  return std::nullopt;
}

}  // namespace

// The source is the file in `sigFolder` with the same name as the copy. When that source is
// missing, this returns no failure and writes nothing.
std::optional<CopyFailure> CopySignature(const std::string& sigFolder,
                                         const std::string& copyPath) {
  const std::string source = sigFolder + FileNamePart(copyPath);
  if (!FileExists(source)) return std::nullopt;
  std::string why;
  const auto bytes = ReadTrusted(source, why);
  if (!bytes) return CopyFailure{source, why};
  const std::string folder = FolderOf(copyPath);
  // The copy's folder is made before the "images/" folder inside it, because MakeFolder creates
  // one level at a time.
  if (auto failed = MakeFolder(folder)) return failed;

  std::vector<std::string> pictures;
  const std::string pictureFolder = folder + "images/";
  // A text signature is copied byte for byte. Any other signature has its picture links moved into
  // the copy's own "images/" folder.
  const std::string copy = HasTextExtension(FileNamePart(copyPath))
                               ? *bytes
                               : MovePictureLinks(*bytes, pictureFolder, pictures);
  // The first picture that fails ends the call before the signature is written, so the copy keeps
  // what it held before.
  if (!pictures.empty()) {
    if (auto failed = MakeFolder(pictureFolder)) return failed;
    for (const std::string& name : pictures)
      if (auto failed = CopyPicture(name, pictureFolder)) return failed;
  }
  // The signature is written last, after every picture it links to is in place.
  if (!WriteFileAtomically(copyPath, copy)) return CopyFailure{copyPath, SystemReason()};
  return std::nullopt;
}

void RefreshStoredSignatureCopy(const std::string& sigFolder, std::vector<std::string>& problems) {
  const std::string copy = StoredThunderbirdSigCopy();
  // Nothing happens for an empty or relative path, or when the profile is gone: "/p/nimbalo/" +
  // ".." normalizes to "/p/", and it is "/p/" that must exist.
  if (copy.empty() || copy.front() != '/' || !FolderExists(NormalFolder(FolderOf(copy) + "..")))
    return;
  if (const auto failed = CopySignature(sigFolder, copy))
    problems.push_back("Signature not written: " + Utf8ToCp1252(failed->file) + " (" + failed->why +
                       ")");
}

}  // namespace nimbalo
