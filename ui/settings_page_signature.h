// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's " Signature Settings " page: the signature timer, HTML or text,
// the units, the signature folder, the personal lines, the cookie file and "Make Sig Now".
#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace nimbalo {

class TSignaturePage : public QWidget {
  Q_OBJECT

 public:
  explicit TSignaturePage(QWidget* parent = nullptr);

  QGroupBox* GroupBox = nullptr;  // "Signature Settings"
  QCheckBox* SigOnStartChk = nullptr;
  QCheckBox* SigIntervalChkbox = nullptr;
  // Qt's spin box is both the number edit and its spin buttons.
  QSpinBox* IntervalEdit = nullptr;
  QSpinBox* UpDown1 = nullptr;
  QLabel* MinutesLabel = nullptr;
  QCheckBox* CreatedByChk = nullptr;
  QCheckBox* HtmlCheckbox = nullptr;
  QLabel* MeasureLabel = nullptr;
  QRadioButton* USRadio = nullptr;
  QRadioButton* MetricRadio = nullptr;
  QRadioButton* BothRadio = nullptr;
  // The wind speeds of "Metric Measurements": knots, km/h or m/s, in the kWind* order.
  QLabel* WindUnitLabel = nullptr;
  QComboBox* WindUnitBox = nullptr;
  QLabel* LocationLabel = nullptr;
  QLineEdit* SigFolderEdit = nullptr;
  QToolButton* SigFolderButton = nullptr;
  QCheckBox* PersonalSigChk = nullptr;
  QLabel* PersonalLabel = nullptr;
  QLineEdit* PersonSig1Edit = nullptr;
  QLineEdit* PersonSig2Edit = nullptr;
  QLineEdit* PersonSig3Edit = nullptr;
  QCheckBox* CookiesChk = nullptr;
  QLineEdit* CookieFileEdit = nullptr;
  QToolButton* CookieFileButton = nullptr;
  QPushButton* EditCookieBtn = nullptr;
  QPushButton* HIGButton1 = nullptr;  // "Make Sig Now"

  // "Make Sig Now" asks the opener for a download and new signatures; set by the dialog.
  std::function<void()> OnMakeSigNow;

  void SigFolderEditButtonClick();
  void CookieFileEditButtonClick();
  void EditCookieBtnClick();
  // Each time "Html Signatures" receives the focus: the warning, whose answer sets the box.
  void HtmlCheckboxEnter();
  void HIGButton1Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateComponents();

  bool warn_after_click_ = false;
};

}  // namespace nimbalo
