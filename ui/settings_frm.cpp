// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_frm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/prompt.h"
#include "config/settings_dialog.h"
#include "designer/sig_model.h"
#include "ui/error_handler.h"
#include "ui/pictures.h"
#include "ui/qt_text.h"
#include "ui/settings_page_city.h"
#include "ui/settings_page_connection.h"
#include "ui/settings_page_creator.h"
#include "ui/settings_page_email.h"
#include "ui/settings_page_misc.h"
#include "ui/settings_page_signature.h"
#include "ui/settings_widgets.h"

namespace nimbalo {

// Set in the constructor and cleared in the destructor only while it still points to that dialog.
TSettingsFrm* SettingsFrm = nullptr;

namespace {
// What a window manager's title bar and borders add around the dialog, kept free as well.
constexpr QSize kFrameAllowance(16, 40);
// A panel the screen does not tell of (Wayland tells none), kept free as well.
constexpr int kPanelAllowance = 48;
}  // namespace

// When the available geometry differs from the full geometry, the screen has reported its panels
// and the available size is used as is. Otherwise 48 pixels are taken off the height, so a
// 1920x1080 screen reporting no panel gives 1920x1032.
QSize FreeRoom(const QScreen& screen) {
  const QRect available = screen.availableGeometry();
  if (available != screen.geometry()) return available.size();
  return available.size() - QSize(0, kPanelAllowance);
}

// CustomizeWindowHint turns off the default title-bar buttons, so the dialog gets only the system
// menu, minimize and close buttons listed here.
TSettingsFrm::TSettingsFrm(SettingsHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      host_(host) {
  // Set before the pages are built and filled, so code run during construction already finds the
  // dialog.
  SettingsFrm = this;
  setObjectName("SettingsFrm");
  setWindowTitle(QStringLiteral("Nimbalo Settings"));
  setWindowIcon(AppIcon());
  CreateComponents();
  AddContextMenuKey(this);

  // Each opening starts with no mail program marked as chosen; the flag was handed to the Email
  // Tools page in CreateComponents.
  ResetSig(CurrentSig);
  MailClientConfigured = false;
  // One opening fills the lists several times; missing catalogue files are reported once.
  CityPage->City.OneAction([this] {
    CityPage->LoadRegions();
    LoadControls();
  });
  CreatorPage->FillSignatureList();
  PageControl->setCurrentWidget(EmailPage);
  // The parent's screen is used when there is a parent, else the dialog's own. With no screen,
  // FitInto is skipped and the dialog keeps its full size.
  if (const QScreen* shown = parent != nullptr ? parent->screen() : screen())
    FitInto(FreeRoom(*shown));
}

TSettingsFrm::~TSettingsFrm() {
  // The check keeps a newer dialog's pointer from being cleared by an older one's destruction.
  if (SettingsFrm == this) SettingsFrm = nullptr;
}

void TSettingsFrm::CreateComponents() {
  PageControl = new QTabWidget;
  PageControl->setObjectName("PageControl");
  // Every page's caption stays in view; the dialog is as wide as they need.
  PageControl->setUsesScrollButtons(false);
  PageControl->setElideMode(Qt::ElideNone);
  CityPage = new TCityPage;
  SignaturePage = new TSignaturePage;
  CreatorPage = new TCreatorPage;
  MiscPage = new TMiscPage;
  ConnectionPage = new TConnectionPage;
  // Made last because it takes the signature page and the MailClientConfigured flag.
  EmailPage = new TEmailPage(MailClientConfigured, *SignaturePage);
  PageControl->addTab(CityPage, QStringLiteral(" City Selection "));
  PageControl->addTab(SignaturePage, QStringLiteral(" Signature Settings "));
  PageControl->addTab(CreatorPage, QStringLiteral(" Signature Creator"));
  PageControl->addTab(MiscPage, QStringLiteral(" Miscellaneous"));
  PageControl->addTab(ConnectionPage, QStringLiteral("Internet Connection "));
  PageControl->addTab(EmailPage, QStringLiteral(" Email Tools "));

  // The frameless scroll area resizes the tab widget to fill it; FitInto later fixes the scroll
  // area's own size.
  PageScroller = new QScrollArea;
  PageScroller->setObjectName("PageScroller");
  PageScroller->setFrameShape(QFrame::NoFrame);
  PageScroller->setWidgetResizable(true);
  PageScroller->setWidget(PageControl);

  Buttons = new QDialogButtonBox;
  acBitBtn1 = Buttons->addButton(QDialogButtonBox::Ok);
  acBitBtn2 = Buttons->addButton(QDialogButtonBox::Cancel);
  acBitBtn3 = Buttons->addButton(QDialogButtonBox::Apply);
  acBitBtn1->setObjectName("acBitBtn1");
  acBitBtn2->setObjectName("acBitBtn2");
  acBitBtn3->setObjectName("acBitBtn3");
  acBitBtn1->setText(QStringLiteral("OK"));
  acBitBtn2->setText(QStringLiteral("Cancel"));
  acBitBtn3->setText(QStringLiteral("Apply"));
  // OK and Cancel go through accept and reject, which both call done, so the close check applies
  // to both.
  connect(acBitBtn1, &QPushButton::clicked, this, &QDialog::accept);
  connect(acBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // Apply runs inside Guarded, so an error raised by SaveAndApply, such as a registry error, is
  // handled there instead of leaving the slot.
  connect(acBitBtn3, &QPushButton::clicked, this,
          [this] { Guarded([this] { acBitBtn3Click(); }); });
  // Both page callbacks lead back to the host, which outlives the dialog.
  SignaturePage->OnMakeSigNow = [this] { host_.MakeSigNow(); };
  // The preview is built from what is typed now, not from the saved settings.
  CreatorPage->ReadPreviewTexts = [this] {
    return PreviewTexts{ToCp1252(MiscPage->PreText->text()),
                        ToCp1252(SignaturePage->PersonSig1Edit->text()),
                        ToCp1252(SignaturePage->PersonSig2Edit->text()),
                        ToCp1252(SignaturePage->PersonSig3Edit->text())};
  };

  // Ctrl+Tab and Ctrl+Page Down turn the page wherever the focus is; a drop-down list with
  // the focus would otherwise take them for a search.
  const auto turn = [this](int by) {
    const int count = PageControl->count();
    // Adding count keeps the left side of % non-negative. With 6 pages at index 0, a step of -1
    // gives (0 - 1 + 6) % 6 = 5, the last page.
    PageControl->setCurrentIndex((PageControl->currentIndex() + by + count) % count);
  };
  for (const QKeySequence& keys :
       {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}) {
    // The shortcuts are children of the dialog, so they are destroyed with it and fire wherever
    // the focus is inside the dialog.
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(1); });
  }
  for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                   QKeySequence(Qt::CTRL | Qt::Key_PageUp)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, [turn] { turn(-1); });
  }

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(PageScroller);
  layout->addWidget(Buttons);
  // SetFixedSize gives the dialog its layout's size hint and keeps the user from resizing it, so
  // FitInto controls the size through the scroll area's fixed size.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // Once the button belongs to the dialog, so that the dialog makes it its default again
  // whenever the focus leaves another button.
  acBitBtn1->setDefault(true);
}

