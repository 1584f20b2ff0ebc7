// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/update_notice.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>

#include "ui/notice_frame.h"
#include "ui/qt_text.h"
#include "update/notice_markup.h"

namespace nimbalo {

// Each run is escaped before its breaks are converted, so angle brackets in the text show as
// written. CR LF is replaced before a lone CR so that one pair gives one break: "a\r\nb" becomes
// "a\nb" and then "a<br>b".
QString NoticeMarkupHtml(const std::string& text) {
  QString html;
  for (const MarkupRun& run : ParseNoticeMarkup(text)) {
    QString piece = FromCp1252(run.Text).toHtmlEscaped();
    piece.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    piece.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    piece.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    // Bold runs are wrapped in their own tags, so a run never carries bold into the next one.
    html += run.Bold ? QLatin1String("<b>") + piece + QLatin1String("</b>") : piece;
  }
  return html;
}

TUpdateNotice::TUpdateNotice(Kind kind, const std::string& text, QWidget* parent)
    : QDialog(parent) {
  setObjectName("UpdateNotice");
  SetUpNotice(*this, QLatin1String(kUpdateWizardTitle));

  auto* message = new QLabel;
  message->setObjectName("UpdateNoticeText");
  message->setTextFormat(Qt::RichText);
  message->setText(NoticeMarkupHtml(text));
  message->setWordWrap(true);
  // The width is bounded at both ends so the word wrap always has a range of widths to break lines
  // in.
  message->setMinimumWidth(380);
  message->setMaximumWidth(460);
  // An address in the text can be copied.
  message->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QDialogButtonBox;
  // A question offers "&Yes" as the default, accepting button and "&Later" as the rejecting one.
  // Any other kind gets a single OK button.
  if (kind == Kind::Question) {
    QPushButton* yes = buttons->addButton(QStringLiteral("&Yes"), QDialogButtonBox::AcceptRole);
    yes->setObjectName("YesButton");
    yes->setDefault(true);
    buttons->addButton(QStringLiteral("&Later"), QDialogButtonBox::RejectRole)
        ->setObjectName("LaterButton");
  } else {
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName("OkButton");
  }
  // Only an accepting button ends exec() with Accepted. "&Later", OK's absence of a reject role
  // aside, and closing the window all reject.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // An error gets the critical icon and every other kind the question icon.
  LayOutNotice(*this,
               kind == Kind::Error ? QStyle::SP_MessageBoxCritical : QStyle::SP_MessageBoxQuestion,
               message, {buttons})
      ->setObjectName("UpdateNoticeIcon");
}

bool TUpdateNotices::Show(TUpdateNotice::Kind kind, const std::string& text) {
  // The notice lives on the stack and is destroyed as soon as exec() returns.
  TUpdateNotice notice(kind, text, ShownOwner(owner_));
  return notice.exec() == QDialog::Accepted;
}

bool TUpdateNotices::AskUpgrade(const std::string& text) {
  return Show(TUpdateNotice::Kind::Question, text);
}

void TUpdateNotices::ShowUpdateError(const std::string& text) {
  // An error notice asks nothing, so its result is dropped.
  Show(TUpdateNotice::Kind::Error, text);
}

}  // namespace nimbalo
