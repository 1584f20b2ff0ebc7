// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML view: shows a list of HTML lines as a mail program would render them, on Qt's
// rich-text view, and plays the document's background sound.
#pragma once

#include <QTextBrowser>
#include <memory>
#include <string>
#include <vector>

class QMovie;

namespace nimbalo {

class SoundPlayer;

class THtmlView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit THtmlView(QWidget* parent = nullptr);
  ~THtmlView() override;

  // The whole document, as lines of Windows-1252 text.
  const std::vector<std::string>& HTML() const { return html_; }
  // Every change replaces the shown document by the lines joined with CR LF; the sound of
  // the document before stops, and the new one's first BGSOUND plays.
  void SetHTML(std::vector<std::string> lines);
  void ClearHTML() { SetHTML({}); }

  // The groove border round the document's body, in the preview's dark blue.
  void SetBodyBorder(bool on);

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void ShowDocument();

  std::vector<std::string> html_;
  std::vector<std::string> pictures_;
  std::vector<std::unique_ptr<QMovie>> movies_;
  std::unique_ptr<SoundPlayer> player_;
};

}  // namespace nimbalo
