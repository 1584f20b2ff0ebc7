#include "ui/update_notice.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/pictures.h"
#include "ui/qt_text.h"
#include "ui/window_border.h"
#include "update/notice_markup.h"

namespace nimbalo {

QString NoticeMarkupHtml(const std::string& text) {
  QString html;
  for (const MarkupRun& run : ParseNoticeMarkup(text)) {
    QString piece = FromCp1252(run.Text).toHtmlEscaped();
    piece.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    piece.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    piece.replace(QLatin1Char('\n'), QLatin1String("<br>"));
    html += run.Bold ? QLatin1String("<b>") + piece + QLatin1String("</b>") : piece;
  }
  return html;
}

TUpdateNotice::TUpdateNotice(Kind kind, const std::string& text, QWidget* parent)
    : QDialog(parent) {
  setObjectName("UpdateNotice");
  setWindowTitle(QLatin1String(kUpdateWizardTitle));
  setWindowIcon(AppIcon());
  setModal(true);
  if (parent == nullptr) setWindowFlag(Qt::WindowStaysOnTopHint);
  UseDialogBorder(*this);

  auto* icon = new QLabel;
  icon->setObjectName("UpdateNoticeIcon");
  const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
  icon->setPixmap(style()
                      ->standardIcon(kind == Kind::Error ? QStyle::SP_MessageBoxCritical
                                                         : QStyle::SP_MessageBoxQuestion)
                      .pixmap(size));
  icon->setAlignment(Qt::AlignTop);

  auto* message = new QLabel;
  message->setObjectName("UpdateNoticeText");
  message->setTextFormat(Qt::RichText);
  message->setText(NoticeMarkupHtml(text));
  message->setWordWrap(true);
  message->setMinimumWidth(380);
  message->setMaximumWidth(460);
  // An address in the text can be copied.
  message->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QDialogButtonBox;
  if (kind == Kind::Question) {
    QPushButton* yes = buttons->addButton(QStringLiteral("&Yes"), QDialogButtonBox::AcceptRole);
    yes->setObjectName("YesButton");
    yes->setDefault(true);
    buttons->addButton(QStringLiteral("&Later"), QDialogButtonBox::RejectRole)
        ->setObjectName("LaterButton");
  } else {
    buttons->addButton(QDialogButtonBox::Ok)->setObjectName("OkButton");
  }
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(icon);
  top->addSpacing(8);
  top->addWidget(message, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addSpacing(6);
  layout->addWidget(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TUpdateNotices::Show(TUpdateNotice::Kind kind, const std::string& text) {
  QWidget* parent = owner_ && owner_->isVisible() ? owner_.data() : nullptr;
  TUpdateNotice notice(kind, text, parent);
  return notice.exec() == QDialog::Accepted;
}

bool TUpdateNotices::AskUpgrade(const std::string& text) {
  return Show(TUpdateNotice::Kind::Question, text);
}

void TUpdateNotices::ShowUpdateError(const std::string& text) {
  Show(TUpdateNotice::Kind::Error, text);
}

}  // namespace nimbalo
