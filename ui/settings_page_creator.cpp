// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_page_creator.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "base/paths.h"
#include "base/prompt.h"
#include "config/options.h"
#include "designer/color_hex.h"
#include "designer/elements.h"
#include "designer/signature_entries.h"
#include "designer/template_reader.h"
#include "designer/template_writer.h"
#include "platform/folders.h"
#include "ui/error_handler.h"
#include "ui/html_view.h"
#include "ui/order_frm.h"
#include "ui/qt_text.h"
#include "ui/settings_frm.h"
#include "ui/settings_widgets.h"
#include "ui/sound_frm.h"

namespace nimbalo {

namespace {

// Placeholder text for the signature combo's edit field, and also its accessible name; ResetSigBox
// puts it back.
constexpr const char* kSelectSignature = "Select Signature to View/Edit";
constexpr const char* kCreatingCaption = "Creating New Signature";
constexpr const char* kCreatingPrompt = "Enter the Name for your new Signature";
constexpr const char* kExampleName = "Example: My New Signature";
constexpr const char* kInvalidName = "Invalid Name\n\rPlease try again ..";
constexpr const char* kNameExistsOnCreate =
    "Invalid signature name, already exists \n\rPlease try again ..";
constexpr const char* kNameEmpty =
    "Your new \"Signature Name\" is empty!\n\r\n\rPlease give the new signature a name and "
    "\n\rtry again..";
constexpr const char* kNameExistsOnSave = "Invalid Name, already exists \n\rPlease try again ..";
constexpr const char* kUnsavedQuestion =
    "Your signature design is not saved. Close the settings and lose it?";
constexpr const char* kPictureTitle = "Open Picture";
constexpr const char* kPictureFilter = "Pictures (*.gif *.jpg *.jpeg *.png *.bmp *.ico)";

// Caption is the menu text, and Tag is the action's data, which HandleSigMenuClick matches. Family
// is the value stored in the signature's FontFamily and compared when the marks are set.
struct MenuFont {
  const char* Caption;
  int Tag;
  const char* Family;
};
// In the menu's order; "Tahoma" is no radio item.
constexpr std::array<MenuFont, 9> kFonts = {{{"Arial", 11, "Arial"},
                                             {"Courier", 12, "Courier"},
                                             {"Comic Sans", 13, "Comic Sans MS"},
                                             {"Georgia", 14, "Georgia"},
                                             {"Impact", 15, "Impact"},
                                             {"Tahoma", 19, "Tahoma"},
                                             {"Times New Roman", 16, "Times New Roman"},
                                             {"Trebuchet", 17, "Trebuchet"},
                                             {"Verdana", 18, "Verdana"}}};

// Points is kept as text because it is stored in, and compared with, the signature's FontSize
// strings as they stand.
struct MenuSize {
  const char* Caption;
  int Tag;
  const char* Points;
};
// Size tags 21–25 and font tags 11–19 lie outside the popup's fixed tags 1–5 and 255. This lets
// HandleSigMenuClick's default branch tell them apart by tag alone.
constexpr std::array<MenuSize, 5> kSizes = {{{"Small", 21, "8"},
                                             {"Normal", 22, "10"},
                                             {"Large", 23, "12"},
                                             {"X-Large", 24, "14"},
                                             {"XX-Large", 25, "18"}}};

// The "tag" property is the element's style index, 1–6, which ElementBox looks up and which
// indexes the signature's style arrays. Each box starts checked and greyed until a design is
// edited or created.
QCheckBox* Element(const char* name, const QString& caption, int tag) {
  auto* box = Named<QCheckBox>(name, caption);
  box->setProperty("tag", tag);
  box->setChecked(true);
  box->setEnabled(false);
  return box;
}

// With autoDefault off, a focused button does not become the dialog's default, so Enter does not
// press it.
QPushButton* Button(const char* name, const char* caption, bool enabled) {
  auto* button = Named<QPushButton>(name, QLatin1String(caption));
  button->setAutoDefault(false);
  button->setEnabled(enabled);
  return button;
}

// The tag is stored as the action's data, and MenuItem and the byTag connections read it back.
QAction* Item(QMenu* menu, const char* caption, int tag) {
  QAction* action = menu->addAction(QLatin1String(caption));
  action->setData(tag);
  return action;
}

// Packs the colour as 0xRRGGBB. For example, red 0x12, green 0x34 and blue 0x56 give 0x123456. The
// colour dialog holds its value in this form.
std::uint32_t ToValue(RgbColor c) {
  return (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
}

// Reverses ToValue: each cast keeps the low eight bits of the shifted value, so 0x123456 gives
// back 0x12, 0x34 and 0x56.
RgbColor FromValue(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v)};
}

}  // namespace

// The order matters: ConnectHandlers connects the menu actions and Off1/Custom1, which exist only
// after CreateMenus has run.
TCreatorPage::TCreatorPage(QWidget* parent) : QWidget(parent) {
  setObjectName("CreatorPage");
  CreateComponents();
  CreateMenus();
  ConnectHandlers();
}

