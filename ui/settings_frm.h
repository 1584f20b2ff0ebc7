// SPDX-License-Identifier: GPL-3.0-or-later
// TSettingsFrm: the modal settings dialog with its six pages and "OK", "Cancel" and
// "Apply". Created anew for every opening and destroyed after it; while it exists the
// global SettingsFrm refers to it, so that the element order dialog can call back into it.
#pragma once

#include <QDialog>
#include <memory>

#include "config/options.h"

class QDialogButtonBox;
class QPushButton;
class QScreen;
class QScrollArea;
class QTabWidget;

namespace nimbalo {

class TCityPage;
class TSignaturePage;
class TCreatorPage;
class TMiscPage;
class TConnectionPage;
class TEmailPage;

// What the dialog asks of the window that opened it.
class SettingsHost {
 public:
  virtual ~SettingsHost() = default;
  // SaveSettings with `controls`, LoadSettings, and the settings applied to the timers and
  // the proxy. Raises the registry's errors.
  virtual void SaveAndApply(const SettingsControls& controls) = 0;
  // "Make Sig Now": a download now, and new signatures from the settings as last saved.
  virtual void MakeSigNow() = 0;
};

class TSettingsFrm : public QDialog {
  Q_OBJECT

 public:
  // Runs the creation steps: the catalogue's lists and the controls from Options; the
  // " Email Tools " page in front.
  TSettingsFrm(SettingsHost& host, QWidget* parent = nullptr);
  ~TSettingsFrm() override;

  // A mail program was chosen on the " Email Tools " page.
  bool MailClientConfigured = false;

  // The pages scroll inside PageScroller where the screen is too small for them; the
  // buttons below it stay in view.
  QScrollArea* PageScroller = nullptr;
  QTabWidget* PageControl = nullptr;
  TCityPage* CityPage = nullptr;
  TSignaturePage* SignaturePage = nullptr;
  TCreatorPage* CreatorPage = nullptr;
  TMiscPage* MiscPage = nullptr;
  TConnectionPage* ConnectionPage = nullptr;
  TEmailPage* EmailPage = nullptr;
  QPushButton* acBitBtn1 = nullptr;  // "OK"
  QPushButton* acBitBtn2 = nullptr;  // "Cancel"
  QPushButton* acBitBtn3 = nullptr;  // "Apply"
  QDialogButtonBox* Buttons = nullptr;

  // Puts the current settings into the controls.
  void LoadControls();
  // The controls' values, as SaveSettings takes them.
  SettingsControls ReadControls() const;
  // "Apply": save, reload, apply, "Settings Saved"; the dialog stays open.
  void acBitBtn3Click();
  // Whether the dialog may close; a first run without a chosen mail program may not.
  bool FormCloseQuery();

  // Sizes the dialog for a screen with `room` free (its available geometry): the pages at
  // their full size where they fit, otherwise as much of them as fits, with scroll bars.
  void FitInto(const QSize& room);

  // OK, Cancel, Esc and the close box all pass the close check.
  void done(int result) override;

 private:
  void CreateComponents();

  SettingsHost& host_;
  // The font setting, passed through the dialog unchanged.
  std::shared_ptr<StoredFont> font_;
};

// The open settings dialog; none while no dialog exists.
extern TSettingsFrm* SettingsFrm;

// The room a dialog may take on `screen`: its available geometry, less room for a panel
// where the screen tells of none.
QSize FreeRoom(const QScreen& screen);

// Shows a new settings dialog modally over `parent`; on OK, `controls` receives its values
// and the answer is true.
bool RunSettingsFrm(QWidget* parent, SettingsControls& controls, SettingsHost& host);

}  // namespace nimbalo
