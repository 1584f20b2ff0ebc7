// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_page_misc.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QVBoxLayout>

#include "signature/weather_line.h"
#include "ui/qt_text.h"
#include "ui/settings_widgets.h"
#include "update/auto_upgrader.h"
#include "update/update_url.h"

namespace nimbalo {

namespace {
// One line of text that ends in "..." where the label is too narrow for it.
class ElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QRect area = contentsRect();
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideRight, area.width()),
                          foregroundRole());
  }
};
}  // namespace

TMiscPage::TMiscPage(QWidget* parent) : QWidget(parent) {
  setObjectName("MiscPage");
  CreateComponents();
}

void TMiscPage::CreateComponents() {
  GroupBox = Named<QGroupBox>("GroupBox4", QStringLiteral("Miscellaneous"));
  StartMinChk = Named<QCheckBox>(
      "StartMinChk", QStringLiteral("Start Nimbalo minimized to the notification area"));
  SetHint(StartMinChk, "Start Nimbalo hidden and minimized to the program tray.");
  TrayTemperatureChk = Named<QCheckBox>(
      "TrayTemperatureChk", QStringLiteral("Show the temperature in the notification area icon"));
  SetHint(TrayTemperatureChk,
          "Show the current temperature and sky in the notification area icon instead of the "
          "program icon.");
  LaunchAtStartChk =
      Named<QCheckBox>("LaunchAtStartChk", QStringLiteral("Launch Nimbalo when I log in"));
  SetHint(LaunchAtStartChk, "Start Nimbalo when you log in, recommended.");
  AutoUpdateChk = Named<QCheckBox>("AutoUpdateChk",
                                   QStringLiteral("Automatically check for new program updates"));
  SetHint(AutoUpdateChk,
          "Nimbalo periodically checks for program updates, select this option to stay updated "
          "with the latest fixes and added features.");
  // A build without an update address never asks: the setting is off, and kept as stored.
  if (UpdateInfoUrl().empty()) {
    AutoUpdateChk->setEnabled(false);
    SetHint(AutoUpdateChk, kUpdatedByPackageText);
  }
  PreTextCaption = Named<QLabel>(
      "PreTextCaption", QStringLiteral("Enter text to display before the weather forecast."));
  PreText = Named<QLineEdit>("PreText");
  SetHint(PreText, "The text displayed before the forecast in signature");
  PreTextCaption->setBuddy(PreText);
  PreviewBox = Named<QGroupBox>("PreviewBox", QStringLiteral(" Weather Forecast Preview "));
  // Painting goes through drawItemText, which treats the text as plain; setting the format to
  // plain keeps QLabel from reading markup in the user's text as rich text.
  PreTextLabel = Named<ElidedLabel>("PreTextLabel");
  PreTextLabel->setTextFormat(Qt::PlainText);
  // The line may be longer than the page; it must not widen the fixed-size dialog.
  PreTextLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* preview = new QVBoxLayout(PreviewBox);
  preview->addWidget(PreTextLabel);
  auto* group = new QVBoxLayout(GroupBox);
  group->addWidget(StartMinChk);
  group->addWidget(TrayTemperatureChk);
  group->addWidget(LaunchAtStartChk);
  group->addWidget(AutoUpdateChk);
  group->addSpacing(12);
  group->addWidget(PreTextCaption);
  group->addWidget(PreText);
  group->addSpacing(6);
  group->addWidget(PreviewBox);
  auto* page = new QVBoxLayout(this);
  page->addWidget(GroupBox);
  page->addStretch(1);

  // QLineEdit::textChanged also fires when code calls setText, so loading the stored text fills
  // the preview as well, not only typing.
  connect(PreText, &QLineEdit::textChanged, this, [this] { PreTextChange(); });
}

// The field's text is turned into Cp1252 for WeatherLine, and the finished line is turned back for
// display. The tooltip carries the whole line, because the label may show it shortened.
void TMiscPage::PreTextChange() {
  const QString line = FromCp1252(WeatherLine(ToCp1252(PreText->text())));
  PreTextLabel->setText(line);
  PreTextLabel->setToolTip(line);
}

}  // namespace nimbalo
