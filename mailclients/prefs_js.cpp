#include "mailclients/prefs_js.h"

#include <filesystem>
#include <vector>

namespace nimbalo {

namespace {

struct Line {
  std::string text;
  std::string_view end;  // "\r\n", "\n", "\r" or "" for a last line without one
};

// The lines with their own line ends, so that joining them gives the text back.
std::vector<Line> SplitKeepingEnds(std::string_view text) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t stop = text.find_first_of("\r\n", start);
    if (stop == std::string_view::npos) {
      lines.push_back({std::string(text.substr(start)), ""});
      break;
    }
    const std::size_t width = text.compare(stop, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back({std::string(text.substr(start, stop - start)), text.substr(stop, width)});
    start = stop + width;
  }
  return lines;
}

bool Contains(const std::string& line, std::string_view piece) {
  return line.find(piece) != std::string::npos;
}

std::filesystem::path Normal(const std::string& path) {
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/')
    trimmed.pop_back();
  return std::filesystem::path(trimmed).lexically_normal();
}

}  // namespace

std::string PrefsString(std::string_view value) {
  std::string out;
  for (const char c : value) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string RelativeDescriptor(const std::string& profileFolder, const std::string& file) {
  return "[ProfD]" + Normal(file).lexically_relative(Normal(profileFolder)).generic_string();
}

std::string SigFileLine(const std::string& sigFile) {
  return kSigFileHead + PrefsString(sigFile) + "\");";
}

std::string RelativeLine(const std::string& relative) {
  return "user_pref(\"mail.identity.id1.sig_file-rel\", \"" + PrefsString(relative) + "\");";
}

std::optional<std::string> SetSignaturePrefs(std::string_view prefs, const std::string& sigFile,
                                             const std::string& relative) {
  std::vector<Line> lines = SplitKeepingEnds(prefs);
  if (lines.empty()) return std::nullopt;
  const std::string sig_line = SigFileLine(sigFile);
  const std::string relative_line = RelativeLine(relative);
  bool attach_found = false, sig_found = false, relative_found = false;
  for (Line& line : lines) {
    if (Contains(line.text, kAttachSignatureOff)) line.text = kAttachSignatureOn;
    attach_found = attach_found || Contains(line.text, kAttachSignatureOn);
    if (Contains(line.text, kSigFilePrefix)) {
      sig_found = true;
      line.text = sig_line;
    }
    if (Contains(line.text, kRelativePrefix)) {
      relative_found = true;
      line.text = relative_line;
    }
  }
  if (!sig_found) {
    // New lines end like the last line that has an end; the file's last line gets one.
    std::string_view end = "\n";
    for (const Line& line : lines)
      if (!line.end.empty()) end = line.end;
    lines.back().end = end;
    if (!attach_found) lines.push_back({kAttachSignatureOn, end});
    lines.push_back({sig_line, end});
    if (!relative_found) lines.push_back({relative_line, end});
  }
  std::string out;
  out.reserve(prefs.size() + 512);
  for (const Line& line : lines) {
    out += line.text;
    out += line.end;
  }
  return out;
}

}  // namespace nimbalo
