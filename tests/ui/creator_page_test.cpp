// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings_page_creator.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <filesystem>
#include <memory>

#include "app/startup.h"
#include "base/paths.h"
#include "config/options.h"
#include "designer/elements.h"
#include "platform/registry.h"
#include "signature/generator.h"
#include "signature/signature_list.h"
#include "signature/weather_line.h"
#include "tests/support/test_home.h"
#include "tests/ui/fake_sound_player.h"
#include "tests/ui/qt_test_support.h"
#include "ui/html_view.h"
#include "ui/order_frm.h"
#include "ui/qt_text.h"
#include "ui/settings_frm.h"
#include "ui/settings_page_misc.h"
#include "ui/settings_page_signature.h"
#include "ui/sound_frm.h"

namespace nimbalo {

namespace {
namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Order = std::array<std::int32_t, 6>;

// The text SigBox shows while no signature is chosen (index -1).
constexpr const char* kSelect = "Select Signature to View/Edit";
// The message must match exactly, including the "\n\r" pair.
constexpr const char* kInvalidName = "Invalid Name\n\rPlease try again ..";

// A settings host that does nothing, so the form can be built without saving or applying anything.
class NoHost : public SettingsHost {
 public:
  void SaveAndApply(const SettingsControls&) override {}
  void MakeSigNow() override {}
};

// True at the first line that contains `part` anywhere; false for an empty list.
bool Holds(const Lines& lines, const std::string& part) {
  for (const std::string& line : lines) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// Only regular files are listed, so the images folder is left out. The names are sorted, which
// std::set_difference in NewFile requires.
std::vector<std::string> TemplateFiles() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(TemplatesFolder())) {
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The one template file in `after` that `before` did not have.
std::string NewFile(const std::vector<std::string>& before, const std::vector<std::string>& after) {
  std::vector<std::string> added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                      std::back_inserter(added));
  return added.size() == 1 ? added[0] : std::string();
}
}  // namespace

// Each test opens a fresh settings form on the Creator tab. It drives the form through the page's
// controls and reads the results from the preview, the global CurrentSig and Designer, the
// template files and the recorded prompts.
class CreatorPageTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();

  void startsBrowsing();
  void createAndSave();
  void createRefusals_data();
  void createRefusals();
  void saveRefusalsAndSavingOverTheLoaded();
  void editingRebuildsThePreviewOnEveryChange();
  void cancelWritesNothingAndKeepsTheDesign();
  void deleteAsksAndRefusesDefaults();
  void failedLoadLeavesNothingToSaveOver();
  void styleMenu();
  void elementMenu();
  void elementMenuFromTheKeyboard_data();
  void elementMenuFromTheKeyboard();
  void escapeAsksBeforeLosingADesign_data();
  void escapeAsksBeforeLosingADesign();
  void soundMenuMarks_data();
  void soundMenuMarks();
  void customSound();
  void orderDropsFollowThePreview_data();
  void orderDropsFollowThePreview();
  void orderCancelRestores();
  void doubleClickCopiesTheSignatureFile();
  void textSignature();
  void pictureIsShownAndSaved();

 private:
  TCreatorPage& Open();
  void Choose(const QString& name);
  // Create New with `name` answered.
  void Create(const std::string& name);
  // The element numbers in the order the HTML preview shows their samples.
  std::vector<int> PreviewOrder() const;
  std::string Sample(int number) const;

  std::unique_ptr<test::TestHome> home_;
  std::unique_ptr<test::FakeSound> sound_;
  test::ScriptedPrompt prompt_;
  NoHost host_;
  // `page_` points into `frm_`, so the two are set together in Open and cleared together in
  // cleanup.
  std::unique_ptr<TSettingsFrm> frm_;
  TCreatorPage* page_ = nullptr;
};

// Sets up like the accessibility tests, and also adds a cookie file with a single cookie so that
// the cookie sample is known.
void CreatorPageTest::init() {
  home_ = std::make_unique<test::TestHome>();
  sound_ = std::make_unique<test::FakeSound>();
  FixFolders();
  test::CopyStationCatalogue(NIMBALO_DATA_DIR);
  fs::copy(NIMBALO_DATA_DIR "/templates", TemplatesFolder(), fs::copy_options::recursive);
  RefreshSignatureList();
  RegKey::Open(Hive::CurrentUser, kMainKey, true)->WriteString("CityState", "Alabaster, Alabama");
  LoadSettings();
  // The cookie file is set after LoadSettings so that it replaces the loaded value. Its one line
  // is what Sample(2) expects.
  Options.CookieFile = DataFolder + "one-cookie.txt";
  test::WriteFile(Options.CookieFile, "The only cookie\r\n");
  CurrentSig = TSig{};
  Designer = TDesignerState{};
  prompt_ = {};
  SetUiPrompt(&prompt_);
}

// The form goes first, while the prompt and the home it may still use are in place.
void CreatorPageTest::cleanup() {
  frm_.reset();
  page_ = nullptr;
  SetUiPrompt(nullptr);
  sound_.reset();
  home_.reset();
}

// The three personal texts get distinct values so that samples 4 to 6 can be told apart in the
// preview. The form is shown so that visibility checks make sense.
TCreatorPage& CreatorPageTest::Open() {
  frm_ = std::make_unique<TSettingsFrm>(host_);
  frm_->PageControl->setCurrentWidget(frm_->CreatorPage);
  frm_->SignaturePage->PersonSig1Edit->setText(QStringLiteral("P-one"));
  frm_->SignaturePage->PersonSig2Edit->setText(QStringLiteral("P-two"));
  frm_->SignaturePage->PersonSig3Edit->setText(QStringLiteral("P-three"));
  frm_->show();
  page_ = frm_->CreatorPage;
  return *page_;
}

// setCurrentIndex does not emit `activated`, which QComboBox sends only for user picks. It is
// emitted here by hand so the page reacts as if a user picked the signature. A missing name fails
// with the name as the message.
void CreatorPageTest::Choose(const QString& name) {
  const int index = page_->SigBox->findText(name);
  QVERIFY2(index >= 0, qPrintable(name));
  page_->SigBox->setCurrentIndex(index);
  emit page_->SigBox->activated(index);
}

