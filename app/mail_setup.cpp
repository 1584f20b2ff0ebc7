// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/mail_setup.h"

#include <exception>

#include "app/headless_refresh.h"
#include "app/startup.h"
#include "config/options.h"
#include "config/settings_dialog.h"
#include "mailclients/mail_page.h"
#include "platform/encoding.h"

namespace nimbalo {

namespace {

// Windows-1252 text with CR LF or LF CR line breaks as terminal lines.
std::string TerminalText(const std::string& text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool pair = i + 1 < text.size() && ((text[i] == '\r' && text[i + 1] == '\n') ||
                                              (text[i] == '\n' && text[i + 1] == '\r'));
    if (pair || text[i] == '\r') {
      lines += '\n';
      if (pair) ++i;
    } else {
      lines += text[i];
    }
  }
  return Cp1252ToUtf8(lines);
}

// The page's controls as the dialog would load them; what the page shows is kept for the
// end, so that nothing claims success when the configuration failed.
class CommandLinePage : public MailPageView {
 public:
  std::string SigFolderEdit() const override { return folder; }
  void SetSigFolderEdit(const std::string& value) override { folder = value; }
  bool HtmlCheckbox() const override { return Options.Html; }
  void SetSigClientBoxCaption(const std::string& caption) override { shown += caption + "\n"; }
  void SetEmailClientCaption(const std::string& text) override { shown += text + "\n"; }
  void SetMailProgBoxText(const std::string&) override {}
  void SetMailClientConfigured() override {}

  std::string folder = Options.SigFolder;
  std::string shown;
};

// Questions are answered OK; notices become page output, warnings and errors go to `err`.
class CommandLinePrompt : public Prompt {
 public:
  CommandLinePrompt(std::string& shown, std::ostream& err) : shown_(shown), err_(err) {}
  PromptResult MessageBox(const std::string& text, const std::string&, PromptIcon icon,
                          PromptButtons buttons) override {
    if (buttons != PromptButtons::Ok) return PromptResult::Ok;
    if (icon == PromptIcon::Warning || icon == PromptIcon::Error)
      err_ << TerminalText(text) << "\n";
    else
      shown_ += text + "\n";
    return PromptResult::Ok;
  }

 private:
  std::string& shown_;
  std::ostream& err_;
};

// The words PROGRAM may be, and the mail program each one chooses.
struct Word {
  const char* word;
  int index;
};
constexpr Word kWords[] = {
    {"thunderbird", kMozillaThunderbird}, {"evolution", kEvolution}, {"kmail", kKMail},
    {"claws-mail", kClawsMail},           {"mutt", kMuttNeoMutt},    {"other", kOtherMailProgram},
};

}  // namespace

int RunMailSetup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  int index = -1;
  for (const Word& word : kWords)
    if (args.size() == 2 && args[1] == word.word) index = word.index;
  if (index < 0) {
    err << "nimbalo: usage: nimbalo --mail-setup ";
    for (const Word& word : kWords)
      err << (&word == kWords ? "" : "|") << word.word;
    err << "\n";
    return 2;
  }
  PrepareProgram();
  // The window creates the default signature folder at start-up; so does this mode.
  if (!CreateDefaultSigFolder()) {
    err << "Cannot create " << DefaultSigFolder() << "\n";
    return 1;
  }

  CommandLinePage page;
  CommandLinePrompt prompt(page.shown, err);
  NoWindowCloser windows;
  try {
    if (!MailProgBoxChange(index, page, prompt, windows)) return 1;
    SaveMailChoice(index, page.folder);
  } catch (const std::exception& error) {
    err << TerminalText(error.what()) << "\n";
    return 1;
  }
  out << TerminalText(page.shown);
  if (index == kOtherMailProgram)
    out << TerminalText(kLabel17Caption) << "\n"
        << DefaultSigFileName(page.folder, Options.Html) << "\n";

  // Closing the settings dialog refreshes the signatures, so that the mail program finds them.
  const RefreshResult refresh = RunHeadlessRefresh(/*makeSignatures=*/true);
  if (!refresh.Ok)
    err << "The signatures were not refreshed: " << TerminalText(refresh.Status) << "\n";
  return 0;
}

}  // namespace nimbalo
