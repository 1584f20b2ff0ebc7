// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_page_email.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QShowEvent>

#include "base/prompt.h"
#include "config/options.h"
#include "mailclients/mail_page.h"
#include "ui/error_handler.h"
#include "ui/mail_windows.h"
#include "ui/qt_prompt.h"
#include "ui/qt_text.h"
#include "ui/settings_page_signature.h"
#include "ui/settings_widgets.h"

namespace nimbalo {

// The page keeps references, not copies, so the dialog's flag and the signature page must outlive
// it; every MailPageView call on the signature folder or the HTML choice goes straight to the
// signature page's controls.
TEmailPage::TEmailPage(bool& mailClientConfigured, TSignaturePage& signaturePage, QWidget* parent)
    : QWidget(parent),
      mail_client_configured_(mailClientConfigured),
      signature_page_(signaturePage) {
  setObjectName("EmailPage");
  CreateComponents();
}

void TEmailPage::CreateComponents() {
  CGroupBox7 = Named<QGroupBox>("CGroupBox7", QLatin1String(kCGroupBox7Caption));
  Label13 = Named<QLabel>("Label13", QLatin1String(kLabel13Caption));
  MailProgBox = Named<QComboBox>("MailProgBox");
  // Entries are added in the table's row order, so an index of MailProgBox is also a row index,
  // and that is what MailProgBoxChange and AdvTabSheet5Show pass on to the mail routines.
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

  // QComboBox::activated fires only when the user picks an entry, so the setCurrentIndex(-1) in
  // SetMailProgBoxText does not start a set-up of its own.
  connect(MailProgBox, &QComboBox::activated, this,
          [this] { Guarded([this] { MailProgBoxChange(); }); });
  connect(HIGButton5, &QPushButton::clicked, this,
          [this] { Guarded([this] { HIGButton5Click(); }); });
}

void TEmailPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A dialog restored after being minimised is no new showing of the page.
  if (!event->spontaneous()) Guarded([this] { AdvTabSheet5Show(); });
}

// activated comes only from a user's pick, so the index here is a real row and not the -1 of the
// placeholder.
void TEmailPage::MailProgBoxChange() {
  // Whatever the set-up reports has been shown to the user already.
  nimbalo::MailProgBoxChange(MailProgBox->currentIndex(), *this, UiPrompt(), MailWindowCloser());
}

void TEmailPage::AdvTabSheet5Show() {
  // A first run asks for a choice each time the page is shown, until one was made in this
  // dialog; from then on the page keeps the choice and the texts it brought.
  if (NewInstallation && mail_client_configured_) return;
  // Otherwise the shown entry's routine runs again on each showing; its index is -1 while the
  // placeholder from SetMailProgBoxText is shown.
  nimbalo::AdvTabSheet5Show(MailProgBox->currentIndex(), *this);
}

void TEmailPage::HIGButton5Click() {
  // The field shows a path; the clipboard gets it as shown.
  const QString shown = SigFileName->text();
  // The callback ignores the converted string it is given and puts the field's own QString on the
  // clipboard, so the clipboard text does not pass back through Cp1252.
  nimbalo::HIGButton5Click(
      ToCp1252(shown),
      [&shown](const std::string&) { QGuiApplication::clipboard()->setText(shown); }, UiPrompt());
}

// The value is the signature page's field as it stands now, including edits not yet saved.
std::string TEmailPage::SigFolderEdit() const {
  return ToPath(signature_page_.SigFolderEdit->text());
}

void TEmailPage::SetSigFolderEdit(const std::string& folder) {
  signature_page_.SigFolderEdit->setText(FromPath(folder));
}

bool TEmailPage::HtmlCheckbox() const {
  return signature_page_.HtmlCheckbox->isChecked();
}

void TEmailPage::SetSigClientBoxCaption(const std::string& caption) {
  SigClientBox->setTitle(FromCp1252(caption));
}

void TEmailPage::SetEmailClientCaption(const std::string& text) {
  EmailClientCaption->setText(PromptText(text));
}

// With the index set to -1 the combo shows this text as a prompt rather than as one of its
// entries, so no mail program appears chosen.
void TEmailPage::SetMailProgBoxText(const std::string& text) {
  MailProgBox->setPlaceholderText(FromCp1252(text));
  MailProgBox->setCurrentIndex(-1);
}

// Writes through the reference into the dialog's flag, so that later showings of the page return
// early in AdvTabSheet5Show.
void TEmailPage::SetMailClientConfigured() {
  mail_client_configured_ = true;
}

}  // namespace nimbalo
