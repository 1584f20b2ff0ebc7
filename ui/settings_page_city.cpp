// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_page_city.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "base/paths.h"
#include "base/prompt.h"
#include "ui/error_handler.h"
#include "ui/qt_text.h"
#include "ui/settings_widgets.h"

namespace nimbalo {

namespace {
// `shown` remembers the fill count last put on screen. The list is rebuilt only when the model's
// count differs, so repeated ShowCity calls keep the list's scroll place. Signals are blocked so
// that clear and addItems do not reach the model as row changes.
void ShowList(QListWidget* box, const std::vector<std::string>& items, unsigned fills,
              unsigned& shown) {
  const QSignalBlocker block(box);
  if (fills != shown) {
    shown = fills;
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items)
      texts.append(FromCp1252(item));
    box->clear();
    box->addItems(texts);
  }
}

// A negative index leaves the list with no current row and no selection. Signals stay blocked, as
// in ShowList.
void ShowSelection(QListWidget* box, int index) {
  const QSignalBlocker block(box);
  if (index < 0) {
    box->setCurrentRow(-1);
    box->clearSelection();
    return;
  }
  // A selection made by the program (not the user's click) is brought to the middle.
  if (box->currentRow() != index) {
    box->setCurrentRow(index);
    box->doItemsLayout();  // a list just filled has no item places yet
    // A selection the list already shows is not scrolled again, so the list does not jump away
    // from the user's own click.
    box->scrollToItem(box->item(index), QAbstractItemView::PositionAtCenter);
  }
}

// The text is set only when it differs, so the text the user is typing, which textEdited has just
// put into the model, is not reset.
void ShowText(QLineEdit* edit, const std::string& text) {
  const QString shown = FromCp1252(text);
  if (edit->text() != shown) edit->setText(shown);
}
}  // namespace

// City is built in the initializer list from DataFolder and UiPrompt, before CreateComponents
// connects the widgets to it.
TCityPage::TCityPage(QWidget* parent) : QWidget(parent), City(DataFolder, UiPrompt()) {
  setObjectName("CityPage");
  CreateComponents();
}

void TCityPage::CreateComponents() {
  GroupBox = Named<QGroupBox>("GroupBox1", QStringLiteral("General Settings"));
  USCountryRadioBut = Named<QRadioButton>("USCountryRadioBut", QStringLiteral("US Cities"));
  USCountryRadioBut->setChecked(true);
  IntRadioBut = Named<QRadioButton>("IntRadioBut", QStringLiteral("International Locations"));

  FindLabel = Named<QLabel>("FindLabel", QStringLiteral("&Find:"));
  FindEdit = Named<QLineEdit>("FindEdit");
  FindEdit->setPlaceholderText(QStringLiteral("Place name or station identifier"));
  SetHint(FindEdit,
          "Type a place name, a part of it or a station identifier and press Enter; press it "
          "again for the next match.");
  FindEdit->installEventFilter(this);
  FindLabel->setBuddy(FindEdit);
  FindBtn = Named<QPushButton>("FindBtn", QStringLiteral("Find next"));
  // Without this, the button would become the default while it has the focus; with it, Enter keeps
  // reaching the dialog's own default button.
  FindBtn->setAutoDefault(false);
  FindStatus = Named<QLabel>("FindStatus");

  CityLabel = Named<QLabel>("CityLabel", QStringLiteral("State and City"));
  QFont bold = CityLabel->font();
  bold.setBold(true);
  CityLabel->setFont(bold);
  CityBox1 = Named<QListWidget>("CityBox1");
  CityBox2 = Named<QListWidget>("CityBox2");
  for (QListWidget* box : {CityBox1, CityBox2}) {
    box->setSelectionMode(QAbstractItemView::SingleSelection);
    box->setUniformItemSizes(true);
  }

  Label1 = Named<QLabel>("Label1", QStringLiteral("Display Name"));
  SetHint(Label1, "Allows you to Edit the Forecast City text that will Display");
  CityState = Named<QLineEdit>("CityState");
  SetHint(CityState,
          "This is a friendly name that will be used for your location in your signature.  It's "
          "recommended you change this to your (City, State) or whatever you want to display.");
  Label1->setBuddy(CityState);
  Statlabel = Named<QLabel>("Statlabel", QStringLiteral("Station:"));
  SetHint(Statlabel, "National Weather Service  Meteorological Station Location");
  StationID = Named<QLineEdit>("StationID");
  SetHint(StationID,
          "This is the National Weather Service Station identifier.  This value is "
          "automatically inserted for you but you can override this value if your station ID "
          "is not present and Nimbalo will use the new Station ID.");
  Statlabel->setBuddy(StationID);

  auto* radios = new QHBoxLayout;
  radios->addWidget(USCountryRadioBut);
  radios->addSpacing(16);
  radios->addWidget(IntRadioBut);
  radios->addStretch(1);

  auto* find = new QHBoxLayout;
  find->addWidget(FindLabel);
  find->addWidget(FindEdit, 1);
  find->addWidget(FindBtn);

  auto* lists = new QGridLayout;
  lists->addWidget(CityLabel, 0, 0);
  lists->addWidget(FindStatus, 0, 1, Qt::AlignRight);
  lists->addWidget(CityBox1, 1, 0);
  lists->addWidget(CityBox2, 1, 1);
  lists->setColumnStretch(0, 2);
  lists->setColumnStretch(1, 3);

  auto* edits = new QHBoxLayout;
  edits->addWidget(Label1);
  edits->addWidget(CityState, 1);
  edits->addSpacing(12);
  edits->addWidget(Statlabel);
  edits->addWidget(StationID);
  // Seven widths of "W" make room for a station identifier without stretching.
  StationID->setFixedWidth(StationID->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 7);

  auto* group = new QVBoxLayout(GroupBox);
  group->addLayout(radios);
  group->addLayout(find);
  group->addLayout(lists, 1);
  group->addLayout(edits);

  auto* page = new QVBoxLayout(this);
  page->addWidget(GroupBox);

  // Both buttons emit toggled on a switch, but only the one turning on acts, so each switch runs
  // one handler.
  connect(USCountryRadioBut, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Guarded([this] { USCountryRadioButClick(); });
  });
  connect(IntRadioBut, &QRadioButton::toggled, this, [this](bool on) {
    if (on) Guarded([this] { IntRadioButClick(); });
  });
  // The model takes the new row before the click handler runs. ShowList and ShowSelection block
  // signals, so only the user's changes arrive here.
  connect(CityBox1, &QListWidget::currentRowChanged, this, [this](int row) {
    City.SelectRegion(row);
    Guarded([this] { CityBox1Click(); });
  });
  connect(CityBox2, &QListWidget::currentRowChanged, this, [this](int row) {
    City.SelectStation(row);
    Guarded([this] { CityBox2Click(); });
  });
  // textEdited fires only for the user's edits, so ShowText's own setText does not loop back into
  // the model.
  connect(CityState, &QLineEdit::textEdited, this,
          [this](const QString& text) { City.CityState = ToCp1252(text); });
  connect(StationID, &QLineEdit::textEdited, this,
          [this](const QString& text) { City.StationID = ToCp1252(text); });
  connect(FindBtn, &QPushButton::clicked, this, [this] { Guarded([this] { FindNextClick(); }); });
  // Editing the search text clears the last search result.
  connect(FindEdit, &QLineEdit::textEdited, FindStatus, &QLabel::clear);
}