void TCreatorPage::CreateComponents() {
  SigBox = Named<QComboBox>("SigBox");
  SigBox->setEditable(true);
  // Typing looks an entry up; it never adds one.
  SigBox->setInsertPolicy(QComboBox::NoInsert);
  SigBox->setEditText(QLatin1String(kSelectSignature));
  // The filter lets eventFilter see double-clicks on the combo's text field.
  SigBox->lineEdit()->installEventFilter(this);
  SigBox->setAccessibleName(QLatin1String(kSelectSignature));
  SigBox->lineEdit()->setAccessibleName(QLatin1String(kSelectSignature));
  SigNameLabel = Named<QLabel>("SigNameLabel", QStringLiteral("Signature Name"));
  SigName = Named<QLineEdit>("SigName");
  SigName->setEnabled(false);
  SigNameLabel->setBuddy(SigName);
  EditSig = Named<QCheckBox>("EditSig", QStringLiteral("Edit signature"));
  SetHint(EditSig, "Click to edit the selected signature..");
  EditSig->setEnabled(false);
  CreateSigBtn = Button("CreateSigBtn", "Create New", true);
  SaveSigBtn = Button("SaveSigBtn", "SAVE", false);
  HIGButton4 = Button("HIGButton4", "Cancel", true);
  DeleteSigBtn = Button("DeleteSigBtn", "Delete", true);
  SigHtml = Named<QCheckBox>("SigHtml", QStringLiteral("Html"));
  SetHint(SigHtml, "Must be enabled to have pictures and colorful signatures!");
  SigHtml->setEnabled(false);

  ElementsBox = Named<QGroupBox>("ElementsBox",
                                 QStringLiteral(" Right-click mouse on fields for more options "));
  SigPerson1 = Element("SigPerson1", QStringLiteral("Personal Text1"), 1);
  SigPerson2 = Element("SigPerson2", QStringLiteral("Personal Text2"), 2);
  SigPerson3 = Element("SigPerson3", QStringLiteral("Personal Text3"), 3);
  SigCreated = Element("SigCreated", QStringLiteral("Display \"Created by Nimbalo\""), 4);
  SigWeather = Element("SigWeather", QStringLiteral("Display weather"), 5);
  SigCookie = Element("SigCookie", QStringLiteral("Display cookie"), 6);
  Seperator = Named<QCheckBox>("Seperator", QStringLiteral("Separator --"));
  Seperator->setChecked(true);
  Seperator->setEnabled(false);
  LeftRadioButton = Named<QRadioButton>("LeftRadioButton", QStringLiteral("Left"));
  CenterRadioButton = Named<QRadioButton>("CenterRadioButton", QStringLiteral("Center"));
  RightRadioButton = Named<QRadioButton>("RightRadioButton", QStringLiteral("Right"));
  LeftRadioButton->setChecked(true);
  for (QRadioButton* radio : {LeftRadioButton, CenterRadioButton, RightRadioButton})
    radio->setEnabled(false);
  PicButton = Button("PicButton", "Picture", false);
  StyleBtn = Button("StyleBtn", "Style", false);
  SoundBtn = Button("SoundBtn", "Sound", false);
  OrderBtn = Button("OrderBtn", "Change Order", false);

  // The preview is a stack with the HTML view for HTML designs and the read-only memo for text
  // designs; ShowHtmlPreview switches between them.
  acHTMLViewer1 = Named<THtmlView>("acHTMLViewer1");
  acHTMLViewer1->SetBodyBorder(true);
  SigMemo = Named<QPlainTextEdit>("SigMemo");
  SigMemo->setReadOnly(true);
  SigMemo->setEnabled(false);
  PreviewPlace = Named<QStackedWidget>("PreviewPlace");
  PreviewPlace->addWidget(acHTMLViewer1);
  PreviewPlace->addWidget(SigMemo);
  PreviewPlace->setCurrentWidget(acHTMLViewer1);
  PreviewPlace->setFixedSize(600, 153);

  auto* top = new QGridLayout;
  top->addWidget(SigBox, 0, 0, 1, 2);
  top->addWidget(EditSig, 0, 2);
  top->addWidget(SigNameLabel, 1, 0);
  top->addWidget(SigName, 1, 1);
  top->addWidget(SigHtml, 1, 2);
  top->setColumnStretch(1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* button : {CreateSigBtn, SaveSigBtn, HIGButton4, DeleteSigBtn})
    buttons->addWidget(button);

  auto* elements = new QGridLayout(ElementsBox);
  elements->addWidget(SigWeather, 0, 0);
  elements->addWidget(SigCookie, 0, 1);
  elements->addWidget(SigCreated, 0, 2);
  elements->addWidget(SigPerson1, 1, 0);
  elements->addWidget(SigPerson2, 1, 1);
  elements->addWidget(SigPerson3, 1, 2);

  auto* options = new QHBoxLayout;
  options->addWidget(Seperator);
  options->addSpacing(12);
  options->addWidget(LeftRadioButton);
  options->addWidget(CenterRadioButton);
  options->addWidget(RightRadioButton);
  options->addStretch(1);
  for (QPushButton* button : {PicButton, StyleBtn, SoundBtn, OrderBtn})
    options->addWidget(button);

  auto* page = new QVBoxLayout(this);
  page->addLayout(top);
  page->addLayout(buttons);
  page->addWidget(ElementsBox);
  page->addLayout(options);
  page->addWidget(PreviewPlace, 0, Qt::AlignHCenter);
  page->addStretch(1);
}