// The room left for the pages is `room`, less the frame allowance, the layout margins, the spacing
// and the button row. For example, with pages of 920x580, room for 910x590 and a scroll bar 16
// wide: the pages are not too tall, but they are too wide. The horizontal bar makes them 596 tall,
// which also needs a vertical bar. The wanted size of 936x596 is bounded to 910x590, so both bars
// show.
void TSettingsFrm::FitInto(const QSize& room) {
  const QSize pages = PageControl->sizeHint();
  // The pages are never squeezed: what does not fit scrolls.
  PageControl->setMinimumSize(pages);
  const QMargins margins = layout()->contentsMargins();
  const QSize fit(room.width() - kFrameAllowance.width() - margins.left() - margins.right(),
                  room.height() - kFrameAllowance.height() - margins.top() - margins.bottom() -
                      layout()->spacing() - Buttons->sizeHint().height());
  // A scroll bar in one direction takes room from the other.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, PageScroller);
  const bool tall = pages.height() > fit.height();
  const bool wide = pages.width() + (tall ? bar : 0) > fit.width();
  const bool tallToo = tall || pages.height() + (wide ? bar : 0) > fit.height();
  const QSize wanted(pages.width() + (tallToo ? bar : 0), pages.height() + (wide ? bar : 0));
  PageScroller->setFixedSize(wanted.boundedTo(fit));
  // Activating the layout at once makes the fixed-size dialog take its new size now.
  layout()->activate();
}

