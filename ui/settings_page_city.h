// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's " City Selection " page: the station catalogue's two lists, the
// display name and the station identifier, and a find field above the lists. The page's
// state and rules live in CitySelection; the widgets only show it and pass clicks in.
#pragma once

#include <QWidget>

#include "weather/city_selection.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace nimbalo {

class TCityPage : public QWidget {
  Q_OBJECT

 public:
  // The catalogue is read from DataFolder; messages go to the program's prompt.
  explicit TCityPage(QWidget* parent = nullptr);

  CitySelection City;

  QGroupBox* GroupBox = nullptr;  // "General Settings"
  QRadioButton* USCountryRadioBut = nullptr;
  QRadioButton* IntRadioBut = nullptr;
  QLabel* FindLabel = nullptr;
  QLineEdit* FindEdit = nullptr;
  QPushButton* FindBtn = nullptr;
  QLabel* FindStatus = nullptr;
  QLabel* CityLabel = nullptr;
  QListWidget* CityBox1 = nullptr;
  QListWidget* CityBox2 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* CityState = nullptr;
  QLabel* Statlabel = nullptr;
  QLineEdit* StationID = nullptr;

  // The operations and handlers of CitySelection, shown in the widgets afterwards.
  void LoadRegions();
  void LoadControls();
  void USCountryRadioButClick();
  void IntRadioButClick();
  void CityBox1Click();
  void CityBox2Click();
  // "Find next", or Enter in the find field.
  void FindNextClick();

  // Puts the state of CitySelection into the widgets.
  void ShowCity();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateComponents();

  unsigned shown_regions_ = 0;
  unsigned shown_stations_ = 0;
};

}  // namespace nimbalo