void TCreatorPage::CreateMenus() {
  StyleMenu = Named<QMenu>("StyleMenu", this);
  Item(StyleMenu, "Background Color", 1);
  BorderMenu = Named<QMenu>("BorderMenu", QStringLiteral("Border"), StyleMenu);
  // The submenu's own action carries 99, which no case in HandleStyleMenuClick handles.
  BorderMenu->menuAction()->setData(99);
  StyleMenu->addMenu(BorderMenu);
  auto* borders = new QActionGroup(BorderMenu);
  // Each border width w gets tag 10 + w, so 1–5 map to 11–15. StyleBtnClick and
  // HandleStyleMenuClick use the same offset. The action group keeps one width checked at a time.
  for (int width = 1; width <= 5; ++width) {
    QAction* item = Item(BorderMenu, std::to_string(width).c_str(), 10 + width);
    item->setCheckable(true);
    borders->addAction(item);
  }
  Item(StyleMenu, "Border Color", 2);
  StyleMenu->addSeparator();
  Item(StyleMenu, "Reset Style", 3);
  StyleMenu->addSeparator();
  Item(StyleMenu, "Cancel", 255);

  SigPopupMenu = Named<QMenu>("SigPopupMenu", this);
  // Tags 1–3 match the Bold, Italic and Underline cases in HandleSigMenuClick. Those cases read
  // the check state the action has already toggled.
  for (const auto& [caption, tag] : {std::pair{"Bold", 1}, {"Italics", 2}, {"Underline", 3}})
    Item(SigPopupMenu, caption, tag)->setCheckable(true);
  FontMenu = Named<QMenu>("FontMenu", QStringLiteral("Font"), SigPopupMenu);
  SigPopupMenu->addMenu(FontMenu);
  // The radio items show their group's marks; HandleSigPopup sets them.
  auto* fonts = new QActionGroup(FontMenu);
  // ExclusiveOptional allows no item to be checked, which is the state when the element's font
  // family matches none of the entries.
  fonts->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const MenuFont& font : kFonts) {
    QAction* item = Item(FontMenu, font.Caption, font.Tag);
    item->setCheckable(true);
    if (font.Tag != 19) fonts->addAction(item);
  }
  FontSizeMenu = Named<QMenu>("FontSizeMenu", QStringLiteral("Font Size"), SigPopupMenu);
  SigPopupMenu->addMenu(FontSizeMenu);
  auto* sizes = new QActionGroup(FontSizeMenu);
  sizes->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (const MenuSize& size : kSizes) {
    QAction* item = Item(FontSizeMenu, size.Caption, size.Tag);
    item->setCheckable(true);
    // ExclusiveOptional likewise leaves every size unmarked when the element's FontSize matches
    // none of the listed points.
    sizes->addAction(item);
  }
  Item(SigPopupMenu, "Font Color", 4);
  Item(SigPopupMenu, "Background", 5);
  SigPopupMenu->addSeparator();
  Item(SigPopupMenu, "Cancel", 255);

  SoundMenu = Named<QMenu>("SoundMenu", this);
  // All three sound actions carry data 0. They are told apart by object, since Off1 and Custom1
  // are connected directly rather than by tag.
  Off1 = Item(SoundMenu, "Off", 0);
  Off1->setObjectName("Off1");
  Off1->setCheckable(true);
  Custom1 = Item(SoundMenu, "Custom", 0);
  Custom1->setObjectName("Custom1");
  Custom1->setCheckable(true);
  SoundMenu->addSeparator();
  Cancel2 = Item(SoundMenu, "Cancel", 0);
  Cancel2->setObjectName("Cancel2");
}

