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
#include "mailclients/mail_page.h"
#include "ui/error_handler.h"
#include "ui/qt_prompt.h"
#include "ui/qt_text.h"
#include "ui/settings_widgets.h"

namespace nimbalo {

TEmailPage::TEmailPage(bool& mailClientConfigured, QWidget* parent)
    : QWidget(parent), mail_client_configured_(mailClientConfigured) {
  setObjectName("EmailPage");
  CreateComponents();
}

void TEmailPage::CreateComponents() {
  CGroupBox7 = Named<QGroupBox>("CGroupBox7", QLatin1String(kCGroupBox7Caption));
  Label13 = Named<QLabel>("Label13", QLatin1String(kLabel13Caption));
  MailProgBox = Named<QComboBox>("MailProgBox");
  for (int index = 0; index < kMailProgramCount; ++index)
    MailProgBox->addItem(FromCp1252(MailProgramRow(index).item));
  SetHint(MailProgBox, kMailProgBoxHint);
  Label13->setBuddy(MailProgBox);

  SigClientBox = Named<QGroupBox>("SigClientBox", QLatin1String(kInitialSigClientBoxCaption));
  EmailClientCaption = Named<QLabel>("EmailClientCaption", PromptText(kInitialEmailClientCaption));
  EmailClientCaption->setWordWrap(true);

  GroupBox3 = Named<QGroupBox>("GroupBox3", QLatin1String(kGroupBox3Caption));
  Label17 = Named<QLabel>("Label17", QLatin1String(kLabel17Caption));
  Label17->setWordWrap(true);
  SigFileName = Named<QLineEdit>("SigFileName");
  SigFileName->setReadOnly(true);
  HIGButton5 = Named<QPushButton>("HIGButton5", QLatin1String(kHIGButton5Caption));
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
    MailProgBox->setPlaceholderText(QLatin1String(kSelectMailClientPrompt));
    MailProgBox->setCurrentIndex(-1);
  }
}

void TEmailPage::HIGButton5Click() {
  // The field shows a path; the clipboard gets it as shown.
  const QString shown = SigFileName->text();
  nimbalo::HIGButton5Click(
      ToCp1252(shown),
      [&shown](const std::string&) { QGuiApplication::clipboard()->setText(shown); }, UiPrompt());
}

}  // namespace nimbalo
