// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_page_signature.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/program_info.h"
#include "base/prompt.h"
#include "config/settings_dialog.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "ui/error_handler.h"
#include "ui/qt_text.h"
#include "ui/settings_widgets.h"

namespace nimbalo {

namespace {
// The ordinal is placed into the hint: "second" gives "Enter the second line of personal text that
// prepends the Nimbalo."
QLineEdit* PersonEdit(const char* name, const char* ordinal) {
  auto* edit = Named<QLineEdit>(name);
  const std::string hint =
      std::string("Enter the ") + ordinal + " line of personal text that prepends the Nimbalo.";
  SetHint(edit, hint.c_str());
  return edit;
}

// A tool button in Qt's default icon-only style shows the icon and not its "..." text, so the hint
// is also set as the accessible name to give the button a spoken label.
QToolButton* BrowseButton(const char* name, QStyle::StandardPixmap icon, const char* hint) {
  auto* button = Named<QToolButton>(name);
  button->setIcon(button->style()->standardIcon(icon));
  button->setText(QStringLiteral("..."));
  SetHint(button, hint);
  button->setAccessibleName(QLatin1String(hint));
  return button;
}
}  // namespace

TSignaturePage::TSignaturePage(QWidget* parent) : QWidget(parent) {
  setObjectName("SignaturePage");
  CreateComponents();
}

void TSignaturePage::CreateComponents() {
  GroupBox = Named<QGroupBox>("GroupBox2", QStringLiteral("Signature Settings"));

  SigOnStartChk =
      Named<QCheckBox>("SigOnStartChk", QStringLiteral("Create a new signature on start-up."));
  SetHint(SigOnStartChk, "Select to create a new signature when program starts.");
  SigIntervalChkbox =
      Named<QCheckBox>("SigIntervalChkbox", QStringLiteral("Generate new signature every"));
  SetHint(SigIntervalChkbox, "Select to automatically generate new signatures");
  // UpDown1 and IntervalEdit name the same spin box. Its range is 1 to 999 minutes, so an interval
  // of zero cannot be entered.
  IntervalEdit = Named<QSpinBox>("IntervalEdit");
  UpDown1 = IntervalEdit;
  IntervalEdit->setRange(1, 999);
  SetHint(IntervalEdit, "This is how often a new signature will be created.");
  MinutesLabel = Named<QLabel>("MinutesLabel", QStringLiteral("minute(s)"));
  CreatedByChk = Named<QCheckBox>("CreatedByChk",
                                  QStringLiteral("\"Created by Nimbalo\" in signature enabled"));
  HtmlCheckbox = Named<QCheckBox>("HtmlCheckbox", QStringLiteral("Html Signatures"));
  SetHint(HtmlCheckbox,
          "This option checked will use the HTML signature, otherwise the TEXT style signature "
          "will be used.");
  // The filter lets eventFilter see the box's focus and mouse events before the box itself handles
  // them.
  HtmlCheckbox->installEventFilter(this);

  MeasureLabel = Named<QLabel>("MeasureLabel", QStringLiteral("Measurement:"));
  USRadio = Named<QRadioButton>("USRadio", QStringLiteral("US Measurements"));
  SetHint(USRadio, "Display US Measurements Only");
  MetricRadio = Named<QRadioButton>("MetricRadio", QStringLiteral("Metric Measurements"));
  SetHint(MetricRadio, "Display Metric Measurements Only");
  BothRadio = Named<QRadioButton>("BothRadio", QStringLiteral("US and Metric Measurements"));
  SetHint(BothRadio, "Display both US and Metric measurements");
  WindUnitLabel = Named<QLabel>("WindUnitLabel", QStringLiteral("Metric wind speeds in:"));
  WindUnitBox = Named<QComboBox>("WindUnitBox");
  // The order of the entries fixes their indexes: 0 is knots, 1 is km/h and 2 is m/s.
  WindUnitBox->addItems({QStringLiteral("knots"), QStringLiteral("km/h"), QStringLiteral("m/s")});
  SetHint(WindUnitBox, "The unit of the wind speeds with Metric Measurements");
  WindUnitLabel->setBuddy(WindUnitBox);

  LocationLabel = Named<QLabel>("LocationLabel", QStringLiteral("Location:"));
  SetHint(LocationLabel, "Choose signature output location.");
  SigFolderEdit = Named<QLineEdit>("SigFolderEdit");
  SetHint(SigFolderEdit,
          "This is the file path of the generated signatures.  The folder name should have an "
          "ending slash \"/\"");
  LocationLabel->setBuddy(SigFolderEdit);
  SigFolderButton = BrowseButton("SigFolderButton", QStyle::SP_DirOpenIcon, kFolderTitle);

  PersonalSigChk =
      Named<QCheckBox>("PersonalSigChk", QStringLiteral("Display personal text after Nimbalo."));
  SetHint(PersonalSigChk,
          "Enable this option to display the three personal text boxes under the Nimbalo");
  PersonalLabel = Named<QLabel>("PersonalLabel", QStringLiteral("Personal:"));
  SetHint(PersonalLabel, "Personal text to display under Nimbalo");
  auto* textLabel = Named<QLabel>("TextLabel", QStringLiteral("Text"));
  PersonSig1Edit = PersonEdit("PersonSig1Edit", "first");
  PersonSig2Edit = PersonEdit("PersonSig2Edit", "second");
  PersonSig3Edit = PersonEdit("PersonSig3Edit", "third");

  CookiesChk = Named<QCheckBox>("CookiesChk", QStringLiteral("Cookie File"));
  SetHint(CookiesChk,
          "If selected, a random cookie will be placed into your signature.  You can add random "
          "quotes, jokes, etc. to your cookie file to make your own custom cookies or just use "
          "the cookies included.");
  CookieFileEdit = Named<QLineEdit>("CookieFileEdit");
  SetHint(CookieFileEdit,
          "Select Cookie file location.  The cookie file must be in text format and contain one "
          "cookie per line.");
  CookieFileButton = BrowseButton("CookieFileButton", QStyle::SP_DialogOpenButton, kCookieTitle);
  EditCookieBtn = Named<QPushButton>("EditCookieBtn", QStringLiteral("Add/Edit"));
  EditCookieBtn->setAutoDefault(false);
  SetHint(EditCookieBtn,
          "Add or Edit the Cookie text file.  The cookie file must be in text format and contain "
          "one cookie per line. Turn Word wrap off in Notepad or your default text file editor!");
  HIGButton1 = Named<QPushButton>("HIGButton1", QStringLiteral("Make Sig Now"));
  HIGButton1->setAutoDefault(false);
  SetHint(HIGButton1,
          "Download weather and create your new signature, please save your settings changes "
          "first.");

  // Column 0 holds the labels, column 1 the numbers or the controls, and column 2 takes all the
  // spare width. Each row++ moves the next item one grid row down.
  auto* grid = new QGridLayout(GroupBox);
  grid->setColumnStretch(2, 1);
  int row = 0;
  grid->addWidget(SigOnStartChk, row++, 0, 1, 3);
  auto* interval = new QHBoxLayout;
  interval->addWidget(SigIntervalChkbox);
  interval->addWidget(IntervalEdit);
  interval->addWidget(MinutesLabel);
  interval->addStretch(1);
  grid->addLayout(interval, row++, 0, 1, 3);
  grid->addWidget(CreatedByChk, row++, 0, 1, 3);
  grid->addWidget(HtmlCheckbox, row++, 0, 1, 3);
  auto* measure = new QHBoxLayout;
  measure->addWidget(USRadio);
  measure->addWidget(MetricRadio);
  measure->addWidget(BothRadio);
  measure->addStretch(1);
  grid->addWidget(MeasureLabel, row, 0);
  grid->addLayout(measure, row++, 1, 1, 2);
  auto* wind = new QHBoxLayout;
  wind->addWidget(WindUnitLabel);
  wind->addWidget(WindUnitBox);
  wind->addStretch(1);
  grid->addLayout(wind, row++, 1, 1, 2);
  auto* folder = new QHBoxLayout;
  folder->addWidget(SigFolderEdit, 1);
  folder->addWidget(SigFolderButton);
  grid->addWidget(LocationLabel, row, 0);
  grid->addLayout(folder, row++, 1, 1, 2);
  grid->addWidget(PersonalSigChk, row++, 0, 1, 3);
  // The first personal line is labelled "Personal:", the second "Text", and the third has no label
  // in column 0. All three get their number in column 1 and their edit in column 2.
  const std::pair<QLabel*, QLineEdit*> persons[] = {
      {PersonalLabel, PersonSig1Edit}, {textLabel, PersonSig2Edit}, {nullptr, PersonSig3Edit}};
  const char* numbers[] = {"1.)", "2.)", "3.)"};
  for (int i = 0; i < 3; ++i) {
    if (persons[i].first != nullptr) grid->addWidget(persons[i].first, row, 0);
    auto* number = new QLabel(QLatin1String(numbers[i]));
    number->setBuddy(persons[i].second);
    grid->addWidget(number, row, 1);
    grid->addWidget(persons[i].second, row++, 2);
  }
  auto* cookie = new QHBoxLayout;
  cookie->addWidget(CookieFileEdit, 1);
  cookie->addWidget(CookieFileButton);
  cookie->addWidget(EditCookieBtn);
  grid->addWidget(CookiesChk, row, 0);
  grid->addLayout(cookie, row++, 1, 1, 2);
  // This adds an empty row at least 4 pixels high, which separates "Make Sig Now" from the cookie
  // row.
  grid->setRowMinimumHeight(row++, 4);
  grid->addWidget(HIGButton1, row++, 0, 1, 3, Qt::AlignRight);

  auto* page = new QVBoxLayout(this);
  page->addWidget(GroupBox);
  page->addStretch(1);

  // The unit matters to the metric mode alone.
  connect(MetricRadio, &QRadioButton::toggled, this, [this](bool metric) {
    WindUnitLabel->setEnabled(metric);
    WindUnitBox->setEnabled(metric);
  });
  // toggled fires only when the state changes, so the unit controls start disabled. They are
  // enabled only when MetricRadio later becomes checked, for instance when the settings are
  // loaded.
  WindUnitLabel->setEnabled(false);
  WindUnitBox->setEnabled(false);
  connect(SigFolderButton, &QToolButton::clicked, this,
          [this] { Guarded([this] { SigFolderEditButtonClick(); }); });
  connect(CookieFileButton, &QToolButton::clicked, this,
          [this] { Guarded([this] { CookieFileEditButtonClick(); }); });
  connect(EditCookieBtn, &QPushButton::clicked, this,
          [this] { Guarded([this] { EditCookieBtnClick(); }); });
  connect(HIGButton1, &QPushButton::clicked, this,
          [this] { Guarded([this] { HIGButton1Click(); }); });
}

// Every event is passed on to the base filter, which lets it through; the box still receives and
// handles the click itself.
bool TSignaturePage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == HtmlCheckbox) {
    if (event->type() == QEvent::FocusIn) {
      switch (static_cast<QFocusEvent*>(event)->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
          // After the focus has settled, not inside its delivery.
          QTimer::singleShot(0, this, [this] { Guarded([this] { HtmlCheckboxEnter(); }); });
          break;
        case Qt::MouseFocusReason:
          // Asked once the click is over, so that the answer, not the click, sets the box.
          warn_after_click_ = true;
          break;
        default:
          // The dialog coming back to the front (after the warning, too) is no new entry.
          break;
      }
    } else if (event->type() == QEvent::MouseButtonRelease && warn_after_click_) {
      // The flag is cleared first, so that each mouse entry brings one warning only. A release on
      // a box that already had focus asks nothing.
      warn_after_click_ = false;
      QTimer::singleShot(0, this, [this] { Guarded([this] { HtmlCheckboxEnter(); }); });
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Only a Yes turns the box off. With No, which is the default, or a closed prompt, the box ends up
// checked, whatever the click or key had done to it.
void TSignaturePage::HtmlCheckboxEnter() {
  const PromptResult answer = UiPrompt().MessageBox(kHtmlOffWarning, "Warning", PromptIcon::Warning,
                                                    PromptButtons::YesNoDefaultNo);
  HtmlCheckbox->setChecked(answer != PromptResult::Yes);
}

void TSignaturePage::SigFolderEditButtonClick() {
  const std::string current = ToPath(SigFolderEdit->text());
  // The folder dialog starts at the field's folder when that folder exists, and at "/" otherwise.
  const auto chosen = UiPrompt().ChooseFolder(kFolderTitle, FolderExists(current) ? current : "/");
  if (!chosen) {
    // When the dialog is cancelled, a notice is shown and the field keeps its old text.
    UiPrompt().MessageBox(kFolderAborted, ApplicationTitle, PromptIcon::None, PromptButtons::Ok);
    return;
  }
  // A slash is appended, matching the field's hint: choosing "/home/u/sigs" gives "/home/u/sigs/".
  SigFolderEdit->setText(FromPath(*chosen + "/"));
}

void TSignaturePage::CookieFileEditButtonClick() {
  // The field's current path is the starting point. When the dialog is cancelled, the field is
  // left as it was.
  if (const auto chosen =
          UiPrompt().ChooseOpenFile(kCookieTitle, kCookieFilter, ToPath(CookieFileEdit->text()))) {
    CookieFileEdit->setText(FromPath(*chosen));
  }
}

void TSignaturePage::EditCookieBtnClick() {
  // The cookie file is handed to the desktop's default handler for its type; nothing here checks
  // the path first.
  OpenWithDesktop(ToPath(CookieFileEdit->text()));
}

void TSignaturePage::HIGButton1Click() {
  // No values are taken from this page's controls. The button's hint asks the user to save changes
  // before using it.
  OnMakeSigNow();
}

}  // namespace nimbalo