void TCreatorPage::ConnectHandlers() {
  // Connects a signal to a parameterless member handler, running the handler through Guarded.
  const auto on = [this](auto* sender, auto signal, void (TCreatorPage::*handler)()) {
    connect(sender, signal, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  };
  // activated fires only on a choice made in the combo, so the index changes made by ResetSigBox
  // and FillSignatureList load nothing.
  connect(SigBox, &QComboBox::activated, this, [this] { Guarded([this] { SigBoxChange(); }); });
  on(EditSig, &QCheckBox::clicked, &TCreatorPage::EditSigClick);
  on(CreateSigBtn, &QPushButton::clicked, &TCreatorPage::CreateSigBtnClick);
  on(SaveSigBtn, &QPushButton::clicked, &TCreatorPage::SaveSigBtnClick);
  on(HIGButton4, &QPushButton::clicked, &TCreatorPage::HIGButton4Click);
  on(DeleteSigBtn, &QPushButton::clicked, &TCreatorPage::DeleteSigBtnClick);
  on(PicButton, &QPushButton::clicked, &TCreatorPage::PicButtonClick);
  on(StyleBtn, &QPushButton::clicked, &TCreatorPage::StyleBtnClick);
  on(SoundBtn, &QPushButton::clicked, &TCreatorPage::SoundBtnClick);
  on(OrderBtn, &QPushButton::clicked, &TCreatorPage::OrderBtnClick);
  // Every element, separator, HTML and alignment click rebuilds the preview through
  // HandleSigOptions.
  for (QAbstractButton* option : std::initializer_list<QAbstractButton*>{
           SigPerson1, SigPerson2, SigPerson3, SigCreated, SigWeather, SigCookie, Seperator,
           SigHtml, LeftRadioButton, CenterRadioButton, RightRadioButton})
    on(option, &QAbstractButton::clicked, &TCreatorPage::HandleSigOptions);

  // For each of the six elements, HandleSigPopup(k) runs before the popup opens. It sets the
  // menu's marks to element k's style and records k as the target for HandleSigMenuClick.
  for (int k = 1; k <= 6; ++k) {
    QCheckBox* box = ElementBox(k);
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(box, &QWidget::customContextMenuRequested, this, [this, box, k](const QPoint& at) {
      Guarded([this, k] { HandleSigPopup(k); });
      SigPopupMenu->popup(box->mapToGlobal(at));
    });
  }

  // Connects each plain action in the menu, skipping separators and submenu entries, and passes
  // the action's data as the tag. Submenus are connected by their own byTag call.
  const auto byTag = [this](QMenu* menu, void (TCreatorPage::*handler)(int)) {
    for (QAction* action : menu->actions()) {
      if (action->isSeparator() || action->menu() != nullptr) continue;
      connect(action, &QAction::triggered, this, [this, action, handler] {
        Guarded([this, action, handler] { (this->*handler)(action->data().toInt()); });
      });
    }
  };
  for (QMenu* menu : {StyleMenu, BorderMenu})
    byTag(menu, &TCreatorPage::HandleStyleMenuClick);
  for (QMenu* menu : {SigPopupMenu, FontMenu, FontSizeMenu})
    byTag(menu, &TCreatorPage::HandleSigMenuClick);
  on(Off1, &QAction::triggered, &TCreatorPage::Off1Click);
  on(Custom1, &QAction::triggered, &TCreatorPage::Custom1Click);
}

void TCreatorPage::showEvent(QShowEvent* event) {
  // Esc reaches the dialog only when no control has taken it.
  window()->installEventFilter(this);
  QWidget::showEvent(event);
}

bool TCreatorPage::eventFilter(QObject* watched, QEvent* event) {
  // The double-click is only observed; the event still goes on to the line edit.
  if (watched == SigBox->lineEdit() && event->type() == QEvent::MouseButtonDblClick)
    Guarded([this] { SigBoxDblClick(); });
  // An enabled SAVE button marks an unsaved design. Returning true swallows Esc and keeps the
  // dialog open unless the answer is Yes.
  if (watched == window() && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && SaveSigBtn->isEnabled()) {
    return UiPrompt().MessageBox(kUnsavedQuestion, "Confirm", PromptIcon::Question,
                                 PromptButtons::YesNoDefaultNo) != PromptResult::Yes;
  }
  return QWidget::eventFilter(watched, event);
}

// Returns the first non-separator action whose data equals the tag, or nullptr. Callers use the
// result directly, so they pass only tags the menu holds.
QAction* TCreatorPage::MenuItem(QMenu* menu, int tag) const {
  for (QAction* action : menu->actions()) {
    if (!action->isSeparator() && action->data().toInt() == tag) return action;
  }
  return nullptr;
}

// Maps a style index 1–6 to its element box through the "tag" property set by Element; any other
// index gives nullptr.
QCheckBox* TCreatorPage::ElementBox(int styleIndex) const {
  for (QCheckBox* box : {SigPerson1, SigPerson2, SigPerson3, SigCreated, SigWeather, SigCookie}) {
    if (box->property("tag").toInt() == styleIndex) return box;
  }
  return nullptr;
}

ShownFlags TCreatorPage::ReadShown() const {
  ShownFlags shown;
  shown.SigWeather = SigWeather->isChecked();
  shown.SigCookie = SigCookie->isChecked();
  shown.SigCreated = SigCreated->isChecked();
  shown.SigPerson1 = SigPerson1->isChecked();
  shown.SigPerson2 = SigPerson2->isChecked();
  shown.SigPerson3 = SigPerson3->isChecked();
  shown.Seperator = Seperator->isChecked();
  return shown;
}

void TCreatorPage::ShowShown(const ShownFlags& shown) {
  SigWeather->setChecked(shown.SigWeather);
  SigCookie->setChecked(shown.SigCookie);
  SigCreated->setChecked(shown.SigCreated);
  SigPerson1->setChecked(shown.SigPerson1);
  SigPerson2->setChecked(shown.SigPerson2);
  SigPerson3->setChecked(shown.SigPerson3);
  Seperator->setChecked(shown.Seperator);
}

AlignmentChoice TCreatorPage::ReadAlignment() const {
  if (CenterRadioButton->isChecked()) return AlignmentChoice::Center;
  if (RightRadioButton->isChecked()) return AlignmentChoice::Right;
  return AlignmentChoice::Left;
}

// ReadPreviewTexts is optional; when it is unset, the samples are made from empty PreviewTexts.
PreviewSamples TCreatorPage::Samples() const {
  return MakePreviewSamples(ReadPreviewTexts ? ReadPreviewTexts() : PreviewTexts{});
}

// Only the visible preview is enabled, so the hidden one cannot take focus.
void TCreatorPage::ShowHtmlPreview(bool html) {
  SigMemo->setEnabled(!html);
  acHTMLViewer1->setEnabled(html);
  PreviewPlace->setCurrentWidget(html ? static_cast<QWidget*>(acHTMLViewer1) : SigMemo);
}

// Reports an entry only while the edit text still equals that item's text. Typed text that has
// drifted from the item, or the placeholder left by ResetSigBox at index −1, gives −1.
int TCreatorPage::SelectedEntry() const {
  const int index = SigBox->currentIndex();
  return index >= 0 && SigBox->currentText() == SigBox->itemText(index) ? index : -1;
}

void TCreatorPage::FillSignatureList() {
  std::vector<QString> names;
  for (const std::string& name : CreatorSignatureNames())
    names.push_back(FromCp1252(name));
  // The sort is case-insensitive and stable, so names differing only in case keep the catalogue's
  // order; for example, "beta", "Alpha" becomes "Alpha", "beta".
  std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
  });
  SigBox->clear();
  for (const QString& name : names)
    SigBox->addItem(name);
  // The list starts with no selection and shows the placeholder.
  ResetSigBox();
}

