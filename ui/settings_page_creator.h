// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog's " Signature Creator" page: lists the user's signatures, shows the
// chosen one, and designs new HTML and text signatures or edits those made here before. The
// design lives in CurrentSig and Designer (designer/sig_model.h); the page's check boxes
// are its shown flags. Saving here is independent of the dialog's OK, Cancel and Apply.
//
// Modes: browsing (element options off, "SAVE" off, "Create New" on), editing ("Edit
// signature" checked) and creating ("Create New" pressed). Whether the element options are
// enabled is also the test for a design being edited.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "designer/design_preview.h"
#include "designer/sig_model.h"

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace nimbalo {

class THtmlView;

class TCreatorPage : public QWidget {
  Q_OBJECT

 public:
  explicit TCreatorPage(QWidget* parent = nullptr);

  QComboBox* SigBox = nullptr;
  QLabel* SigNameLabel = nullptr;
  QLineEdit* SigName = nullptr;
  QCheckBox* EditSig = nullptr;
  QPushButton* CreateSigBtn = nullptr;
  QPushButton* SaveSigBtn = nullptr;
  QPushButton* HIGButton4 = nullptr;  // "Cancel"
  QPushButton* DeleteSigBtn = nullptr;
  QCheckBox* SigHtml = nullptr;
  QGroupBox* ElementsBox = nullptr;  // " Right-click mouse on fields for more options "
  // Element check boxes; their style index is the "tag" property.
  QCheckBox* SigPerson1 = nullptr;
  QCheckBox* SigPerson2 = nullptr;
  QCheckBox* SigPerson3 = nullptr;
  QCheckBox* SigCreated = nullptr;
  QCheckBox* SigWeather = nullptr;
  QCheckBox* SigCookie = nullptr;
  QCheckBox* Seperator = nullptr;
  QRadioButton* LeftRadioButton = nullptr;
  QRadioButton* CenterRadioButton = nullptr;
  QRadioButton* RightRadioButton = nullptr;
  QPushButton* PicButton = nullptr;
  QPushButton* StyleBtn = nullptr;
  QPushButton* SoundBtn = nullptr;
  QPushButton* OrderBtn = nullptr;
  // The HTML and the text preview share one place; one of them is shown.
  QStackedWidget* PreviewPlace = nullptr;
  THtmlView* acHTMLViewer1 = nullptr;
  QPlainTextEdit* SigMemo = nullptr;

  // "Style": "Background Color", "Border" with "1" to "5", "Border Color", "Reset Style",
  // "Cancel". Each item's tag is its data.
  QMenu* StyleMenu = nullptr;
  QMenu* BorderMenu = nullptr;
  // The element menu: "Bold", "Italics", "Underline", "Font", "Font Size", "Font Color",
  // "Background", "Cancel".
  QMenu* SigPopupMenu = nullptr;
  QMenu* FontMenu = nullptr;
  QMenu* FontSizeMenu = nullptr;
  // "Sound": "Off", "Custom", "Cancel".
  QMenu* SoundMenu = nullptr;
  QAction* Off1 = nullptr;
  QAction* Custom1 = nullptr;
  QAction* Cancel2 = nullptr;

  // The colours the two colour dialogs start with next, as 0xRRGGBB; each keeps the colour
  // last chosen in it. Dialog 1 serves the cell, border and text colours, dialog 2 the
  // background behind an element's text.
  std::uint32_t ColorDialog1 = 0;
  std::uint32_t ColorDialog2 = 0;

  // The texts of the dialog's lead-in and personal text boxes, which fill the previews.
  std::function<PreviewTexts()> ReadPreviewTexts;

  // The item of a menu by its tag; nullptr when it has none of that tag.
  QAction* MenuItem(QMenu* menu, int tag) const;

  void FillSignatureList();
  void EnableElementOptions(bool enabled);
  // Sets the mark without running the button's click handler.
  static void SetCheckSilently(QAbstractButton* button, bool checked);
  // The clicks of the element check boxes, "Separator --", "Html" and the alignment:
  // the preview follows while a design is being edited.
  void HandleSigOptions();
  void BuildDesignPreview();

  // Loads the signature chosen in the list.
  void SigBoxChange();
  // Copies the path of the loaded template's signature file to the clipboard.
  void SigBoxDblClick();
  void EditSigClick();
  void CreateSigBtnClick();
  void SaveSigBtnClick();
  void HIGButton4Click();
  void DeleteSigBtnClick();
  void PicButtonClick();
  void StyleBtnClick();
  void HandleStyleMenuClick(int tag);
  // Before the element menu of the element with style index `styleIndex` opens.
  void HandleSigPopup(int styleIndex);
  void HandleSigMenuClick(int tag);
  void SoundBtnClick();
  void Off1Click();
  void Custom1Click();
  void OrderBtnClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void CreateComponents();
  void CreateMenus();
  void ConnectHandlers();
  QCheckBox* ElementBox(int styleIndex) const;
  ShownFlags ReadShown() const;
  void ShowShown(const ShownFlags& shown);
  AlignmentChoice ReadAlignment() const;
  PreviewSamples Samples() const;
  void ShowHtmlPreview(bool html);
  // The entry of SigBox whose text is shown; -1 for none.
  int SelectedEntry() const;
  // After a save or a delete: nothing loaded, nothing being edited.
  void EndEditing();
  // No entry chosen, the list's prompt shown.
  void ResetSigBox();
  // Chooses a colour in dialog 1 or 2; none when cancelled.
  std::optional<std::string> ChooseColor(std::uint32_t& dialog);
};

}  // namespace nimbalo
