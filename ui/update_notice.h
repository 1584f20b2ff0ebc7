// SPDX-License-Identifier: GPL-3.0-or-later
// The notices of the program update check, titled "Application update wizard": the question
// of a newer version with "&Yes" and "&Later", and the error notice with OK. Their texts
// carry the bracket markup ("[b]...[]" bold, "[DEF]" back to normal), drawn as rich text.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <string>

#include "update/auto_upgrader.h"

namespace nimbalo {

// `text` (Windows-1252, bracket markup) as rich text: everything else in it is shown as
// written, line breaks (LF, CR LF or CR) included.
QString NoticeMarkupHtml(const std::string& text);

class TUpdateNotice : public QDialog {
  Q_OBJECT

 public:
  enum class Kind { Question, Error };
  TUpdateNotice(Kind kind, const std::string& text, QWidget* parent = nullptr);
};

class TUpdateNotices : public UpdateNotices {
 public:
  // Notices are owned by `owner` while it is shown, else they stay on top by themselves.
  void SetOwner(QWidget* owner) { owner_ = owner; }
  bool AskUpgrade(const std::string& text) override;
  void ShowUpdateError(const std::string& text) override;

 private:
  bool Show(TUpdateNotice::Kind kind, const std::string& text);

  QPointer<QWidget> owner_;
};

}  // namespace nimbalo