// Returning true consumes the key, so the dialog never sees it.
bool TCityPage::eventFilter(QObject* watched, QEvent* event) {
  // Enter in the find field finds; it must not reach the dialog's OK button.
  if (watched == FindEdit && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Guarded([this] { FindNextClick(); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Pushes the whole City model into the widgets after each action. The radio buttons' signals are
// blocked only inside this block, so setting them does not run CheckRadio again.
void TCityPage::ShowCity() {
  {
    const QSignalBlocker blockUs(USCountryRadioBut);
    const QSignalBlocker blockInt(IntRadioBut);
    (City.IntRadioBut ? IntRadioBut : USCountryRadioBut)->setChecked(true);
  }
  CityLabel->setText(FromCp1252(City.CityLabel));
  CityBox1->setAccessibleName(City.IntRadioBut ? QStringLiteral("Country")
                                               : QStringLiteral("State"));
  CityBox2->setAccessibleName(QStringLiteral("City"));
  // The lists are filled before their selections are set, so the row to select already exists.
  ShowList(CityBox1, City.CityBox1, City.CityBox1Fills, shown_regions_);
  ShowList(CityBox2, City.CityBox2, City.CityBox2Fills, shown_stations_);
  ShowSelection(CityBox1, City.CityBox1Index);
  ShowSelection(CityBox2, City.CityBox2Index);
  ShowText(CityState, City.CityState);
  ShowText(StationID, City.StationID);
}

// Each of the actions below changes the City model first and then redraws the page from it with
// ShowCity.
void TCityPage::LoadRegions() {
  City.LoadRegions();
  ShowCity();
}

void TCityPage::LoadControls() {
  City.LoadControls();
  ShowCity();
}

void TCityPage::USCountryRadioButClick() {
  City.CheckRadio(false);
  ShowCity();
}

void TCityPage::IntRadioButClick() {
  City.CheckRadio(true);
  ShowCity();
}

void TCityPage::CityBox1Click() {
  City.CityBox1Click();
  ShowCity();
}

void TCityPage::CityBox2Click() {
  City.CityBox2Click();
  ShowCity();
}

// Surrounding spaces are dropped. An empty search clears the status and searches nothing.
void TCityPage::FindNextClick() {
  const QString text = FindEdit->text().trimmed();
  if (text.isEmpty()) {
    FindStatus->clear();
    return;
  }
  switch (City.FindNext(ToCp1252(text))) {
    case CitySelection::FindResult::Found:
      FindStatus->clear();
      break;
    case CitySelection::FindResult::NotFound:
      // The status quotes the trimmed search text.
      FindStatus->setText(QStringLiteral("No place or station matches \u201C%1\u201D.").arg(text));
      break;
    case CitySelection::FindResult::FilesMissing:
      FindStatus->setText(FromCp1252(CatalogueMissingMessage()));
      break;
  }
  // Redrawing puts a found place's selection on screen, scrolled to the middle.
  ShowCity();
}

}  // namespace nimbalo