// The answer is queued before the click, because the click asks for the name at once.
void CreatorPageTest::Create(const std::string& name) {
  prompt_.InputAnswers = {name};
  page_->CreateSigBtn->click();
}

// The plain text each element number gives in a preview: 1 is the weather line built from the Misc
// page's PreText, 2 is the one cookie, 3 is the created-by text, and 4 to 6 are the personal texts
// in CP1252.
std::string CreatorPageTest::Sample(int number) const {
  switch (number) {
    case 1:
      return WeatherLine(ToCp1252(frm_->MiscPage->PreText->text()));
    case 2:
      return "The only cookie";
    case 3:
      return CreatedByText();
    default:
      return ToCp1252(number == 4   ? frm_->SignaturePage->PersonSig1Edit->text()
                      : number == 5 ? frm_->SignaturePage->PersonSig2Edit->text()
                                    : frm_->SignaturePage->PersonSig3Edit->text());
  }
}

// A line counts only when it is exactly a sample followed by "<BR>", so styled lines wrapped in
// spans are not counted. For the default design this gives {1, 2, 3, 4, 5, 6}.
std::vector<int> CreatorPageTest::PreviewOrder() const {
  std::vector<int> order;
  for (const std::string& line : page_->acHTMLViewer1->HTML()) {
    for (int number = 1; number <= 6; ++number) {
      if (line == Sample(number) + "<BR>") order.push_back(number);
    }
  }
  return order;
}

// Checks the state before anything is chosen: browsing, with only choosing, creating, cancelling
// and deleting enabled.
void CreatorPageTest::startsBrowsing() {
  TCreatorPage& page = Open();
  QStringList names;
  for (int i = 0; i < page.SigBox->count(); ++i)
    names << page.SigBox->itemText(i);
  // Sorted, and the rich-text template left out.
  QCOMPARE(names,
           QStringList({"Centered Signature", "Default Signature", "Eyes animated", "Text Only"}));
  QCOMPARE(page.SigBox->currentText(), QLatin1String(kSelect));
  QCOMPARE(page.SigBox->currentIndex(), -1);

  // Each control paired with the enabled state it must have right after opening. A mismatch names
  // the control.
  const struct {
    QWidget* control;
    bool enabled;
  } states[] = {
      {page.SigBox, true},       {page.SigName, false},    {page.EditSig, false},
      {page.CreateSigBtn, true}, {page.SaveSigBtn, false}, {page.HIGButton4, true},
      {page.DeleteSigBtn, true}, {page.SigHtml, false},    {page.SigWeather, false},
      {page.SigPerson1, false},  {page.Seperator, false},  {page.CenterRadioButton, false},
      {page.PicButton, false},   {page.StyleBtn, false},   {page.SoundBtn, false},
      {page.OrderBtn, false}};
  for (const auto& s : states)
    QVERIFY2(s.control->isEnabled() == s.enabled, qPrintable(s.control->objectName()));
  for (QCheckBox* box : {page.SigPerson1, page.SigPerson2, page.SigPerson3, page.SigCreated,
                         page.SigWeather, page.SigCookie, page.Seperator})
    QVERIFY(box->isChecked());
  QVERIFY(page.LeftRadioButton->isChecked());
  QCOMPARE(page.PreviewPlace->currentWidget(), page.acHTMLViewer1);
  // The preview area must have this exact size in pixels.
  QCOMPARE(page.PreviewPlace->size(), QSize(600, 153));
  QCOMPARE(page.SigCreated->text(), QStringLiteral("Display \"Created by Nimbalo\""));
  QCOMPARE(page.SigHtml->toolTip(),
           QStringLiteral("Must be enabled to have pictures and colorful signatures!"));
  QCOMPARE(page.EditSig->toolTip(), QStringLiteral("Click to edit the selected signature.."));
  QVERIFY(prompt_.Calls.empty());
}

// SoundMode is set to 2 beforehand, so the reset to 0 done by Create can be seen.
void CreatorPageTest::createAndSave() {
  TCreatorPage& page = Open();
  CurrentSig.SoundMode = 2;
  Create("My Sig");
  // The recorded input prompt is the caption, the text and the default answer joined with '|'.
  // Creating is expected to ask for the name only, with no message.
  QCOMPARE(prompt_.Inputs, Lines{"Creating New Signature|Enter the Name for your new Signature|"
                                 "Example: My New Signature"});
  QVERIFY(prompt_.Calls.empty());
  QVERIFY(!page.EditSig->isEnabled());
  QVERIFY(page.SigName->isEnabled());
  QCOMPARE(page.SigName->text(), QStringLiteral("My Sig"));
  QVERIFY(page.SaveSigBtn->isEnabled());
  QVERIFY(page.SigHtml->isEnabled() && page.SigHtml->isChecked());
  QVERIFY(page.SigWeather->isEnabled() && page.OrderBtn->isEnabled() &&
          page.PicButton->isEnabled());
  QCOMPARE(CurrentSig.SoundMode, 0);
  QVERIFY(page.Off1->isChecked() && !page.Custom1->isChecked());
  const Lines& preview = page.acHTMLViewer1->HTML();
  // A new design starts with the separator line, then the table and the left-aligned white cell,
  // then the six samples in the default order.
  QCOMPARE(preview.front(), std::string("-- <BR>"));
  QCOMPARE(preview[1], std::string("<TABLE BORDER=\"0\" CELLSPACING=\"1\" WIDTH=\"100%\" "
                                   "id=\"AutoNumber1\" BORDERCOLOR=\"\" >"));
  QCOMPARE(preview[2], std::string("<TR><TD WIDTH=\"100%\" ALIGN=\"LEFT\" BGCOLOR=\"#FFFFFF\">"));
  QCOMPARE(PreviewOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  // Unchecking the cookie drops element 2 from the preview at once.
  page.SigCookie->click();
  QCOMPARE(PreviewOrder(), (std::vector<int>{1, 3, 4, 5, 6}));
  page.CenterRadioButton->click();
  QVERIFY(Holds(page.acHTMLViewer1->HTML(), "ALIGN=\"CENTER\""));
  const Lines shown = page.acHTMLViewer1->HTML();

  // The file list is taken before saving, so NewFile can find the name the save chose.
  const auto before = TemplateFiles();
  page.SaveSigBtn->click();
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text, std::string("Your new Signature has been saved .."));
  const std::string file = NewFile(before, TemplateFiles());
  QVERIFY(!file.empty());
  const std::string saved = test::ReadFile(TemplatesFolder() + file);
  QVERIFY(saved.find("<!-- NAME: My Sig -->\r\n") != std::string::npos);
  QVERIFY(saved.find("ALIGN=\"CENTER\"") != std::string::npos);
  // The cookie was unchecked, so the saved template has no cookie placeholder.
  QVERIFY(saved.find("%COOKIE%") == std::string::npos);
  QVERIFY(page.SigBox->findText(QStringLiteral("My Sig")) >= 0);
  // After the save the list holds the new name, but nothing is chosen.
  QCOMPARE(page.SigBox->currentText(), QLatin1String(kSelect));
  // Back to browsing; the preview keeps the saved design.
  QVERIFY(!page.SaveSigBtn->isEnabled() && !page.SigHtml->isEnabled());
  QVERIFY(!page.EditSig->isEnabled() && !page.EditSig->isChecked());
  QVERIFY(page.SigName->text().isEmpty());
  QVERIFY(!page.SigWeather->isEnabled() && !page.OrderBtn->isEnabled());
  QVERIFY(page.CreateSigBtn->isEnabled());
  QVERIFY(Designer.TemplatePath.empty());
  // Going back to browsing leaves the preview showing the saved design.
  QCOMPARE(page.acHTMLViewer1->HTML(), shown);
}

