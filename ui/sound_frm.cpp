// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sound_frm.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "base/prompt.h"
#include "designer/sig_model.h"
#include "designer/view_document.h"
#include "platform/folders.h"
#include "ui/error_handler.h"
#include "ui/html_view.h"
#include "ui/qt_text.h"
#include "ui/settings_widgets.h"
#include "ui/window_border.h"

namespace nimbalo {

namespace {
// Used both as the dialog's title and as the file chooser's title.
constexpr const char* kSoundTitle = "Background Sound";
// Two filter groups separated by ";;", as Qt file dialogs expect: audio files and Midi files.
constexpr const char* kSoundFilter =
    "Audio files (*.wav *.snd *.au *.aif *.aifc *.aiff *.wma *.mp3);;"
    "Midi Files (*.mid *.midi *.rmi)";

// With autoDefault off, a focused button does not take over Enter; Enter stays with OK, which is
// made the default button.
QPushButton* Button(const char* name, const QString& caption) {
  auto* button = Named<QPushButton>(name, caption);
  button->setAutoDefault(false);
  return button;
}

// The program's main window while it is shown.
QWidget* MainWindow() {
  // The first visible top-level QMainWindow, or nullptr when none is shown.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && qobject_cast<QMainWindow*>(w) != nullptr) return w;
  }
  return nullptr;
}
}  // namespace

// CreateComponents must run first: FormCreate writes into SoundEdit, UpDown1 and RadioButton2.
TSoundFrm::TSoundFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("SoundFrm");
  setWindowTitle(QLatin1String(kSoundTitle));
  UseDialogBorder(*this);
  CreateComponents();
  FormCreate();
}

void TSoundFrm::CreateComponents() {
  Image1 = Named<QLabel>("Image1");
  Image1->setPixmap(style()->standardIcon(QStyle::SP_MediaVolume).pixmap(32, 32));
  Label1 = Named<QLabel>("Label1", QStringLiteral("Please choose the sound you would like to "
                                                  "insert\r\ninto your message."));
  FileLabel = Named<QLabel>("FileLabel", QStringLiteral("File:"));
  SoundEdit = Named<QLineEdit>("SoundEdit");
  FileLabel->setBuddy(SoundEdit);
  HIGButton1 = Button("HIGButton1", QStringLiteral("Browse"));
  GroupBox1 = Named<QGroupBox>("GroupBox1", QStringLiteral(" Repeat Settings "));
  RadioButton1 = Named<QRadioButton>("RadioButton1", QStringLiteral("Play the sound"));
  RadioButton1->setChecked(true);
  IntervalEdit = Named<QSpinBox>("IntervalEdit");
  // The range is 0 to 999, so QSpinBox clamps a larger stored count to 999.
  IntervalEdit->setRange(0, 999);
  IntervalEdit->setValue(0);
  SetHint(IntervalEdit, "This is how often the sound will repeat");
  // UpDown1 and IntervalEdit are the same widget, so both names read one value.
  UpDown1 = IntervalEdit;
  TimesLabel = Named<QLabel>("TimesLabel", QStringLiteral("times."));
  RadioButton2 = Named<QRadioButton>("RadioButton2", QStringLiteral("Continuously"));
  Panel1 = Named<QFrame>("Panel1");
  Panel1->setFrameShape(QFrame::StyledPanel);
  acBitBtn2 = Button("acBitBtn2", QStringLiteral("Play"));
  acBitBtn3 = Button("acBitBtn3", QStringLiteral("Stop"));
  acBitBtn1 = Button("acBitBtn1", QStringLiteral("OK"));
  acBitBtn1->setDefault(true);
  sndView = Named<THtmlView>("sndView");
  // Kept at one pixel with no frame or scroll bars, so it takes no visible room. Play loads a
  // preview document into it, and Stop clears it.
  sndView->setFixedSize(1, 1);
  sndView->setFrameShape(QFrame::NoFrame);
  sndView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  sndView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  // Browse, Play and Stop run through Guarded; the radio buttons and OK are connected directly.
  connect(HIGButton1, &QPushButton::clicked, this,
          [this] { Guarded([this] { HIGButton1Click(); }); });
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { RadioButton1Click(); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { RadioButton2Click(); });
  connect(acBitBtn2, &QPushButton::clicked, this,
          [this] { Guarded([this] { acBitBtn2Click(); }); });
  connect(acBitBtn3, &QPushButton::clicked, this,
          [this] { Guarded([this] { acBitBtn3Click(); }); });
  // OK only accepts. The file and the count stay in SoundEdit and IntervalEdit and are not written
  // back here.
  connect(acBitBtn1, &QPushButton::clicked, this, &QDialog::accept);

  auto* intro = new QHBoxLayout;
  intro->addWidget(Image1, 0, Qt::AlignTop);
  intro->addWidget(Label1, 1);
  auto* file = new QHBoxLayout;
  file->addWidget(FileLabel);
  file->addWidget(SoundEdit, 1);
  file->addWidget(HIGButton1);

  auto* panel = new QHBoxLayout(Panel1);
  panel->addWidget(acBitBtn2);
  panel->addWidget(acBitBtn3);
  auto* repeat = new QGridLayout(GroupBox1);
  repeat->addWidget(RadioButton1, 0, 0);
  repeat->addWidget(IntervalEdit, 0, 1);
  repeat->addWidget(TimesLabel, 0, 2);
  repeat->addWidget(RadioButton2, 1, 0);
  // Panel1 spans both rows in column 4, and column 3 takes the stretch, so Play and Stop sit at
  // the right.
  repeat->addWidget(Panel1, 0, 4, 2, 1, Qt::AlignVCenter);
  repeat->setColumnStretch(3, 1);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(sndView);
  bottom->addStretch(1);
  bottom->addWidget(acBitBtn1);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(intro);
  layout->addLayout(file);
  layout->addWidget(GroupBox1);
  layout->addLayout(bottom);
  // At least 440 pixels wide; the height comes from the size hint.
  resize(sizeHint().expandedTo(QSize(440, 0)));

  // Centred on the main window, or on the screen when it is hidden in the tray.
  const QWidget* shown = MainWindow();
  // When neither a main window nor a screen is found, the rect is invalid and the dialog keeps its
  // default position.
  const QRect around = shown != nullptr      ? shown->frameGeometry()
                       : screen() != nullptr ? screen()->availableGeometry()
                                             : QRect();
  if (around.isValid()) CentreWindow(*this, around);
}