void TCreatorPage::EnableElementOptions(bool enabled) {
  for (QWidget* option : std::initializer_list<QWidget*>{
           SigPerson1, SigPerson2, SigPerson3, SigCreated, SigWeather, SigCookie, PicButton,
           StyleBtn, SoundBtn, OrderBtn, LeftRadioButton, CenterRadioButton, RightRadioButton,
           Seperator})
    option->setEnabled(enabled);
}

// The blocker mutes the button's signals only for this scope, so listeners get no toggled signal
// for changes made in code.
void TCreatorPage::SetCheckSilently(QAbstractButton* button, bool checked) {
  const QSignalBlocker quiet(button);
  button->setChecked(checked);
}

void TCreatorPage::HandleSigOptions() {
  // SigPerson1's enabled state stands for whether the element options are editable; while they are
  // greyed, clicks do not rebuild the preview.
  if (SigPerson1->isEnabled()) BuildDesignPreview();
}

void TCreatorPage::BuildDesignPreview() {
  // The qualified call reaches the free function of the same name instead of this method. It
  // returns the preview lines for the current design, shown flags, alignment and samples.
  const std::vector<std::string> lines =
      nimbalo::BuildDesignPreview(CurrentSig, Designer, ReadShown(), ReadAlignment(), Samples());
  if (!Designer.TextMode) {
    ShowHtmlPreview(true);
    EnableElementOptions(true);
    acHTMLViewer1->SetHTML(lines);
    return;
  }
  // Switches to the memo, and re-enables the options, only when coming from the HTML view, so
  // repeated rebuilds in text mode do nothing extra.
  if (PreviewPlace->currentWidget() == acHTMLViewer1) {
    ShowHtmlPreview(false);
    EnableElementOptions(true);
  }
  // In text mode, Picture, Style and Sound stay greyed after every rebuild.
  for (QPushButton* button : {PicButton, StyleBtn, SoundBtn})
    button->setEnabled(false);
  SigMemo->setPlainText(FromCp1252Lines(lines));
}