void TSettingsFrm::LoadControls() {
  const SettingsControls c = ControlsFromOptions();
  TSignaturePage& sig = *SignaturePage;
  TMiscPage& misc = *MiscPage;
  TConnectionPage& net = *ConnectionPage;

  // The signature file name comes from Options directly, not from the controls' values.
  EmailPage->SigFileName->setText(FromPath(DefaultSigFileName(Options.SigFolder, Options.Html)));

  sig.HtmlCheckbox->setChecked(c.HtmlCheckbox);
  EmailPage->MailProgBox->setCurrentIndex(c.MailProgBox);
  sig.CreatedByChk->setChecked(c.CreatedByChk);
  // A disabled box is never shown ticked; ReadControls keeps Options.AutoUpdate in that case, so
  // the saved value survives.
  misc.AutoUpdateChk->setChecked(c.AutoUpdateChk && misc.AutoUpdateChk->isEnabled());
  misc.LaunchAtStartChk->setChecked(c.LaunchAtStartChk);
  misc.StartMinChk->setChecked(c.StartMinChk);
  misc.TrayTemperatureChk->setChecked(c.TrayTemperatureChk);
  sig.UpDown1->setValue(c.UpDown1);
  sig.SigIntervalChkbox->setChecked(c.SigIntervalChkbox);
  sig.PersonalSigChk->setChecked(c.PersonalSigChk);
  sig.SigOnStartChk->setChecked(c.SigOnStartChk);

  sig.SigFolderEdit->setText(FromPath(c.SigFolderEdit));
  sig.CookieFileEdit->setText(FromPath(c.CookieFileEdit));
  sig.CookiesChk->setChecked(c.CookiesChk);
  sig.PersonSig1Edit->setText(FromCp1252(c.PersonSig1Edit));
  sig.PersonSig2Edit->setText(FromCp1252(c.PersonSig2Edit));
  sig.PersonSig3Edit->setText(FromCp1252(c.PersonSig3Edit));

  // Kept as it is and handed back unchanged by ReadControls.
  font_ = c.Font;

  net.AutoDownload->setChecked(c.AutoDownload);
  net.UpdateBox->setEditText(FromCp1252(c.UpdateBox));
  net.ConnectionCombo->setCurrentIndex(c.ConnectionCombo);
  net.ProxyPortEdit->setText(FromCp1252(c.ProxyPortEdit));
  net.ProxyPass->setText(FromCp1252(c.ProxyPass));
  net.ProxyUserEdit->setText(FromCp1252(c.ProxyUserEdit));
  net.ProxyServerEdit->setText(FromCp1252(c.ProxyServerEdit));

  // The display name, then the saved file, region and station, then the identifier.
  CityPage->LoadControls();

  misc.PreText->setText(FromCp1252(c.PreText));

  (c.USRadio ? sig.USRadio : c.MetricRadio ? sig.MetricRadio : sig.BothRadio)->setChecked(true);
  // A stored index of -1, or one beyond the list's last entry, shows knots instead.
  const bool knownUnit = c.WindUnitBox >= 0 && c.WindUnitBox < sig.WindUnitBox->count();
  sig.WindUnitBox->setCurrentIndex(knownUnit ? c.WindUnitBox : kWindKnots);

  // Runs after every field is loaded, the units included.
  misc.PreTextChange();
}

