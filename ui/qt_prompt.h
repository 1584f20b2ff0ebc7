// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes of the desktop program, owned by the window that raises them.
#pragma once

#include <QPointer>
#include <QWidget>

#include "base/prompt.h"

namespace nimbalo {

class QtPrompt : public Prompt {
 public:
  // Boxes are owned by the modal dialog that is open, else by `owner` while it is shown,
  // else by no window.
  void SetOwner(QWidget* owner) { owner_ = owner; }

  PromptResult MessageBox(const std::string& text, const std::string& caption, PromptIcon icon,
                          PromptButtons buttons) override;
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& start) override;
  std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& filter,
                                            const std::string& proposed) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& proposed) override;
  std::optional<std::uint32_t> ChooseColor(std::uint32_t start) override;

 private:
  // The open modal dialog, else the owner while it is shown, else none.
  QWidget* Parent() const;

  QPointer<QWidget> owner_;
};

// Line breaks written as LF CR (or CR LF) become one line break.
QString PromptText(const std::string& text);

}  // namespace nimbalo
