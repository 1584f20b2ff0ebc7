// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/prompt.h"

#include <cstdio>

#include "platform/encoding.h"

namespace nimbalo {

namespace {
// The fallback used whenever no prompt has been set; it never blocks and never shows a dialog.
class StderrPrompt : public Prompt {
 public:
  PromptResult MessageBox(const std::string& text, const std::string& caption, PromptIcon,
                          PromptButtons buttons) override {
    std::string message;
    for (std::size_t i = 0; i < text.size(); ++i) {
      // "\n\r" pairs are one line break on a terminal.
      if (text[i] == '\r' && i > 0 && text[i - 1] == '\n') continue;
      message += text[i];
    }
    // Caption and text are program text in Windows-1252, converted to UTF-8 for the terminal.
    std::fprintf(stderr, "%s: %s\n", Cp1252ToUtf8(caption).c_str(), Cp1252ToUtf8(message).c_str());
    return UnseenAnswer(buttons);
  }
};

StderrPrompt default_prompt;
Prompt* current = nullptr;
}  // namespace

std::optional<std::string> Prompt::ChooseFolder(const std::string&, const std::string&) {
  return std::nullopt;
}

std::optional<std::string> Prompt::ChooseOpenFile(const std::string&, const std::string&,
                                                  const std::string&) {
  return std::nullopt;
}

std::string Prompt::InputBox(const std::string&, const std::string&, const std::string& proposed) {
  return proposed;
}

std::optional<std::uint32_t> Prompt::ChooseColor(std::uint32_t) {
  return std::nullopt;
}

// Ok gives Ok, OkCancel gives Cancel, and every Yes/No kind gives No.
PromptResult UnseenAnswer(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::Ok:
      return PromptResult::Ok;
    case PromptButtons::OkCancel:
      return PromptResult::Cancel;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoCancel:
    case PromptButtons::YesNoDefaultNo:
      return PromptResult::No;
  }
  // Reached only for a value outside the listed enumerators.
  return PromptResult::Cancel;
}

Prompt& UiPrompt() {
  // Passing nullptr to SetUiPrompt brings back the standard-error prompt.
  return current != nullptr ? *current : default_prompt;
}
void SetUiPrompt(Prompt* prompt) {
  current = prompt;
}

}  // namespace nimbalo