// An empty answer list means the prompt gets no answer, which the page treats as cancelled. An
// empty message marks a name that is accepted: "default signature" differs from the stored name
// only in case, and the name check accepts it.
void CreatorPageTest::createRefusals_data() {
  QTest::addColumn<QStringList>("answers");
  QTest::addColumn<QString>("message");
  QTest::newRow("empty") << QStringList{""} << kInvalidName;
  QTest::newRow("the example") << QStringList{"Example: My New Signature"} << kInvalidName;
  QTest::newRow("cancelled") << QStringList{} << kInvalidName;
  QTest::newRow("in use") << QStringList{"Default Signature"}
                          << "Invalid signature name, already exists \n\rPlease try again ..";
  QTest::newRow("in use in another case") << QStringList{"default signature"} << QString();
}

void CreatorPageTest::createRefusals() {
  QFETCH(QStringList, answers);
  QFETCH(QString, message);
  TCreatorPage& page = Open();
  for (const QString& answer : answers)
    prompt_.InputAnswers.push_back(answer.toStdString());
  page.CreateSigBtn->click();
  // An accepted name starts a design with no message, so Save is enabled.
  if (message.isEmpty()) {
    QVERIFY(prompt_.Calls.empty());
    QVERIFY(page.SaveSigBtn->isEnabled());
    return;
  }
  // Every refusal shows one error and leaves the page browsing, with the name cleared.
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text, message.toStdString());
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Error"));
  QCOMPARE(prompt_.Calls[0].Icon, PromptIcon::Error);
  QVERIFY(!page.SaveSigBtn->isEnabled());
  QVERIFY(!page.SigWeather->isEnabled());
  QVERIFY(page.SigName->text().isEmpty());
}

// The two refused saves come first. Then a loaded signature is edited and saved again.
void CreatorPageTest::saveRefusalsAndSavingOverTheLoaded() {
  TCreatorPage& page = Open();
  Create("Mine");
  const auto files = TemplateFiles();
  page.SigName->clear();
  page.SaveSigBtn->click();
  page.SigName->setText(QStringLiteral("Default Signature"));
  page.SaveSigBtn->click();
  QCOMPARE(prompt_.Calls.size(), std::size_t{2});
  QCOMPARE(prompt_.Calls[0].Text,
           std::string("Your new \"Signature Name\" is empty!\n\r\n\rPlease give the new "
                       "signature a name and \n\rtry again.."));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Error"));
  // The empty-name message has the caption "Error" but the information icon.
  QCOMPARE(prompt_.Calls[0].Icon, PromptIcon::Information);
  QCOMPARE(prompt_.Calls[1].Text,
           std::string("Invalid Name, already exists \n\rPlease try again .."));
  QCOMPARE(prompt_.Calls[1].Icon, PromptIcon::Error);
  // Neither refused save wrote a file.
  QCOMPARE(TemplateFiles(), files);
  QVERIFY(page.SaveSigBtn->isEnabled());

  // Editing a loaded signature saves over it under the same name.
  prompt_.Calls.clear();
  // The loaded template is saved over nb_html.htm under its own name, so the file list stays the
  // same.
  Choose(QStringLiteral("Default Signature"));
  page.EditSig->click();
  page.SigCookie->click();
  page.SaveSigBtn->click();
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text, std::string("Your changes have been saved.."));
  QCOMPARE(TemplateFiles(), files);
  const std::string saved = test::ReadFile(TemplatesFolder() + "nb_html.htm");
  QVERIFY(saved.find("<!-- NAME: Default Signature -->") != std::string::npos);
  QVERIFY(saved.find("%COOKIE%") == std::string::npos);
}

