// The settings dialog's " Email Tools " page: the mail program and the default signature
// file for other mail programs. Choosing a mail program here is what lets a first run close
// the dialog; configuring the chosen program is not built yet.
#pragma once

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace nimbalo {

class TEmailPage : public QWidget {
  Q_OBJECT

 public:
  // `mailClientConfigured` is the dialog's flag, set when a mail program is chosen.
  explicit TEmailPage(bool& mailClientConfigured, QWidget* parent = nullptr);

  QGroupBox* CGroupBox7 = nullptr;  // "Import Signature Tools"
  QLabel* Label13 = nullptr;
  QComboBox* MailProgBox = nullptr;
  QGroupBox* SigClientBox = nullptr;
  QLabel* EmailClientCaption = nullptr;
  QGroupBox* GroupBox3 = nullptr;  // " Other email clients "
  QLabel* Label17 = nullptr;
  QLineEdit* SigFileName = nullptr;
  QPushButton* HIGButton5 = nullptr;  // "Copy Sig Filename to Clipboard"

  // The user chose an entry of MailProgBox.
  void MailProgBoxChange();
  // Each time the page is shown.
  void AdvTabSheet5Show();
  void HIGButton5Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void CreateComponents();

  bool& mail_client_configured_;
};

}  // namespace nimbalo
