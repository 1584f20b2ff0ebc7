// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/info_box.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>

#include "ui/notice_frame.h"
#include "ui/qt_prompt.h"
#include "ui/qt_text.h"

namespace nimbalo {

NoticeAnswer TInfoBox::PresentNotice(const std::string& title, const std::string& text) {
  // owner_ is a QPointer, so an owner that has been deleted is passed on as null.
  QDialog box(ShownOwner(owner_));
  box.setObjectName("acInfoBox1");
  SetUpNotice(box, FromCp1252(title));

  // Text converted by PromptText from the title's Windows-1252 form like the rest.
  auto* message = new QLabel(PromptText(text));
  message->setObjectName("NoticeText");
  message->setMinimumWidth(220);
  auto* dontShow = new QCheckBox(QStringLiteral("Don't show me this message again"));
  dontShow->setObjectName("DontShowAgain");
  dontShow->setChecked(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  LayOutNotice(box, QStyle::SP_MessageBoxInformation, message, {dontShow, buttons});

  NoticeAnswer answer;
  // Only the OK button accepts; Escape or the window's close button gives false.
  answer.Ok = box.exec() == QDialog::Accepted;
  // Read after exec returns, whatever closed the box, so the check box counts even when the box
  // was closed without OK.
  answer.DontShowAgain = dontShow->isChecked();
  return answer;
}

}  // namespace nimbalo