// Choosing a signature only loads it. Changes rebuild the preview only after Edit is pressed.
void CreatorPageTest::editingRebuildsThePreviewOnEveryChange() {
  TCreatorPage& page = Open();
  Choose(QStringLiteral("Default Signature"));
  QVERIFY(prompt_.Calls.empty());
  QVERIFY(page.EditSig->isEnabled() && !page.EditSig->isChecked());
  QCOMPARE(page.SigName->text(), QStringLiteral("Default Signature"));
  QVERIFY(!page.SigName->isEnabled() && !page.SigWeather->isEnabled());
  QVERIFY(page.SigHtml->isChecked());
  // The stored template, filled with the samples.
  const Lines stored = page.acHTMLViewer1->HTML();
  QVERIFY(Holds(stored, "<!-- CREATED BY: Nimbalo"));
  QVERIFY(Holds(stored, Sample(1)));
  // When not editing, a direct call to HandleSigOptions leaves the stored preview untouched.
  page.HandleSigOptions();  // not editing: nothing is rebuilt
  QCOMPARE(page.acHTMLViewer1->HTML(), stored);

  page.EditSig->click();
  QVERIFY(page.SaveSigBtn->isEnabled() && page.SigName->isEnabled());
  QVERIFY(page.SigWeather->isEnabled() && !page.CreateSigBtn->isEnabled());
  // Pressing Edit does not rebuild yet. The first change does, which drops the template's CREATED
  // BY comment.
  QCOMPARE(page.acHTMLViewer1->HTML(), stored);

  page.CenterRadioButton->click();
  QCOMPARE(CurrentSig.Alignment, std::string("CENTER"));
  QVERIFY(Holds(page.acHTMLViewer1->HTML(), "ALIGN=\"CENTER\""));
  QVERIFY(!Holds(page.acHTMLViewer1->HTML(), "<!-- CREATED BY:"));
  page.SigWeather->click();
  QVERIFY(!Holds(page.acHTMLViewer1->HTML(), Sample(1)));
  // The loaded template had no separator, so this click checks it and the line is added.
  page.Seperator->click();  // the template had none
  QCOMPARE(page.acHTMLViewer1->HTML().front(), std::string("-- <BR>"));

  page.SaveSigBtn->click();
  QCOMPARE(prompt_.Calls.back().Text, std::string("Your changes have been saved.."));
  const std::string saved = test::ReadFile(TemplatesFolder() + "nb_html.htm");
  QVERIFY(saved.find("ALIGN=\"CENTER\"") != std::string::npos);
  QVERIFY(saved.find("%WEATHER%") == std::string::npos);
  // The saved separator uses &nbsp; and carries a marker comment in front.
  QVERIFY(saved.find("<!-- SEPARATOR -->\r\n--&nbsp;<BR>") != std::string::npos);
  // The registry maps the template file name to the shown signature name.
  QCOMPARE(RegKey::Open(Hive::CurrentUser, kSigsKey, false)->Read("nb_html.htm")->Data,
           std::string("Default Signature"));
  // After saving, the page is browsing again: Create is enabled and Save is not.
  QVERIFY(page.CreateSigBtn->isEnabled() && !page.SaveSigBtn->isEnabled());
}

// The cancel button ends editing without writing. The design stays in CurrentSig and in the
// preview, here with the right alignment.
void CreatorPageTest::cancelWritesNothingAndKeepsTheDesign() {
  TCreatorPage& page = Open();
  Choose(QStringLiteral("Default Signature"));
  page.EditSig->click();
  page.RightRadioButton->click();
  const std::string stored = test::ReadFile(TemplatesFolder() + "nb_html.htm");
  const Lines shown = page.acHTMLViewer1->HTML();
  page.HIGButton4->click();
  QVERIFY(Designer.TemplatePath.empty());
  QVERIFY(page.CreateSigBtn->isEnabled());
  QVERIFY(!page.SigWeather->isEnabled() && !page.PicButton->isEnabled());
  QVERIFY(!page.EditSig->isEnabled() && !page.EditSig->isChecked());
  QVERIFY(page.SigName->text().isEmpty());
  QVERIFY(!page.SaveSigBtn->isEnabled());
  QVERIFY(!page.SigHtml->isEnabled() && page.SigHtml->isChecked());
  QCOMPARE(page.SigBox->currentIndex(), -1);
  QCOMPARE(page.SigBox->currentText(), QLatin1String(kSelect));
  QCOMPARE(test::ReadFile(TemplatesFolder() + "nb_html.htm"), stored);
  QCOMPARE(page.acHTMLViewer1->HTML(), shown);
  QCOMPARE(CurrentSig.Alignment, std::string("RIGHT"));
  QVERIFY(prompt_.Calls.empty());
}

void CreatorPageTest::deleteAsksAndRefusesDefaults() {
  TCreatorPage& page = Open();
  // With nothing chosen, Delete does nothing and asks nothing.
  page.DeleteSigBtn->click();  // nothing chosen
  QVERIFY(prompt_.Calls.empty());

  Create("Gone soon");
  page.SaveSigBtn->click();
  // The starting contents of the template folder, given by name. `images` is a folder that
  // TemplateFiles leaves out, which does not affect the difference.
  const std::string file = NewFile({"eyes-animated.htm", "images", "nb_centered_html.htm",
                                    "nb_html.htm", "nb_rtf.rtf", "nb_text.txt"},
                                   TemplateFiles());
  QVERIFY(!file.empty());
  Choose(QStringLiteral("Gone soon"));
  prompt_.Calls.clear();
  // Answering Cancel keeps the file and keeps the choice.
  prompt_.Answers = {PromptResult::Cancel};
  page.DeleteSigBtn->click();
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text, std::string("Delete Gone soon Template File?"));
  QVERIFY(test::FileExists(TemplatesFolder() + file));
  QCOMPARE(page.SigBox->currentText(), QStringLiteral("Gone soon"));

  // Answering OK removes the file and the list entry, clears both previews and leaves nothing to
  // edit or save.
  prompt_.Answers = {PromptResult::Ok};
  page.DeleteSigBtn->click();
  QVERIFY(!test::FileExists(TemplatesFolder() + file));
  QCOMPARE(page.SigBox->findText(QStringLiteral("Gone soon")), -1);
  QCOMPARE(page.SigBox->currentText(), QLatin1String(kSelect));
  QVERIFY(page.acHTMLViewer1->HTML().empty());
  QVERIFY(page.SigMemo->toPlainText().isEmpty());
  QVERIFY(!page.EditSig->isEnabled() && !page.SaveSigBtn->isEnabled());

  prompt_.Calls.clear();
  // The default templates cannot be deleted. The refusal is the only prompt, and the entry stays.
  Choose(QStringLiteral("Default Signature"));
  page.DeleteSigBtn->click();
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Text, std::string("Cannot delete default templates!"));
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Nimbalo"));
  QVERIFY(page.SigBox->findText(QStringLiteral("Default Signature")) >= 0);
}

