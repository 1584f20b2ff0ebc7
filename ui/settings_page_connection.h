// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's "Internet Connection " page: the weather download timer, the
// connection type and the proxy.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace nimbalo {

class TConnectionPage : public QWidget {
  Q_OBJECT

 public:
  explicit TConnectionPage(QWidget* parent = nullptr);

  QGroupBox* UpdatesBox = nullptr;  // "Weather Updates"
  QCheckBox* AutoDownload = nullptr;
  QComboBox* UpdateBox = nullptr;
  QLabel* MinutesLabel = nullptr;
  QGroupBox* ConnectionBox = nullptr;  // "Internet Connection Settings"
  QComboBox* ConnectionCombo = nullptr;
  QGroupBox* ProxyBox = nullptr;  // "Proxy Settings"
  QLineEdit* ProxyPortEdit = nullptr;
  QLineEdit* ProxyServerEdit = nullptr;
  QLineEdit* ProxyPass = nullptr;
  QLineEdit* ProxyUserEdit = nullptr;

 private:
  void CreateComponents();
};

}  // namespace nimbalo
