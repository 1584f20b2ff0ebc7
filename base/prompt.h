// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes and other questions to the user go through this interface, so that the
// GUI shows real dialogs, the command line prints to standard error and tests script the
// answers without blocking.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nimbalo {

enum class PromptIcon { None, Error, Information, Question, Warning };
// YesNoDefaultNo: Yes and No with No as the button that Enter presses.
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel, YesNoDefaultNo };
enum class PromptResult { Ok, Cancel, Yes, No };

class Prompt {
 public:
  virtual ~Prompt() = default;
  // `text` and `caption` are Windows-1252; line breaks may be LF CR pairs, as written.
  virtual PromptResult MessageBox(const std::string& text, const std::string& caption,
                                  PromptIcon icon, PromptButtons buttons) = 0;

  // The folder and open-file dialogs: the chosen path, in the file system's encoding, or
  // none when the user cancels. `title` is Windows-1252; `start` (a folder) and `proposed`
  // (a file name) are paths; `filter` reads "Text files (*.txt)". A prompt without dialogs
  // answers as if the user cancelled.
  virtual std::optional<std::string> ChooseFolder(const std::string& title,
                                                  const std::string& start);
  virtual std::optional<std::string> ChooseOpenFile(const std::string& title,
                                                    const std::string& filter,
                                                    const std::string& proposed);

  // The one-line input box (Windows-1252 texts): the text entered, or `proposed` when the
  // user cancels. A prompt without dialogs answers `proposed`.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& proposed);
  // The colour dialog, starting with `start`: the chosen colour, none when the user cancels.
  // Colours are 0xRRGGBB. A prompt without dialogs answers as if the user cancelled.
  virtual std::optional<std::uint32_t> ChooseColor(std::uint32_t start);
};

// The answer of a box that nobody sees (the command line): OK where it is the only button,
// else the one that leaves things as they are.
PromptResult UnseenAnswer(PromptButtons buttons);

// The prompt of the running program: prints to standard error (answering Cancel/No to
// questions) until the GUI installs its own.
Prompt& UiPrompt();
void SetUiPrompt(Prompt* prompt);

}  // namespace nimbalo
