// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's components and menus.
#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>

#include "base/program_info.h"
#include "ui/error_handler.h"
#include "ui/fitted_label.h"
#include "ui/image_button.h"
#include "ui/main_frm.h"
#include "ui/pictures.h"
#include "ui/settings_widgets.h"
#include "ui/tray_icon.h"
#include "ui/window_border.h"

namespace nimbalo {

namespace {
// Colours of the window, given as 0x00BBGGRR values.
QColor FromBgr(quint32 bgr) {
  // Takes the low byte as red, the next as green and the third as blue, and ignores the top byte;
  // for example 11683841 is 0xB24801, which gives red 0x01, green 0x48 and blue 0xB2, the #0148b2
  // noted below.
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}
const QColor kWindowColor = FromBgr(11683841);  // #0148b2
const QColor kMemoColor = FromBgr(3413249);     // #011534
const QColor kStatusColor = FromBgr(9583105);   // #013a92

// Makes a label inside `parent` at the fixed pixel rectangle `place`, with its text at the right
// edge and centred from top to bottom. SetDesignedFontSize runs only after the font has been set
// on the label, so it gets the chosen point size and weight.
QLabel* Label(QWidget* parent, const char* name, const QRect& place, const QColor& color,
              qreal pointSize, bool bold) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setGeometry(place);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont font = label->font();
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  label->setFont(font);
  SetDesignedFontSize(*label);
  QPalette palette = label->palette();
  // A label draws its text in the WindowText colour of its palette, so the colour is set on that
  // role.
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

TImageButton* Button(QWidget* parent, const char* name, const char* picture, int top,
                     const QString& hint) {
  auto* button = new TImageButton(QLatin1String(name), QStringLiteral("btn_%1.svg").arg(picture),
                                  QStringLiteral("btn_%1_hover.svg").arg(picture), parent);
  button->move(12, top);
  SetHint(button, hint);
  // A picture has no text for a screen reader to read.
  button->setAccessibleName(hint);
  return button;
}
}  // namespace

// Builds a fixed pixel layout. The side panel and its four buttons are on the left, the main
// picture with three labels over it is on the right, and the signature text sits below both. The
// status bar comes last, and the window's fixed size is taken from all of them.
void TMainFrm::CreateComponents() {
  auto* client = new QWidget(this);
  client->setObjectName("ClientArea");
  // Without autofill the client area would not paint its palette's Window colour, and the window
  // colour would not show.
  client->setAutoFillBackground(true);
  QPalette palette = client->palette();
  palette.setColor(QPalette::Window, kWindowColor);
  client->setPalette(palette);
  setCentralWidget(client);

  // The side panel is 136 by 320 at (4, 4), and the buttons below are placed on top of it.
  Image2 = new QLabel(client);
  Image2->setObjectName("Image2");
  Image2->setGeometry(4, 4, 136, 320);
  // The pictures are drawn when the window is first shown, which a start into the
  // notification area may never do.
  SetPictureWhenShown(*Image2, [](const QLabel&) {
    return Picture(QStringLiteral("side_panel.svg"), QSize(136, 320));
  });

  // The buttons are 50 pixels apart, at tops 114, 164, 214 and 264.
  IBtn1 = Button(client, "IBtn1", "settings", 114,
                 QStringLiteral("Settings: weather station, signatures and mail program"));
  MainCreateSigBtn = Button(client, "MainCreateSigBtn", "create", 164,
                            QStringLiteral("Download the weather and create your signatures now"));
  IBtn3 = Button(client, "IBtn3", "help", 214, QStringLiteral("Open the Nimbalo manual"));
  CopyBtn = Button(client, "CopyBtn", "copy", 264,
                   QStringLiteral("Copy the plain-text signature to the clipboard"));
  connect(IBtn1, &QAbstractButton::clicked, this, [this] { Guarded([this] { ShowSettings(); }); });
  connect(MainCreateSigBtn, &QAbstractButton::clicked, this,
          [this] { Guarded([this] { MainCreateSigBtnClick(); }); });
  connect(IBtn3, &QAbstractButton::clicked, this, [this] { Guarded([this] { IBtn3Click(); }); });
  connect(CopyBtn, &QAbstractButton::clicked, this,
          [this] { Guarded([this] { CopyBtnClick(); }); });

  MainScreenImage = new QLabel(client);
  MainScreenImage->setObjectName("MainScreenImage");
  // x 144 is the side panel's 4 + 136 plus a 4 pixel gap. The picture ends at 528, which leaves 4
  // pixels up to the 532 pixel width.
  MainScreenImage->setGeometry(144, 4, 384, 320);
  SetPictureWhenShown(*MainScreenImage, [](const QLabel&) {
    return Picture(QStringLiteral("main_screen.svg"), QSize(384, 320));
  });
  MainScreenImage->setCursor(Qt::PointingHandCursor);
  SetHint(MainScreenImage, QStringLiteral("About Nimbalo"));
  // A QLabel has no clicked signal, so the frame watches this picture's events through its own
  // event filter. The pointing cursor and the hint show that it can be clicked.
  MainScreenImage->installEventFilter(this);

  // These labels are children of the picture, so their rectangles are relative to it. All three
  // end at x 374 (164 + 210, 44 + 330), so their right-aligned texts line up 10 pixels inside the
  // picture's 384 pixel width.
  ProgLabel = Label(MainScreenImage, "ProgLabel", QRect(164, 8, 210, 18), Qt::white, 9, true);
  LocationLBL = Label(MainScreenImage, "LocationLBL", QRect(44, 28, 330, 22), Qt::cyan, 11, false);
  TempLBL = Label(MainScreenImage, "TempLBL", QRect(164, 50, 210, 40), Qt::cyan, 24, true);
  ProgLabel->setText(QLatin1String(ProgramTitle));

  WindowMemo = new QPlainTextEdit(client);
  WindowMemo->setObjectName("WindowMemo");
  // y 328 is the pictures' 4 + 320 plus a 4 pixel gap. The memo spans the same 4 to 528 width, and
  // its 64 pixels end at 392, leaving 4 pixels to the 396 used for the window's height.
  WindowMemo->setGeometry(4, 328, 524, 64);
  WindowMemo->setReadOnly(true);
  WindowMemo->setAccessibleName(QStringLiteral("Plain-text signature"));
  WindowMemo->setFrameShape(QFrame::NoFrame);
  // Long signature lines scroll sideways instead of wrapping, and the style sheet below keeps
  // those scroll bars 8 pixels thin.
  WindowMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  QFont memoFont = WindowMemo->font();
  memoFont.setPointSizeF(8.5);
  WindowMemo->setFont(memoFont);
  // QString::arg replaces every %1, so both the memo and its scroll bars get kMemoColor.
  WindowMemo->setStyleSheet(
      QStringLiteral("QPlainTextEdit#WindowMemo { background: %1; color: white;"
                     " selection-background-color: #2f86f0; padding: 1px 4px; }"
                     " QScrollBar { background: %1; border: none; }"
                     " QScrollBar:horizontal { height: 8px; } QScrollBar:vertical { width: 8px; }"
                     " QScrollBar::handle { background: #2f5fa8; border-radius: 3px; }"
                     " QScrollBar::handle:horizontal { min-width: 24px; }"
                     " QScrollBar::handle:vertical { min-height: 16px; }"
                     " QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                     " QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
          .arg(kMemoColor.name()));

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName("StatusBar1");
  // The window has a fixed size, so a grip would only offer a resize that cannot happen.
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->setStyleSheet(
      QStringLiteral("QStatusBar#StatusBar1 { background: %1; } QStatusBar::item { border: none; }"
                     " QStatusBar#StatusBar1 QLabel { color: white; padding: 0 4px; }"
                     " QLabel#ClockPanel { border-right: 1px solid #3d6fc0; }")
          .arg(kStatusColor.name()));
  ClockPanel = new QLabel(StatusBar1);
  ClockPanel->setObjectName("ClockPanel");
  // The clock keeps 100 pixels, and the status text takes the rest through the stretch of 1 below.
  ClockPanel->setFixedWidth(100);
  StatusPanel = new QLabel(StatusBar1);
  StatusPanel->setObjectName("StatusPanel");
  StatusBar1->addWidget(ClockPanel);
  StatusBar1->addWidget(StatusPanel, 1);
  setStatusBar(StatusBar1);

  // 532 and 396 are the outer edges of the panels above. The status bar's height comes from its
  // size hint, which is why the status bar must be built and styled before this line.
  setFixedSize(532, 396 + StatusBar1->sizeHint().height());
  // Centred on the desktop; window managers that place new windows themselves may move it.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    // The window is centred only after its fixed size is set, so its final size is used. Without a
    // primary screen the window keeps its default position.
    CentreWindow(*this, screen->availableGeometry());
  }
}

// Builds the tray icon's popup menu. Every entry gets an object name, and its triggered signal
// runs a handler through Guarded. Each handler is given the frame, so its lambda captures nothing.
void TMainFrm::CreateTrayMenu() {
  TrayPopupMenu = new QMenu(this);
  TrayPopupMenu->setObjectName("TrayPopupMenu");
  const auto item = [this](const char* name, const char* caption, auto handler) {
    QAction* action = TrayPopupMenu->addAction(QLatin1String(caption));
    action->setObjectName(name);
    connect(action, &QAction::triggered, this,
            [this, handler] { Guarded([&] { handler(this); }); });
    return action;
  };
  const auto separator = [this](const char* name) {
    TrayPopupMenu->addSeparator()->setObjectName(name);
  };

  // The submenu is filled elsewhere. Both the submenu and the action that opens it carry the same
  // object name.
  SelectActiveSignature1 = TrayPopupMenu->addMenu(QStringLiteral("Change Mail Client Default Sig"));
  SelectActiveSignature1->setObjectName("SelectActiveSignature1");
  SelectActiveSignature1->menuAction()->setObjectName("SelectActiveSignature1");
  // A request made while a download runs is served by that download: no second one starts.
  item("UpdateWeatherNow1", "Update weather now", [](TMainFrm* f) { f->MakeSigNow(); });
  item("About1", "Create Signature", [](TMainFrm* f) { f->MainCreateSigBtnClick(); });
  item("CopySigtoClipboard1", "Copy Sig to Clipboard", [](TMainFrm* f) { f->CopyBtnClick(); });
  separator("N1");
  item("ShowWindow1", "Show Window", [](TMainFrm* f) { f->acTrayIcon1->RestoreMainWindow(); });
  item("MinimizeWindow1", "Minimize Window", [](TMainFrm* f) { f->acTrayIcon1->HideMainWindow(); });
  separator("N2");
  item("About2", "About", [](TMainFrm* f) { f->MainScreenImageClick(); });
  item("Settings1", "Settings", [](TMainFrm* f) { f->ShowSettings(); });
  // Only this action is kept in a member; the returned actions of the other entries are dropped.
  Checkforprogramupdates1 = item("Checkforprogramupdates1", "Check for program updates",
                                 [](TMainFrm* f) { f->Checkforprogramupdates1Click(); });
  separator("N3");
  item("Exit1", "Exit", [](TMainFrm* f) { f->Exit1Click(); });
}

void TMainFrm::CreateHelpMenu() {
  // Linux windows have no system menu to extend: Readme, History and About sit in the
  // window's context menu instead, with "Exit", so the program can be ended from its window
  // also where there is no notification area.
  QWidget* client = centralWidget();
  // A right-click on the client area shows its actions in the order they are added below.
  client->setContextMenuPolicy(Qt::ActionsContextMenu);
  const auto item = [this, client](const char* name, const char* caption, auto handler) {
    // Each action is parented to the client area, so it is deleted with it.
    auto* action = new QAction(QLatin1String(caption), client);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this,
            [this, handler] { Guarded([&] { handler(this); }); });
    client->addAction(action);
  };
  const auto separator = [client] {
    auto* action = new QAction(client);
    action->setSeparator(true);
    client->addAction(action);
  };
  item("UpdateWeatherNowItem", "Update weather now", [](TMainFrm* f) { f->MakeSigNow(); });
  separator();
  item("ReadmeItem", "Readme", [](TMainFrm* f) { f->OpenReadme(); });
  item("HistoryItem", "History", [](TMainFrm* f) { f->OpenHistory(); });
  separator();
  item("AboutItem", "About", [](TMainFrm* f) { f->MainScreenImageClick(); });
  separator();
  item("ExitItem", "Exit", [](TMainFrm* f) { f->Exit1Click(); });
  AddContextMenuKey(this);
}

}  // namespace nimbalo