void TSoundFrm::FormCreate() {
  // A loop count of 0 or less leaves the spin box at 0. Only a SoundForever of exactly 1 checks
  // "Continuously"; any other value leaves "Play the sound" checked.
  SoundEdit->setText(FromPath(CurrentSig.SoundFile));
  if (CurrentSig.SoundLoops > 0) UpDown1->setValue(CurrentSig.SoundLoops);
  if (CurrentSig.SoundForever == 1) RadioButton2->setChecked(true);
}

// The chooser starts at the edit's current text. Cancelling returns nothing, and the edit is left
// unchanged.
void TSoundFrm::HIGButton1Click() {
  if (const auto chosen =
          UiPrompt().ChooseOpenFile(kSoundTitle, kSoundFilter, ToPath(SoundEdit->text())))
    SoundEdit->setText(FromPath(*chosen));
}

// The choice is written to CurrentSig at the click, however the dialog is closed afterwards.
void TSoundFrm::RadioButton1Click() {
  CurrentSig.SoundForever = 0;
}

void TSoundFrm::RadioButton2Click() {
  CurrentSig.SoundForever = 1;
}

// A path that does not exist does nothing. Otherwise, with "Play the sound" and a count of 3, the
// preview is SoundPreviewDocument(file, false, 3).
void TSoundFrm::acBitBtn2Click() {
  const std::string file = ToPath(SoundEdit->text());
  if (!FileExists(file)) return;
  sndView->SetHTML(SoundPreviewDocument(file, RadioButton2->isChecked(), UpDown1->value()));
}

// Clearing the view's document is all that Stop does here.
void TSoundFrm::acBitBtn3Click() {
  sndView->ClearHTML();
}

}  // namespace nimbalo