// A registry entry points at a file that does not exist. Loading it shows an error and must also
// drop what the earlier load allowed, so Edit is no longer offered.
void CreatorPageTest::failedLoadLeavesNothingToSaveOver() {
  RegKey::Open(Hive::CurrentUser, kSigsKey, true)->WriteString("gone.htm", "Gone");
  TCreatorPage& page = Open();
  Choose(QStringLiteral("Default Signature"));
  QVERIFY(page.EditSig->isEnabled());
  Choose(QStringLiteral("Gone"));
  QCOMPARE(prompt_.Calls.size(), std::size_t{1});
  QCOMPARE(prompt_.Calls[0].Caption, std::string("Error"));
  QVERIFY(!page.EditSig->isEnabled());
  QVERIFY(!page.SigWeather->isEnabled());
}

// Element 5 is made bold first, so the reset below can be seen to keep element styles.
void CreatorPageTest::styleMenu() {
  TCreatorPage& page = Open();
  Create("Styled");
  CurrentSig.Styles[5].Bold = true;
  // MenuItem finds an action by the tag the page gives it. Here tag 13 on the border menu is the
  // width 3, as the checks below show.
  QAction* width3 = page.MenuItem(page.BorderMenu, 13);
  page.StyleBtn->click();
  QVERIFY(page.StyleMenu->isVisible());
  QVERIFY(!width3->isChecked());
  page.StyleMenu->hide();

  // A width without a colour gives a black border.
  width3->trigger();
  QCOMPARE(CurrentSig.BorderWidth, std::string("3"));
  QCOMPARE(CurrentSig.BorderColor, std::string("000000"));
  QVERIFY(Holds(page.acHTMLViewer1->HTML(), "BORDER=\"3\""));
  page.StyleBtn->click();
  QVERIFY(width3->isChecked());
  page.StyleMenu->hide();

  // "Border Color" starts at the border's colour and sets the width back to 1.
  prompt_.ColorAnswers = {0x00FF00};
  page.MenuItem(page.StyleMenu, 2)->trigger();
  QCOMPARE(prompt_.ColorStarts.back(), 0x000000u);
  QCOMPARE(CurrentSig.BorderColor, std::string("00FF00"));
  QCOMPARE(CurrentSig.BorderWidth, std::string("1"));

  prompt_.ColorAnswers = {0x123456};
  page.MenuItem(page.StyleMenu, 1)->trigger();
  // The cell colour dialog starts at the current cell colour, which is white by default.
  QCOMPARE(prompt_.ColorStarts.back(), 0xFFFFFFu);
  QCOMPARE(CurrentSig.CellColor, std::string("123456"));
  QVERIFY(Holds(page.acHTMLViewer1->HTML(), "BGCOLOR=\"#123456\""));
  // Cancelled: nothing changes, nothing is rebuilt.
  const Lines shown = page.acHTMLViewer1->HTML();
  // PreText is changed so that a rebuild would show "Rebuilt". No colour answer is left, so the
  // dialog counts as cancelled and the preview must stay the same.
  frm_->MiscPage->PreText->setText(QStringLiteral("Rebuilt"));
  page.MenuItem(page.StyleMenu, 1)->trigger();
  QCOMPARE(prompt_.ColorStarts.back(), 0x123456u);
  QCOMPARE(CurrentSig.CellColor, std::string("123456"));
  QCOMPARE(page.acHTMLViewer1->HTML(), shown);

  // Item 3 resets the cell colour and the border, but element styles such as the bold of element 5
  // stay. It rebuilds, so "Rebuilt" now shows.
  page.MenuItem(page.StyleMenu, 3)->trigger();
  QCOMPARE(CurrentSig.CellColor, std::string("FFFFFF"));
  QCOMPARE(CurrentSig.BorderWidth, std::string("0"));
  QCOMPARE(CurrentSig.BorderColor, std::string());
  QVERIFY(CurrentSig.Styles[5].Bold);
  QVERIFY(Holds(page.acHTMLViewer1->HTML(), "Rebuilt"));
}

// Element 5 gets a full style first, so the menus opened on it can be checked against those
// values.
void CreatorPageTest::elementMenu() {
  TCreatorPage& page = Open();
  Create("Fancy");
  CurrentSig.Styles[5].Bold = true;
  CurrentSig.FontFamily[5] = "Comic Sans MS";
  CurrentSig.FontSize[5] = "14";
  CurrentSig.TextColor[5] = "FF0000";
  CurrentSig.BackColor[5] = "00ff00";
  // The context menu of the weather box targets style element 5, and the cookie's targets element
  // 6.
  emit page.SigWeather->customContextMenuRequested(QPoint(2, 2));
  QVERIFY(page.SigPopupMenu->isVisible());
  page.SigPopupMenu->hide();
  QCOMPARE(Designer.StyleTarget, 5);
  QVERIFY(page.MenuItem(page.SigPopupMenu, 1)->isChecked());
  QVERIFY(!page.MenuItem(page.SigPopupMenu, 2)->isChecked());
  // Font tag 13 is marked for Comic Sans MS and size tag 24 for 14; the other tags checked are
  // not.
  for (const auto& [tag, checked] : {std::pair{13, true}, {11, false}, {19, false}})
    QCOMPARE(page.MenuItem(page.FontMenu, tag)->isChecked(), checked);
  QVERIFY(page.MenuItem(page.FontSizeMenu, 24)->isChecked());
  QVERIFY(!page.MenuItem(page.FontSizeMenu, 22)->isChecked());

  prompt_.ColorAnswers = {0x0000FF};
  page.MenuItem(page.SigPopupMenu, 4)->trigger();
  QCOMPARE(prompt_.ColorStarts.back(), 0xFF0000u);
  QCOMPARE(CurrentSig.TextColor[5], std::string("0000FF"));
  // A cancelled colour changes nothing but still rebuilds.
  frm_->MiscPage->PreText->setText(QStringLiteral("Rebuilt"));
  page.MenuItem(page.SigPopupMenu, 5)->trigger();
  QCOMPARE(prompt_.ColorStarts.back(), 0x00FF00u);
  QCOMPARE(CurrentSig.BackColor[5], std::string("00ff00"));
  page.MenuItem(page.SigPopupMenu, 2)->trigger();
  QVERIFY(CurrentSig.Styles[5].Italic);
  // The full line for element 5: bold, italic and a span with font, colour, size and background,
  // closed in the order shown.
  QVERIFY(Holds(page.acHTMLViewer1->HTML(),
                "<B><I><SPAN STYLE=\"font-family: Comic Sans MS; color: #0000FF; font-size: "
                "14pt; background-color: #00ff00\">" +
                    Sample(1) + "</B></I></SPAN><BR>"));

  // Another element: a font or a size gives it its span.
  emit page.SigCookie->customContextMenuRequested(QPoint(2, 2));
  page.SigPopupMenu->hide();
  QCOMPARE(Designer.StyleTarget, 6);
  QVERIFY(!page.MenuItem(page.SigPopupMenu, 1)->isChecked());
  QVERIFY(!page.MenuItem(page.FontMenu, 13)->isChecked());
  // Element 6 had no style. Choosing font tag 19 (Tahoma) and size tag 21 (8) gives it a span by
  // setting Styled.
  page.MenuItem(page.FontMenu, 19)->trigger();
  page.MenuItem(page.FontSizeMenu, 21)->trigger();
  QVERIFY(CurrentSig.Styles[6].Styled);
  QCOMPARE(CurrentSig.FontFamily[6], std::string("Tahoma"));
  QCOMPARE(CurrentSig.FontSize[6], std::string("8"));
  // The target is now element 6, so the italic of element 5 must stay as it was.
  page.MenuItem(page.SigPopupMenu, 255)->trigger();
  QCOMPARE(CurrentSig.Styles[5].Italic, true);
}