// The region, station and international choice are read from the City model, not from the list
// widgets. The display name and station identifier are read from their edit fields.
SettingsControls TSettingsFrm::ReadControls() const {
  const TSignaturePage& sig = *SignaturePage;
  const TMiscPage& misc = *MiscPage;
  const TConnectionPage& net = *ConnectionPage;
  const CitySelection& city = CityPage->City;
  SettingsControls c;
  // The spin box's value is stored as a 16-bit integer.
  c.UpDown1 = static_cast<std::int16_t>(sig.UpDown1->value());
  c.PersonalSigChk = sig.PersonalSigChk->isChecked();
  c.SigOnStartChk = sig.SigOnStartChk->isChecked();
  c.SigIntervalChkbox = sig.SigIntervalChkbox->isChecked();
  c.SigFolderEdit = ToPath(sig.SigFolderEdit->text());
  c.CookieFileEdit = ToPath(sig.CookieFileEdit->text());
  c.CookiesChk = sig.CookiesChk->isChecked();
  c.PersonSig1Edit = ToCp1252(sig.PersonSig1Edit->text());
  c.PersonSig2Edit = ToCp1252(sig.PersonSig2Edit->text());
  c.PersonSig3Edit = ToCp1252(sig.PersonSig3Edit->text());
  c.HtmlCheckbox = sig.HtmlCheckbox->isChecked();
  c.CityState = ToCp1252(CityPage->CityState->text());
  c.Font = font_;
  c.AutoDownload = net.AutoDownload->isChecked();
  c.UpdateBox = ToCp1252(net.UpdateBox->currentText());
  c.ConnectionCombo = net.ConnectionCombo->currentIndex();
  c.ProxyPortEdit = ToCp1252(net.ProxyPortEdit->text());
  c.ProxyPass = ToCp1252(net.ProxyPass->text());
  c.ProxyUserEdit = ToCp1252(net.ProxyUserEdit->text());
  c.ProxyServerEdit = ToCp1252(net.ProxyServerEdit->text());
  c.CityBox1 = city.CityBox1Index;
  c.CityBox2 = city.CityBox2Index;
  c.IntRadioBut = city.IntRadioBut;
  c.StationID = ToCp1252(CityPage->StationID->text());
  c.StartMinChk = misc.StartMinChk->isChecked();
  c.TrayTemperatureChk = misc.TrayTemperatureChk->isChecked();
  c.LaunchAtStartChk = misc.LaunchAtStartChk->isChecked();
  // Mirrors LoadControls: while the box is disabled, the value last saved is kept.
  c.AutoUpdateChk =
      misc.AutoUpdateChk->isEnabled() ? misc.AutoUpdateChk->isChecked() : Options.AutoUpdate;
  c.CreatedByChk = sig.CreatedByChk->isChecked();
  c.MailProgBox = EmailPage->MailProgBox->currentIndex();
  c.PreText = ToCp1252(misc.PreText->text());
  c.USRadio = sig.USRadio->isChecked();
  c.MetricRadio = sig.MetricRadio->isChecked();
  c.WindUnitBox = sig.WindUnitBox->currentIndex();
  return c;
}

// SaveAndApply comes first. If it raises an error, the refresh and the message are skipped, and
// the error reaches the Guarded wrapper set up in CreateComponents.
void TSettingsFrm::acBitBtn3Click() {
  host_.SaveAndApply(ReadControls());
  // The units may have changed, and the weather with them.
  MiscPage->PreTextChange();
  UiPrompt().MessageBox(kSettingsSaved, "Information", PromptIcon::Information, PromptButtons::Ok);
}

// SettingsMayClose decides. When it refuses, the user is told why and the Email Tools page is
// brought to the front, and the dialog stays open.
bool TSettingsFrm::FormCloseQuery() {
  if (SettingsMayClose(NewInstallation, MailClientConfigured)) return true;
  UiPrompt().MessageBox(kMailClientNotConfigured, "Confirm", PromptIcon::Information,
                        PromptButtons::Ok);
  PageControl->setCurrentWidget(EmailPage);
  return false;
}

// If the close check raises an error, mayClose stays false, so the dialog stays open.
void TSettingsFrm::done(int result) {
  bool mayClose = false;
  Guarded([this, &mayClose] { mayClose = FormCloseQuery(); });
  if (mayClose) QDialog::done(result);
}

// The dialog lives on the stack and its destructor clears SettingsFrm. The controls are read
// before that happens, and on Cancel `controls` is left untouched, even if Apply has already
// saved.
bool RunSettingsFrm(QWidget* parent, SettingsControls& controls, SettingsHost& host) {
  TSettingsFrm frm(host, parent);
  if (frm.exec() != QDialog::Accepted) return false;
  controls = frm.ReadControls();
  return true;
}

}  // namespace nimbalo