// LoadTemplate fills CurrentSig, Designer and the shown flags from the chosen template; the flags
// read first are its starting values. On success the page shows the name, flags and preview, plus
// the alignment for HTML designs. EditSig follows the template's Editable flag.
void TCreatorPage::SigBoxChange() {
  const int index = SigBox->currentIndex();
  if (index < 0) return;
  Designer.PicturePath.clear();
  EnableElementOptions(false);
  SetCheckSilently(SigHtml, true);
  ShownFlags shown = ReadShown();
  const auto loaded = LoadTemplate(ToCp1252(SigBox->itemText(index)), Samples(), CurrentSig,
                                   Designer, shown, UiPrompt());
  if (!loaded) {
    // Nothing loaded is nothing to save over: the template edited before is not this one.
    EditSig->setEnabled(false);
    SetCheckSilently(EditSig, false);
    return;
  }
  SigName->setText(FromCp1252(loaded->DisplayName));
  SigName->setEnabled(false);
  ShowShown(shown);
  EditSig->setEnabled(loaded->Editable);
  if (Designer.TextMode) {
    SetCheckSilently(SigHtml, false);
    ShowHtmlPreview(false);
    SigMemo->setPlainText(FromCp1252Lines(loaded->Preview));
  } else {
    ShowHtmlPreview(true);
    acHTMLViewer1->SetHTML(loaded->Preview);
    switch (AlignmentOf(CurrentSig.Alignment)) {
      case AlignmentChoice::Center:
        CenterRadioButton->setChecked(true);
        break;
      case AlignmentChoice::Right:
        RightRadioButton->setChecked(true);
        break;
      case AlignmentChoice::Left:
        LeftRadioButton->setChecked(true);
        break;
    }
  }
  // Every successful load ends out of edit mode, even when the previous template was being edited.
  SetCheckSilently(EditSig, false);
}

// Copies to the clipboard the signature file path made from SigFolder, "SIG_" and the file-name
// part of the loaded template's path.
void TCreatorPage::SigBoxDblClick() {
  // With no template loaded there is no signature file to name.
  if (Designer.TemplatePath.empty()) return;
  QGuiApplication::clipboard()->setText(
      FromPath(Options.SigFolder + "SIG_" + FileNamePart(Designer.TemplatePath)));
}

// While editing, SAVE, the name field and the element options are enabled, and Create New is
// greyed; unchecking reverses all four.
void TCreatorPage::EditSigClick() {
  const bool editing = EditSig->isChecked();
  SaveSigBtn->setEnabled(editing);
  SigName->setEnabled(editing);
  EnableElementOptions(editing);
  CreateSigBtn->setEnabled(!editing);
}

// Refuses an empty name or the unchanged example text, then refuses any existing name. Otherwise
// it starts a fresh design with all personal texts on, no picture and sound off. Greying EditSig
// marks the design as new for SaveSigBtnClick.
void TCreatorPage::CreateSigBtnClick() {
  const std::string name = UiPrompt().InputBox(kCreatingCaption, kCreatingPrompt, kExampleName);
  if (name.empty() || name == kExampleName) {
    UiPrompt().MessageBox(kInvalidName, "Error", PromptIcon::Error, PromptButtons::Ok);
    return;
  }
  if (SignatureNameExists(name)) {
    UiPrompt().MessageBox(kNameExistsOnCreate, "Error", PromptIcon::Error, PromptButtons::Ok);
    return;
  }
  ResetSig(CurrentSig);
  for (QCheckBox* box : {SigPerson1, SigPerson2, SigPerson3})
    box->setChecked(true);
  SigName->setText(FromCp1252(name));
  ResetCellStyle(CurrentSig);
  Designer.PicturePath.clear();
  EditSig->setEnabled(false);
  SigName->setEnabled(true);
  EnableElementOptions(true);
  SaveSigBtn->setEnabled(true);
  BuildDesignPreview();
  SigHtml->setEnabled(true);
  SetCheckSilently(SigHtml, true);
  CurrentSig.SoundMode = 0;
  Off1->setChecked(true);
  Custom1->setChecked(false);
}

void TCreatorPage::SaveSigBtnClick() {
  const std::string name = ToCp1252(SigName->text());
  if (name.empty()) {
    UiPrompt().MessageBox(kNameEmpty, "Error", PromptIcon::Information, PromptButtons::Ok);
    return;
  }
  // EditSig is enabled only for an editable loaded template and greyed for a new one. Only new
  // designs are checked for a clashing name, so an edited signature can be saved under its own
  // name.
  const bool editing = EditSig->isEnabled();
  if (!editing && SignatureNameExists(name)) {
    UiPrompt().MessageBox(kNameExistsOnSave, "Error", PromptIcon::Error, PromptButtons::Ok);
    return;
  }
  // A template that could not be written keeps the page as it is, design and all.
  if (!SaveTemplate(CurrentSig, Designer, ReadShown(), name, editing, UiPrompt())) return;
  // After a save, the list is rebuilt so the new name appears, and the page leaves edit mode.
  FillSignatureList();
  EndEditing();
  CreateSigBtn->setEnabled(true);
}

