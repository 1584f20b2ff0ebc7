// SPDX-License-Identifier: GPL-3.0-or-later
// TSoundFrm, "Background Sound": picks the design's sound file and how often it plays, with
// "Play" and "Stop" to listen to it first. The repeat radio buttons set
// CurrentSig.SoundForever at once; the file and the count are the opener's to take on "OK".
#pragma once

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace nimbalo {

class THtmlView;

class TSoundFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TSoundFrm(QWidget* parent = nullptr);

  QLabel* Image1 = nullptr;
  QLabel* Label1 = nullptr;  // "Please choose the sound ..."
  QLabel* FileLabel = nullptr;
  QLineEdit* SoundEdit = nullptr;
  QPushButton* HIGButton1 = nullptr;     // "Browse"
  QGroupBox* GroupBox1 = nullptr;        // " Repeat Settings "
  QRadioButton* RadioButton1 = nullptr;  // "Play the sound"
  // Qt's spin box is both the number edit and its spin buttons.
  QSpinBox* IntervalEdit = nullptr;
  QSpinBox* UpDown1 = nullptr;
  QLabel* TimesLabel = nullptr;
  QRadioButton* RadioButton2 = nullptr;  // "Continuously"
  QFrame* Panel1 = nullptr;
  QPushButton* acBitBtn2 = nullptr;  // "Play"
  QPushButton* acBitBtn3 = nullptr;  // "Stop"
  QPushButton* acBitBtn1 = nullptr;  // "OK"
  THtmlView* sndView = nullptr;

  void HIGButton1Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void acBitBtn2Click();
  void acBitBtn3Click();

 private:
  void CreateComponents();
  void FormCreate();
};

}  // namespace nimbalo
