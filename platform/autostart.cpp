// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/autostart.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/text_file.h"

namespace nimbalo {

namespace {
std::string AutostartFolder() {
  return ConfigHomeFolder() + "/autostart";
}

// Escapes of a desktop entry's string value.
std::string StringValue(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The value of a string key with its escapes resolved.
std::string UnescapeValue(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      text += value[i];
      continue;
    }
    switch (value[++i]) {
      case 's':
        text += ' ';
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      default:
        text += value[i];
    }
  }
  return text;
}

// The first argument of an Exec command line: quoted with its escapes, or up to a blank.
std::string FirstExecArgument(const std::string& command) {
  std::string argument;
  if (!command.empty() && command.front() == '"') {
    for (std::size_t i = 1; i < command.size() && command[i] != '"'; ++i) {
      if (command[i] == '\\' && i + 1 < command.size()) ++i;
      argument += command[i];
    }
  } else {
    argument = command.substr(0, command.find(' '));
  }
  // "%%" stands for one "%" (a single one starts a field code).
  std::string result;
  for (std::size_t i = 0; i < argument.size(); ++i) {
    result += argument[i];
    if (argument[i] == '%' && i + 1 < argument.size() && argument[i + 1] == '%') ++i;
  }
  return result;
}

}  // namespace

std::string AutostartEntryPath(const std::string& name) {
  return AutostartFolder() + "/" + LowerAscii(name) + ".desktop";
}

std::string DesktopExecArgument(const std::string& argument) {
  static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
  const bool quote = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
  std::string result;
  for (const char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) result += '\\';
    if (c == '%') result += '%';  // "%" starts a field code
    result += c;
  }
  return quote ? "\"" + result + "\"" : result;
}

bool WriteAutostartEntry(const std::string& name, const std::string& program) {
  std::error_code error;
  std::filesystem::create_directories(AutostartFolder(), error);
  if (error) return false;
  const std::string entry =
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=" +
      StringValue(name) +
      "\n"
      "Comment=Weather in your e-mail signature\n"
      "Exec=" +
      StringValue(DesktopExecArgument(program) + " /minimized") +
      "\n"
      // Once the program is removed (the package uninstalled), the desktop skips the entry
      // instead of failing to start it at every login.
      "TryExec=" +
      StringValue(program) +
      "\n"
      "Icon=nimbalo\n"
      "Terminal=false\n"
      "X-GNOME-Autostart-enabled=true\n";
  return WriteFileAtomically(AutostartEntryPath(name), entry);
}

std::optional<std::string> AutostartEntryProgram(const std::string& name) {
  const auto entry = ReadFileBytes(AutostartEntryPath(name));
  if (!entry) return std::nullopt;
  for (const std::string& line : SplitLines(*entry)) {
    if (line.starts_with("Exec=")) return FirstExecArgument(UnescapeValue(line.substr(5)));
  }
  return std::nullopt;
}

bool RemoveAutostartEntry(const std::string& name) {
  return std::remove(AutostartEntryPath(name).c_str()) == 0;
}

}  // namespace nimbalo
