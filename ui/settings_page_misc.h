// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's " Miscellaneous" page: start minimised, the temperature in the
// notification-area icon, start with the session, the update check, and the text before the
// weather line with its preview.
#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace nimbalo {

class TMiscPage : public QWidget {
  Q_OBJECT

 public:
  explicit TMiscPage(QWidget* parent = nullptr);

  QGroupBox* GroupBox = nullptr;  // "Miscellaneous"
  QCheckBox* StartMinChk = nullptr;
  QCheckBox* TrayTemperatureChk = nullptr;
  QCheckBox* LaunchAtStartChk = nullptr;
  QCheckBox* AutoUpdateChk = nullptr;  // disabled and unticked in a build without update address
  QLabel* PreTextCaption = nullptr;
  QLineEdit* PreText = nullptr;
  QGroupBox* PreviewBox = nullptr;  // " Weather Forecast Preview "
  QLabel* PreTextLabel = nullptr;

  // After every change of PreText: the weather line preview, shortened with "..." on the
  // screen when it does not fit.
  void PreTextChange();

 private:
  void CreateComponents();
};

}  // namespace nimbalo
