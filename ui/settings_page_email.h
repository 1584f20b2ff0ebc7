// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's " Email Tools " page: choosing the mail program configures it at
// once and tells the user what was done; the default signature file name for other mail
// programs can be copied from here.
#pragma once

#include <QWidget>

#include "mailclients/mail_page_view.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nimbalo {

class TSignaturePage;

// The page is the mail routines' view of the dialog: they read the signature folder and the
// HTML choice from the signature page and show their texts here.
class TEmailPage : public QWidget, public MailPageView {
  Q_OBJECT

 public:
  // `mailClientConfigured` is the dialog's flag, set when a mail program is chosen;
  // `signaturePage` holds the folder and the HTML choice the set-ups use.
  TEmailPage(bool& mailClientConfigured, TSignaturePage& signaturePage, QWidget* parent = nullptr);

  QGroupBox* CGroupBox7 = nullptr;  // "Import Signature Tools"
  QLabel* Label13 = nullptr;
  QComboBox* MailProgBox = nullptr;
  QGroupBox* SigClientBox = nullptr;
  QLabel* EmailClientCaption = nullptr;
  QGroupBox* GroupBox3 = nullptr;  // " Other email clients "
  QLabel* Label17 = nullptr;
  QLineEdit* SigFileName = nullptr;
  QPushButton* HIGButton5 = nullptr;  // "Copy Sig Filename to Clipboard"

  // The user chose an entry of MailProgBox: configures that mail program.
  void MailProgBoxChange();
  // Each time the page is shown.
  void AdvTabSheet5Show();
  void HIGButton5Click();

  // MailPageView over the dialog's controls.
  std::string SigFolderEdit() const override;
  void SetSigFolderEdit(const std::string& folder) override;
  bool HtmlCheckbox() const override;
  void SetSigClientBoxCaption(const std::string& caption) override;
  void SetEmailClientCaption(const std::string& text) override;
  void SetMailProgBoxText(const std::string& text) override;
  void SetMailClientConfigured() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateComponents();

  bool& mail_client_configured_;
  TSignaturePage& signature_page_;
};

}  // namespace nimbalo