void CreatorPageTest::elementMenuFromTheKeyboard_data() {
  QTest::addColumn<bool>("menuKey");
  QTest::newRow("Menu key") << true;
  QTest::newRow("Shift+F10") << false;
}

// The element menu must open from the keyboard on the focused box, with either the Menu key or
// Shift+F10.
void CreatorPageTest::elementMenuFromTheKeyboard() {
  QFETCH(bool, menuKey);
  TCreatorPage& page = Open();
  frm_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(frm_.get()));
  Create("Keys");
  // TabFocusReason gives the box focus as keyboard navigation would.
  page.SigCookie->setFocus(Qt::TabFocusReason);
  test::KeyboardContextMenu(frm_.get(), menuKey);
  QVERIFY(page.SigPopupMenu->isVisible());
  page.SigPopupMenu->hide();
  QCOMPARE(Designer.StyleTarget, 6);
}

// Escape closes the form at once when nothing is being designed. During a design it asks first,
// and closes only on Yes.
void CreatorPageTest::escapeAsksBeforeLosingADesign_data() {
  QTest::addColumn<bool>("designing");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closed");
  QTest::newRow("nothing designed") << false << int(PromptResult::No) << true;
  QTest::newRow("design kept") << true << int(PromptResult::No) << false;
  QTest::newRow("design thrown away") << true << int(PromptResult::Yes) << true;
}

void CreatorPageTest::escapeAsksBeforeLosingADesign() {
  QFETCH(bool, designing);
  QFETCH(int, answer);
  QFETCH(bool, closed);
  TCreatorPage& page = Open();
  if (designing) Create("Unsaved");
  prompt_.Calls.clear();
  prompt_.Answers = {static_cast<PromptResult>(answer)};
  page.SigBox->setFocus();
  // Escape on a control inside the form reaches the dialog, which rejects it if allowed.
  QTest::keyClick(page.SigBox, Qt::Key_Escape);
  QCOMPARE(frm_->isVisible(), !closed);
  // A closed form ended through reject, not through OK.
  if (closed) QCOMPARE(frm_->result(), int(QDialog::Rejected));
  QCOMPARE(prompt_.Calls.size(), std::size_t(designing ? 1 : 0));
  if (designing) {
    const test::PromptCall& call = prompt_.Calls[0];
    QCOMPARE(call.Text,
             std::string("Your signature design is not saved. Close the settings and lose it?"));
    QCOMPARE(call.Caption, std::string("Confirm"));
    QCOMPARE(call.Buttons, PromptButtons::YesNoDefaultNo);
  }
}

// Mode 1 (automatic) marks neither Off nor Custom.
void CreatorPageTest::soundMenuMarks_data() {
  QTest::addColumn<int>("mode");
  QTest::addColumn<bool>("off");
  QTest::addColumn<bool>("custom");
  QTest::newRow("none") << 0 << true << false;
  QTest::newRow("automatic") << 1 << false << false;
  QTest::newRow("custom") << 2 << false << true;
}

void CreatorPageTest::soundMenuMarks() {
  QFETCH(int, mode);
  QFETCH(bool, off);
  QFETCH(bool, custom);
  TCreatorPage& page = Open();
  Create("Loud");
  CurrentSig.SoundMode = mode;
  CurrentSig.SoundFile = "/some/bell.wav";
  CurrentSig.SoundLoops = 4;
  page.SoundBtn->click();
  QVERIFY(page.SoundMenu->isVisible());
  page.SoundMenu->hide();
  QCOMPARE(page.Off1->isChecked(), off);
  QCOMPARE(page.Custom1->isChecked(), custom);
  // Off sets only the mode. The file and the loop count stay for a later Custom.
  page.Off1->trigger();
  QCOMPARE(CurrentSig.SoundMode, 0);
  QVERIFY(page.Off1->isChecked() && !page.Custom1->isChecked());
  QCOMPARE(CurrentSig.SoundFile, std::string("/some/bell.wav"));
  QCOMPARE(CurrentSig.SoundLoops, 4);
}

