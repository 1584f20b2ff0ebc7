// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_page_connection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/settings_widgets.h"

namespace nimbalo {

namespace {
// The password edit shows "#" for every character.
class HashPasswordStyle : public QProxyStyle {
 public:
  // Answers only the password-character hint with '#'; every other hint goes to QProxyStyle, which
  // passes it on to the style it wraps.
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return '#';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// Builds one of the four proxy fields: a named line edit whose hint text is passed to SetHint.
QLineEdit* ProxyEdit(const char* name, const char* hint) {
  auto* edit = Named<QLineEdit>(name);
  SetHint(edit, hint);
  return edit;
}
}  // namespace

TConnectionPage::TConnectionPage(QWidget* parent) : QWidget(parent) {
  setObjectName("ConnectionPage");
  CreateComponents();
}

void TConnectionPage::CreateComponents() {
  UpdatesBox = Named<QGroupBox>("UpdatesBox", QStringLiteral("Weather Updates"));
  AutoDownload = Named<QCheckBox>("AutoDownload", QStringLiteral("Download weather every"));
  SetHint(AutoDownload, "This selection must be checked (On) to automatically create signatures");
  UpdateBox = Named<QComboBox>("UpdateBox");
  // Editable, so an interval that is not in the preset list can be typed.
  UpdateBox->setEditable(true);
  // Enter confirms the dialog; it must not add the typed text to the list.
  UpdateBox->setInsertPolicy(QComboBox::NoInsert);
  // The preset intervals, in minutes, appear in this order; the list only offers values, and any
  // typed text is taken as it stands.
  for (const char* minutes :
       {"10", "15", "20", "25", "30", "35", "40", "45", "50", "55", "60", "70", "80", "100", "120"})
    UpdateBox->addItem(QLatin1String(minutes));
  SetHint(UpdateBox,
          "Enter time in minutes that you wish to check for weather updates.  Normally 60 "
          "minutes is fine.");
  MinutesLabel = Named<QLabel>("MinutesLabel", QStringLiteral("minutes."));
  // The editable combo's inner line edit gets the same accessible name, so both parts announce the
  // field with its unit.
  UpdateBox->setAccessibleName(QStringLiteral("Download weather every (minutes)"));
  UpdateBox->lineEdit()->setAccessibleName(UpdateBox->accessibleName());

  ConnectionBox = Named<QGroupBox>("ConnectionBox", QStringLiteral("Internet Connection Settings"));
  ConnectionCombo = Named<QComboBox>("ConnectionCombo");
  ConnectionCombo->addItems(
      {QStringLiteral("Retrieve connection automatically using the system's proxy settings"),
       QStringLiteral("Use Direct Connection, resolves all host names locally."),
       QStringLiteral("Proxy server. Passes all requests to the proxy.")});
  SetHint(ConnectionCombo,
          "Select your Internet connection type.  Normally you only need to change this if you "
          "use a proxy or your having problems connecting to the Weather.");

  ProxyBox = Named<QGroupBox>("ProxyBox", QStringLiteral("Proxy Settings"));
  ProxyPortEdit = ProxyEdit("ProxyPortEdit",
                            "Enter you proxy port number if using a proxy, otherwise just leave "
                            "blank.");
  // Accepts zero to ten digits, so an empty port stays valid when no proxy is used. For example,
  // "8080" is accepted and "80a" is refused. The validator is parented to the edit and is deleted
  // with it.
  ProxyPortEdit->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,10}")), ProxyPortEdit));
  ProxyServerEdit =
      ProxyEdit("ProxyServerEdit", "Enter the address to the proxy, usually an IP address");
  ProxyPass = ProxyEdit("ProxyPass", "This is for proxies that require a password.");
  ProxyPass->setEchoMode(QLineEdit::Password);
  // QWidget::setStyle does not take ownership, so the style is parented to the edit to be deleted
  // along with it.
  auto* hashStyle = new HashPasswordStyle;
  hashStyle->setParent(ProxyPass);
  ProxyPass->setStyle(hashStyle);
  ProxyUserEdit =
      ProxyEdit("ProxyUserEdit", "If your proxy requires a user name, enter that name here.");

  auto* updates = new QHBoxLayout(UpdatesBox);
  updates->addWidget(AutoDownload);
  updates->addWidget(UpdateBox);
  updates->addWidget(MinutesLabel);
  updates->addStretch(1);

  auto* connection = new QVBoxLayout(ConnectionBox);
  connection->addWidget(ConnectionCombo);

  auto* proxy = new QFormLayout(ProxyBox);
  // Lets all four proxy fields widen with the box.
  proxy->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  proxy->addRow(QStringLiteral("Proxy Port"), ProxyPortEdit);
  proxy->addRow(QStringLiteral("Proxy Address"), ProxyServerEdit);
  proxy->addRow(QStringLiteral("Proxy Password"), ProxyPass);
  proxy->addRow(QStringLiteral("Proxy User"), ProxyUserEdit);
  // Caps the port field at ten digit widths, matching the ten digits the validator allows.
  ProxyPortEdit->setMaximumWidth(ProxyPortEdit->fontMetrics().horizontalAdvance(QLatin1Char('0')) *
                                 10);

  // The three boxes stack top to bottom, and the trailing stretch keeps them at the top when the
  // page is taller.
  auto* page = new QVBoxLayout(this);
  page->addWidget(UpdatesBox);
  page->addWidget(ConnectionBox);
  page->addWidget(ProxyBox);
  page->addStretch(1);
}

}  // namespace nimbalo