// Clearing TemplatePath makes SigBoxDblClick do nothing until another template is loaded. Create
// New's state is left to the callers.
void TCreatorPage::EndEditing() {
  Designer.TemplatePath.clear();
  EditSig->setEnabled(false);
  SetCheckSilently(EditSig, false);
  SaveSigBtn->setEnabled(false);
  SigHtml->setEnabled(false);
  SigName->clear();
  EnableElementOptions(false);
}

void TCreatorPage::HIGButton4Click() {
  // Enabled first, so the focus leaving a greyed option can land on it.
  CreateSigBtn->setEnabled(true);
  EndEditing();
  SetCheckSilently(SigHtml, true);
  ResetSigBox();
}

void TCreatorPage::ResetSigBox() {
  // The placeholder is set after the index, since changing the index rewrites the edit text.
  SigBox->setCurrentIndex(-1);
  SigBox->setEditText(QLatin1String(kSelectSignature));
}

void TCreatorPage::DeleteSigBtnClick() {
  // Acts only on an exact selection; the placeholder or edited text deletes nothing.
  const int index = SelectedEntry();
  if (index < 0) return;
  // A zero result from DeleteSignature leaves the page as it is.
  if (DeleteSignature(ToCp1252(SigBox->itemText(index)), UiPrompt()) == 0) return;
  FillSignatureList();
  EndEditing();
  acHTMLViewer1->ClearHTML();
  SigMemo->clear();
}

void TCreatorPage::PicButtonClick() {
  // The file dialog opens in ImagesFolder; cancelling keeps the previous picture.
  const auto chosen = UiPrompt().ChooseOpenFile(kPictureTitle, kPictureFilter, ImagesFolder());
  if (!chosen) return;
  Designer.PicturePath = *chosen;
  BuildDesignPreview();
}

void TCreatorPage::StyleBtnClick() {
  const std::string& width = CurrentSig.BorderWidth;
  // Marks the border item only for a width of one digit, 1–5; for example, "3" checks tag 13.
  // Other values leave the marks as they were.
  if (width.size() == 1 && width[0] >= '1' && width[0] <= '5')
    MenuItem(BorderMenu, 10 + (width[0] - '0'))->setChecked(true);
  StyleMenu->popup(StyleBtn->mapToGlobal(QPoint(0, 0)));
}

// The colour value is passed in and out: the dialog opens on it, and a chosen colour is written
// back so the next dialog starts there. Cancelling returns nullopt and leaves the value unchanged.
std::optional<std::string> TCreatorPage::ChooseColor(std::uint32_t& dialog) {
  const auto chosen = UiPrompt().ChooseColor(dialog);
  if (!chosen) return std::nullopt;
  dialog = *chosen;
  return ColorToHex(FromValue(dialog));
}

void TCreatorPage::HandleStyleMenuClick(int tag) {
  TSig& sig = CurrentSig;
  switch (tag) {
    case 1: {
      // The dialog opens on the current cell colour when it parses; otherwise it opens on the last
      // colour used.
      if (const auto cell = HexToColor(sig.CellColor)) ColorDialog1 = ToValue(*cell);
      const auto chosen = ChooseColor(ColorDialog1);
      if (!chosen) return;
      sig.CellColor = *chosen;
      break;
    }
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      sig.BorderWidth = std::to_string(tag - 10);
      // Choosing a width with no border colour also sets black, so the border can be drawn.
      if (sig.BorderColor.empty()) sig.BorderColor = "000000";
      break;
    case 2: {
      if (const auto border = HexToColor(sig.BorderColor)) ColorDialog1 = ToValue(*border);
      const auto chosen = ChooseColor(ColorDialog1);
      if (!chosen) return;
      sig.BorderColor = *chosen;
      // Choosing a border colour also sets the width to 1.
      sig.BorderWidth = "1";
      break;
    }
    case 3:
      ResetCellStyle(sig);
      break;
    default:
      // Cancel (255), the Border entry (99) and any unknown tag change nothing and skip the
      // rebuild.
      return;
  }
  BuildDesignPreview();
}

// Brings the popup's marks into line with element k's stored style and seeds both colour dialogs
// from its text and background colours. Styles and the colour, font and size arrays are indexed by
// k, 1–6.
void TCreatorPage::HandleSigPopup(int styleIndex) {
  const int k = styleIndex;
  const TSig& sig = CurrentSig;
  MenuItem(SigPopupMenu, 1)->setChecked(sig.Styles[k].Bold);
  MenuItem(SigPopupMenu, 2)->setChecked(sig.Styles[k].Italic);
  MenuItem(SigPopupMenu, 3)->setChecked(sig.Styles[k].Underline);
  for (const MenuFont& font : kFonts)
    MenuItem(FontMenu, font.Tag)->setChecked(sig.FontFamily[k] == font.Family);
  if (const auto color = HexToColor(sig.TextColor[k])) ColorDialog1 = ToValue(*color);
  if (const auto color = HexToColor(sig.BackColor[k])) ColorDialog2 = ToValue(*color);
  for (const MenuSize& size : kSizes)
    MenuItem(FontSizeMenu, size.Tag)->setChecked(sig.FontSize[k] == size.Points);
  Designer.StyleTarget = k;
}