// The sound file only needs to exist; its four bytes are never played for real, because FakeSound
// stands in for playback.
void CreatorPageTest::customSound() {
  TCreatorPage& page = Open();
  Create("Loud");
  const std::string bell = home_->Root() + "/bell.wav";
  test::WriteFile(bell, "RIFF");
  // The hook is registered before Custom is triggered, because the sound dialog is modal and the
  // trigger returns only after it closes.
  const auto custom = [&](std::function<void(TSoundFrm*)> act) {
    test::OnNextModal([act](QWidget* modal) {
      auto* frm = qobject_cast<TSoundFrm*>(modal);
      QVERIFY(frm != nullptr);
      act(frm);
    });
    page.Custom1->trigger();
  };

  custom([&](TSoundFrm* frm) {
    frm->SoundEdit->setText(FromPath(bell));
    frm->UpDown1->setValue(3);
    // acBitBtn2 plays the chosen file through FakeSound, and acBitBtn1 is OK.
    frm->acBitBtn2->click();
    QCOMPARE(sound_->Log.Playing, bell);
    frm->acBitBtn1->click();
  });
  QCOMPARE(sound_->Log.Playing, std::string());  // the dialog took its sound along
  QCOMPARE(CurrentSig.SoundMode, 2);
  QCOMPARE(CurrentSig.SoundFile, bell);
  QCOMPARE(CurrentSig.SoundLoops, 3);
  QVERIFY(!page.Off1->isChecked() && page.Custom1->isChecked());

  // Closed without OK: only the repeat choice lands.
  page.Off1->trigger();
  QString shownFile;
  custom([&](TSoundFrm* frm) {
    shownFile = frm->SoundEdit->text();
    frm->SoundEdit->setText(QStringLiteral("/elsewhere.wav"));
    frm->RadioButton2->click();
    frm->reject();
  });
  // The dialog opens with the stored file. After a reject, only the repeat choice (SoundForever)
  // is kept; the mode and the file stay as before.
  QCOMPARE(shownFile, FromPath(bell));
  QCOMPARE(CurrentSig.SoundMode, 0);
  QCOMPARE(CurrentSig.SoundForever, 1);
  QCOMPARE(CurrentSig.SoundFile, bell);
  QVERIFY(page.Off1->isChecked() && !page.Custom1->isChecked());

  // OK with a file that is not there takes nothing.
  custom([&](TSoundFrm* frm) {
    frm->SoundEdit->setText(FromPath(home_->Root() + "/gone.wav"));
    frm->acBitBtn1->click();
  });
  QCOMPARE(CurrentSig.SoundMode, 0);
  QCOMPARE(CurrentSig.SoundFile, bell);
  QVERIFY(prompt_.Calls.empty());
}

// The rows trace drops on the list, whose starting order is 1 to 6. Dragging Cookie (2) down onto
// Personal Text2 (5) puts it after that entry: {1, 3, 4, 5, 2, 6}. Dragging Personal Text2 up onto
// Cookie puts it before: {1, 5, 2, 3, 4, 6}. A drop below the last entry moves the item to the
// end.
void CreatorPageTest::orderDropsFollowThePreview_data() {
  QTest::addColumn<QString>("dragged");
  QTest::addColumn<QString>("onto");  // empty: below the last entry
  QTest::addColumn<QList<int>>("expected");
  QTest::newRow("down lands after") << "Cookie"
                                    << "Personal Text2" << QList{1, 3, 4, 5, 2, 6};
  QTest::newRow("up lands before") << "Personal Text2"
                                   << "Cookie" << QList{1, 5, 2, 3, 4, 6};
  QTest::newRow("on itself") << "Sign Nimbalo"
                             << "Sign Nimbalo" << QList{1, 2, 3, 4, 5, 6};
  QTest::newRow("on the last") << "Weather"
                               << "Personal Text3" << QList{2, 3, 4, 5, 6, 1};
  QTest::newRow("below the list") << "Cookie"
                                  << "" << QList{1, 3, 4, 5, 6, 2};
}

void CreatorPageTest::orderDropsFollowThePreview() {
  QFETCH(QString, dragged);
  QFETCH(QString, onto);
  QFETCH(QList<int>, expected);
  const std::vector<int> order(expected.begin(), expected.end());
  TCreatorPage& page = Open();
  Create("Ordered");
  QStringList entries;
  std::vector<int> previewAfterDrop;
  test::OnNextModal([&](QWidget* modal) {
    auto* frm = qobject_cast<TOrderFrm*>(modal);
    QVERIFY(frm != nullptr);
    QCOMPARE(frm->windowTitle(), QStringLiteral("Select Order"));
    QCOMPARE(frm->Label1->text(), QStringLiteral("Drag selection with mouse"));
    for (int i = 0; i < frm->ListBox1->count(); ++i)
      entries << frm->ListBox1->item(i)->text();
    QListWidget* list = frm->ListBox1;
    list->setCurrentItem(list->findItems(dragged, Qt::MatchExactly).front());
    // The point below the list lies 10 pixels under the last entry. The check below makes sure it
    // is still inside the viewport.
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    const QPoint at =
        onto.isEmpty()
            ? QPoint(last.center().x(), last.bottom() + 10)
            : list->visualItemRect(list->findItems(onto, Qt::MatchExactly).front()).center();
    QVERIFY(list->viewport()->rect().contains(at));
    // The drop handler is called directly with the point, without a real drag.
    frm->ListBox1DragDrop(at);
    // The preview is read while the dialog is still open, which shows that each drop rebuilds it
    // at once.
    previewAfterDrop = PreviewOrder();
    frm->OkBtn->click();
  });
  page.OrderBtn->click();
  QCOMPARE(entries, QStringList({"Weather", "Cookie", "Sign Nimbalo", "Personal Text1",
                                 "Personal Text2", "Personal Text3"}));
  QCOMPARE(std::vector<int>(CurrentSig.Order.begin(), CurrentSig.Order.end()), order);
  QCOMPARE(previewAfterDrop, order);
  QCOMPARE(PreviewOrder(), order);
}

