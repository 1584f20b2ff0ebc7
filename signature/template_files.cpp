// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/template_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "platform/ascii_case.h"
#include "platform/encoding.h"
#include "platform/text_file.h"
#include "signature/template_converter.h"

namespace nimbalo {

namespace {

// Closes the directory on every return path from the functions that open one.
struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

std::string WithSlash(const std::string& folder) {
  return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

}  // namespace

// A CR LF pair is one break, and a lone CR or LF is one break each: "a\rb\r\nc" gives
// "a\r\nb\r\nc\r\n". Empty text stays empty.
std::string ToCrLfLines(std::string_view text) {
  std::string out;
  // The reservation allows for one extra byte per 32 of text, plus a final break.
  out.reserve(text.size() + text.size() / 32 + 2);
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = FindLineBreak(text, start);
    if (end == std::string_view::npos) {
      out.append(text.substr(start));
      break;
    }
    out.append(text.substr(start, end - start));
    out += "\r\n";
    start = end + 1;
    if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
  }
  // A last line without a break still gets one.
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  return out;
}

std::vector<std::string> ListTemplateFiles(const std::string& folder,
                                           std::vector<std::string>* unnamable) {
  std::vector<std::string> names;
  const DirHandle dir(::opendir(folder.c_str()));
  if (!dir) return names;
  const std::string prefix = WithSlash(folder);
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string file = entry->d_name;
    // Skips ".", ".." and hidden files. stat follows links, so a link to an ordinary file is
    // listed, and a broken link is not.
    if (file.empty() || file[0] == '.') continue;
    struct stat st {};
    if (::stat((prefix + file).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    std::string name = Utf8ToCp1252(file);
    // A name is kept only when it turns back into exactly the same UTF-8 bytes; otherwise it could
    // not be opened again by its program-text name.
    if (Cp1252ToUtf8(name) == file) {
      names.push_back(std::move(name));
    } else if (unnamable) {
      unnamable->push_back(std::move(name));
    }
  }
  // Sorts by the upper-cased names, with ties broken on the raw bytes, so "a.txt" and "A.txt"
  // still come in the same order on every run.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = UpperCase1252(a);
    const std::string ub = UpperCase1252(b);
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

// Compares from the last dot: ".TXT" and ".txt2" count as text, while "a.htm" and a name without a
// dot do not.
bool HasTextExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  return dot != std::string::npos && LowerAscii(name.substr(dot)).starts_with(".txt");
}

bool FolderIsEmpty(const std::string& path) {
  const DirHandle dir(::opendir(path.c_str()));
  // A folder that cannot be opened, or that does not exist, is not empty.
  if (!dir) return false;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") return false;
  }
  return true;
}

}  // namespace nimbalo
