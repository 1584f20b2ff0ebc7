#include "ui/settings_page_email.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/prompt.h"
#include "config/options.h"
#include "ui/error_handler.h"
#include "ui/settings_widgets.h"

namespace nimbalo {

TEmailPage::TEmailPage(bool& mailClientConfigured, QWidget* parent)
    : QWidget(parent), mail_client_configured_(mailClientConfigured) {
  setObjectName("EmailPage");
  CreateComponents();
}

void TEmailPage::CreateComponents() {
  CGroupBox7 = Named<QGroupBox>("CGroupBox7", QStringLiteral("Import Signature Tools"));
  Label13 = Named<QLabel>("Label13", QStringLiteral("Choose your email program"));
  MailProgBox = Named<QComboBox>("MailProgBox");
  MailProgBox->addItems({QStringLiteral("Windows Live Mail (Win7)"),
                         QStringLiteral("Microsoft Mail (Vista)"),
                         QStringLiteral("Outlook Express"), QStringLiteral("Mozilla Thunderbird"),
                         QStringLiteral("Microsoft Outlook"), QStringLiteral("Other")});
  SetHint(MailProgBox,
          "Selecting your default mail program allows you to switch active signatures from the "
          "notification area");
  Label13->setBuddy(MailProgBox);

  SigClientBox =
      Named<QGroupBox>("SigClientBox", QStringLiteral(" PLEASE SELECT YOUR EMAIL CLIENT ABOVE "));
  // " " + CR LF + CR LF + sixteen blanks + the request.
  EmailClientCaption = Named<QLabel>(
      "EmailClientCaption",
      QStringLiteral(" \n\n                PLEASE SELECT YOUR EMAIL PROGRAM FOR PROPER NIMBALO "
                     "OPERATION!"));
  EmailClientCaption->setWordWrap(true);

  GroupBox3 = Named<QGroupBox>("GroupBox3", QStringLiteral(" Other email clients "));
  Label17 = Named<QLabel>(
      "Label17",
      QStringLiteral("If your mail program is not listed above, the signature filename below can "
                     "be used in most email clients.  Simply copy the filename to your clipboard "
                     "and configure your email client to use the file.  Most email clients can "
                     "now accept a filename for a signature or template."));
  Label17->setWordWrap(true);
  SigFileName = Named<QLineEdit>("SigFileName");
  SigFileName->setReadOnly(true);
  HIGButton5 = Named<QPushButton>("HIGButton5", QStringLiteral("Copy Sig Filename to Clipboard"));
  HIGButton5->setAutoDefault(false);

  auto* choose = new QHBoxLayout(CGroupBox7);
  choose->addWidget(Label13);
  choose->addWidget(MailProgBox, 1);

  auto* client = new QVBoxLayout(SigClientBox);
  client->addWidget(EmailClientCaption);

  auto* other = new QVBoxLayout(GroupBox3);
  other->addWidget(Label17);
  other->addWidget(SigFileName);
  other->addWidget(HIGButton5, 0, Qt::AlignRight);

  auto* page = new QVBoxLayout(this);
  page->addWidget(CGroupBox7);
  page->addWidget(SigClientBox);
  page->addWidget(GroupBox3);
  page->addStretch(1);

  connect(MailProgBox, &QComboBox::activated, this,
          [this] { Guarded([this] { MailProgBoxChange(); }); });
  connect(HIGButton5, &QPushButton::clicked, this,
          [this] { Guarded([this] { HIGButton5Click(); }); });
}

void TEmailPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Guarded([this] { AdvTabSheet5Show(); });
}

void TEmailPage::MailProgBoxChange() {
  mail_client_configured_ = true;
}

void TEmailPage::AdvTabSheet5Show() {
  // A first run asks for a choice, until one was made in this dialog.
  if (NewInstallation && !mail_client_configured_) {
    MailProgBox->setPlaceholderText(QStringLiteral("Select your mail client here"));
    MailProgBox->setCurrentIndex(-1);
  }
}

void TEmailPage::HIGButton5Click() {
  QGuiApplication::clipboard()->setText(SigFileName->text());
  UiPrompt().MessageBox("Sig File Copied to Clipboard ..", "Information", PromptIcon::Information,
                        PromptButtons::Ok);
}

}  // namespace nimbalo