// A starting order of {3, 1, 2, 4, 5, 6} is applied and the preview rebuilt, so the list opens in
// that order.
void CreatorPageTest::orderCancelRestores() {
  TCreatorPage& page = Open();
  Create("Ordered");
  CurrentSig.Order = {3, 1, 2, 4, 5, 6};
  page.HandleSigOptions();
  QStringList entries;
  Order afterDrops{};
  test::OnNextModal([&](QWidget* modal) {
    auto* frm = qobject_cast<TOrderFrm*>(modal);
    QVERIFY(frm != nullptr);
    QListWidget* list = frm->ListBox1;
    for (int i = 0; i < list->count(); ++i)
      entries << list->item(i)->text();
    // Row 0 is dropped onto row 4 twice. The first drop moves 3 after 5, giving {1, 2, 4, 5, 3,
    // 6}. The second moves 1 after 3, giving {2, 4, 5, 3, 1, 6}.
    for (int drop = 0; drop < 2; ++drop) {
      list->setCurrentRow(0);
      frm->ListBox1DragDrop(list->visualItemRect(list->item(4)).center());
    }
    afterDrops = CurrentSig.Order;
    frm->reject();  // any closing but OK counts as Cancel
  });
  page.OrderBtn->click();
  QCOMPARE(entries, QStringList({"Sign Nimbalo", "Weather", "Cookie", "Personal Text1",
                                 "Personal Text2", "Personal Text3"}));
  QCOMPARE(afterDrops, (Order{2, 4, 5, 3, 1, 6}));
  // Closing the dialog without OK restores the order from before it opened, in CurrentSig and in
  // the preview.
  QCOMPARE(CurrentSig.Order, (Order{3, 1, 2, 4, 5, 6}));
  QCOMPARE(PreviewOrder(), (std::vector<int>{3, 1, 2, 4, 5, 6}));

  // OK without a drop changes nothing.
  test::OnNextModal([](QWidget* modal) { qobject_cast<TOrderFrm*>(modal)->OkBtn->click(); });
  page.OrderBtn->click();
  QCOMPARE(CurrentSig.Order, (Order{3, 1, 2, 4, 5, 6}));
}

// Double-clicking the box copies the path of the signature file for the chosen template, SIG_ plus
// the template's file name in the signature folder. With nothing chosen, the clipboard is left
// alone.
void CreatorPageTest::doubleClickCopiesTheSignatureFile() {
  TCreatorPage& page = Open();
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  QTest::mouseDClick(page.SigBox->lineEdit(), Qt::LeftButton);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
  Choose(QStringLiteral("Default Signature"));
  QTest::mouseDClick(page.SigBox->lineEdit(), Qt::LeftButton);
  QCOMPARE(QGuiApplication::clipboard()->text(), FromPath(Options.SigFolder + "SIG_nb_html.htm"));
}

// Loading a text template switches the preview to the memo, with HTML off.
void CreatorPageTest::textSignature() {
  TCreatorPage& page = Open();
  Choose(QStringLiteral("Text Only"));
  QVERIFY(Designer.TextMode);
  QCOMPARE(page.PreviewPlace->currentWidget(), page.SigMemo);
  QVERIFY(!page.SigHtml->isChecked());
  QVERIFY(page.EditSig->isEnabled());
  QVERIFY(page.SigMemo->toPlainText().contains(FromCp1252(Sample(1))));

  // A new design takes the kind of the template loaded last.
  Create("Plain");
  QCOMPARE(page.PreviewPlace->currentWidget(), page.SigMemo);
  QVERIFY(!page.PicButton->isEnabled() && !page.StyleBtn->isEnabled());
  QVERIFY(!page.SoundBtn->isEnabled() && page.OrderBtn->isEnabled());
  QVERIFY(!page.Seperator->isChecked());  // as the text template had it
  page.Seperator->click();
  page.SigCookie->click();
  QStringList expected{"--"};
  for (int number : {1, 3, 4, 5, 6})
    expected << FromCp1252(Sample(number));
  // The memo lines are joined with '\n'. The saved file instead uses "\r\n" and placeholders in
  // place of the samples, and the cookie line is left out.
  QCOMPARE(page.SigMemo->toPlainText(), expected.join(QLatin1Char('\n')));

  const auto before = TemplateFiles();
  page.SaveSigBtn->click();
  const std::string file = NewFile(before, TemplateFiles());
  QVERIFY(file.ends_with(".txt"));
  QCOMPARE(test::ReadFile(TemplatesFolder() + file),
           std::string("--\r\n%WEATHER%\r\n%SIGN_NIMBALO%\r\n%PERSONAL_MSG1%\r\n"
                       "%PERSONAL_MSG2%\r\n%PERSONAL_MSG3%\r\n"));
}

void CreatorPageTest::pictureIsShownAndSaved() {
  TCreatorPage& page = Open();
  Create("Pictured");
  const std::string picture = home_->Root() + "/my sun.png";
  fs::copy_file(TemplatesFolder() + "images/sun_cloud.png", picture);
  // The first choice answers the first file dialog. The nullopt makes the second one count as
  // cancelled.
  prompt_.Choices = {picture, std::nullopt};
  page.PicButton->click();
  QCOMPARE(prompt_.Dialogs.back(),
           "Open Picture|Pictures (*.gif *.jpg *.jpeg *.png *.bmp *.ico)|" + ImagesFolder());
  QCOMPARE(Designer.PicturePath, picture);
  // The picture line comes fourth, after the separator, table and cell lines.
  QCOMPARE(page.acHTMLViewer1->HTML()[3], "<img src=\"" + picture + "\"><BR>");
  page.PicButton->click();  // cancelled: the picture stays
  QCOMPARE(Designer.PicturePath, picture);

  const auto before = TemplateFiles();
  page.SaveSigBtn->click();
  const std::string saved = test::ReadFile(TemplatesFolder() + NewFile(before, TemplateFiles()));
  QVERIFY(saved.find("<!-- IMAGE_TOP -->") != std::string::npos);
  // Saving copies the picture into the images folder under its own file name, spaces included.
  QVERIFY(test::FileExists(ImagesFolder() + "my sun.png"));
}

}  // namespace nimbalo

// Entry point of the test program, with the class given to the project's test main macro.
NIMBALO_QTEST_MAIN(nimbalo::CreatorPageTest)
#include "creator_page_test.moc"