void TCreatorPage::HandleSigMenuClick(int tag) {
  if (tag == 255) return;
  const int k = Designer.StyleTarget;
  // StyleTarget outside 1–6 means no element popup has set a target, so the click is ignored.
  if (k < 1 || k > 6) return;
  TSig& sig = CurrentSig;
  TStyleFlags& flags = sig.Styles[k];
  switch (tag) {
    case 1:
      flags.Bold = MenuItem(SigPopupMenu, 1)->isChecked();
      break;
    case 2:
      flags.Italic = MenuItem(SigPopupMenu, 2)->isChecked();
      break;
    case 3:
      flags.Underline = MenuItem(SigPopupMenu, 3)->isChecked();
      break;
    case 4:
      if (const auto chosen = ChooseColor(ColorDialog1)) {
        sig.TextColor[k] = *chosen;
        // Bold, italic and underline leave Styled unchanged; a colour, font or size choice sets
        // it.
        flags.Styled = true;
      }
      break;
    case 5:
      if (const auto chosen = ChooseColor(ColorDialog2)) {
        sig.BackColor[k] = *chosen;
        flags.Styled = true;
      }
      break;
    default:
      // Font tags (11–19) and size tags (21–25) are found by matching tags. A tag that matches
      // neither changes nothing, but the preview is still rebuilt.
      for (const MenuFont& font : kFonts) {
        if (font.Tag == tag) {
          sig.FontFamily[k] = font.Family;
          flags.Styled = true;
        }
      }
      for (const MenuSize& size : kSizes) {
        if (size.Tag == tag) {
          sig.FontSize[k] = size.Points;
          flags.Styled = true;
        }
      }
      break;
  }
  BuildDesignPreview();
}

void TCreatorPage::SoundBtnClick() {
  // SoundMode 0 is Off and 2 is Custom; any other mode leaves both items unmarked.
  Off1->setChecked(CurrentSig.SoundMode == 0);
  Custom1->setChecked(CurrentSig.SoundMode == 2);
  SoundMenu->popup(SoundBtn->mapToGlobal(QPoint(0, 0)));
}

void TCreatorPage::Off1Click() {
  CurrentSig.SoundMode = 0;
  Off1->setChecked(true);
  Custom1->setChecked(false);
}

void TCreatorPage::Custom1Click() {
  // The sound is kept only when the dialog is accepted and the typed file exists; the loop count
  // comes from UpDown1.
  TSoundFrm frm(window());
  const bool ok = frm.exec() == QDialog::Accepted;
  const std::string file = ToPath(frm.SoundEdit->text());
  if (ok && FileExists(file)) {
    CurrentSig.SoundMode = 2;
    CurrentSig.SoundFile = file;
    CurrentSig.SoundLoops = frm.UpDown1->value();
    Off1->setChecked(false);
    Custom1->setChecked(true);
  } else {
    // The menu item marked itself when clicked; the marks stay those of the sound kept.
    Off1->setChecked(CurrentSig.SoundMode == 0);
    Custom1->setChecked(CurrentSig.SoundMode == 2);
  }
}

void TCreatorPage::OrderBtnClick() {
  TOrderFrm frm(window());
  // The order dialog is placed at the top-right corner of the focused control, then pulled back
  // onto the screen. For example, with a 300-pixel-wide dialog and available area ending at x =
  // 1919, x is capped at 1619.
  QWidget* focused = SettingsFrm != nullptr ? SettingsFrm->focusWidget() : nullptr;
  if (focused != nullptr) {
    QPoint at = focused->mapToGlobal(QPoint(focused->width(), 0));
    // Kept on the screen when the control sits at its right edge.
    frm.adjustSize();
    if (const QScreen* screen = focused->screen()) {
      const QRect room = screen->availableGeometry();
      at.setX(std::min(at.x(), room.right() - frm.width()));
      at.setY(std::min(at.y(), room.bottom() - frm.height()));
    }
    frm.move(at);
  }
  // The order is copied before the dialog opens so that cancelling can restore it.
  const std::array<std::int32_t, 6> saved = CurrentSig.Order;
  // Lists the order names of the elements in their current order; numbers with no element are
  // skipped.
  for (const std::int32_t number : CurrentSig.Order) {
    if (const SigElement* element = ElementByNumber(number))
      frm.ListBox1->addItem(QLatin1String(element->OrderName));
  }
  // On cancel, the saved order comes back and the preview is rebuilt; on accept, the order is left
  // as it now stands.
  if (frm.exec() != QDialog::Accepted) {
    CurrentSig.Order = saved;
    HandleSigOptions();
  }
}

}  // namespace nimbalo
