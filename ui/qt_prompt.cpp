// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/qt_prompt.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "ui/notice_frame.h"
#include "ui/qt_text.h"
#include "ui/window_border.h"

namespace nimbalo {

namespace {
QMessageBox::Icon ToQt(PromptIcon icon) {
  switch (icon) {
    case PromptIcon::Error:
      return QMessageBox::Critical;
    case PromptIcon::Information:
      return QMessageBox::Information;
    case PromptIcon::Question:
      return QMessageBox::Question;
    case PromptIcon::Warning:
      return QMessageBox::Warning;
    case PromptIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ToQt(PromptButtons buttons) {
  switch (buttons) {
    case PromptButtons::Ok:
      return QMessageBox::Ok;
    case PromptButtons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case PromptButtons::YesNo:
    case PromptButtons::YesNoDefaultNo:
      return QMessageBox::Yes | QMessageBox::No;
    case PromptButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

PromptResult FromQt(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return PromptResult::Ok;
    case QMessageBox::Yes:
      return PromptResult::Yes;
    case QMessageBox::No:
      return PromptResult::No;
    default:
      return PromptResult::Cancel;
  }
}
}  // namespace

// The text is converted from Windows-1252 first, then each LF CR pair and each CR LF pair becomes
// one LF, so "a\n\rb" and "a\r\nb" both give "a\nb". A lone CR or LF stays as it is.
QString PromptText(const std::string& text) {
  QString result = FromCp1252(text);
  result.replace(QLatin1String("\n\r"), QLatin1String("\n"));
  result.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return result;
}

// A box raised while a modal dialog such as the settings dialog is open sits over that dialog.
// Otherwise the parent is whatever ShownOwner gives for the owner, which MessageBox allows to be
// null.
QWidget* QtPrompt::Parent() const {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  return ShownOwner(owner_);
}

PromptResult QtPrompt::MessageBox(const std::string& text, const std::string& caption,
                                  PromptIcon icon, PromptButtons buttons) {
  QWidget* parent = Parent();
  // The box lives on the stack; exec below runs a nested event loop until it is answered.
  QMessageBox box(ToQt(icon), FromCp1252(caption), PromptText(text), ToQt(buttons), parent);
  if (buttons == PromptButtons::YesNoDefaultNo) box.setDefaultButton(QMessageBox::No);
  // Application-modal, so input to every window of the program is blocked, with or without a
  // parent.
  box.setWindowModality(Qt::ApplicationModal);
  UseDialogBorder(box);
  // With none of our windows on screen (the program sits in the tray) the box must still
  // come to the front.
  if (parent == nullptr) box.setWindowFlag(Qt::WindowStaysOnTopHint);
  // exec returns the standard button that closed the box, and FromQt turns it into the program's
  // answer.
  return FromQt(box.exec());
}

std::optional<std::string> QtPrompt::ChooseFolder(const std::string& title,
                                                  const std::string& start) {
  // An empty answer means the dialog was cancelled. Folder names go through FromPath and ToPath,
  // not the Windows-1252 conversion.
  const QString folder =
      QFileDialog::getExistingDirectory(Parent(), FromCp1252(title), FromPath(start));
  if (folder.isEmpty()) return std::nullopt;
  return ToPath(folder);
}

std::optional<std::string> QtPrompt::ChooseOpenFile(const std::string& title,
                                                    const std::string& filter,
                                                    const std::string& proposed) {
  // Qt's own dialog matches the filter's patterns in any case ("*.txt" finds "QUOTES.TXT");
  // a desktop's native dialog may not.
  const QString file =
      QFileDialog::getOpenFileName(Parent(), FromCp1252(title), FromPath(proposed),
                                   FromCp1252(filter), nullptr, QFileDialog::DontUseNativeDialog);
  if (file.isEmpty()) return std::nullopt;
  return ToPath(file);
}

std::string QtPrompt::InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& proposed) {
  QInputDialog box(Parent());
  UseDialogBorder(box);
  box.setWindowTitle(FromCp1252(caption));
  box.setLabelText(PromptText(prompt));
  box.setTextValue(FromCp1252(proposed));
  // On cancel the proposed text is returned as it was, so the caller sees cancelling and accepting
  // unchanged text alike.
  return box.exec() == QDialog::Accepted ? ToCp1252(box.textValue()) : proposed;
}

std::optional<std::uint32_t> QtPrompt::ChooseColor(std::uint32_t start) {
  // Only the low 24 bits of `start` are read, as 0xRRGGBB. rgb() returns 0xAARRGGBB, and the mask
  // drops the alpha byte again, so 0x12FF0000 in gives 0xFF0000 out when the colour is kept.
  QColorDialog box(QColor::fromRgb(start & 0xFFFFFF), Parent());
  UseDialogBorder(box);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return static_cast<std::uint32_t>(box.selectedColor().rgb() & 0xFFFFFF);
}

}  // namespace nimbalo
