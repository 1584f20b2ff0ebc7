// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/registry_signatures.h"

#include <exception>
#include <optional>

#include "base/myutil.h"
#include "base/program_info.h"
#include "config/settings_dialog.h"
#include "platform/registry.h"

namespace nimbalo {

namespace {

// The one window test of all three programs: their main window's class name.
constexpr const char* kMailWindowText = "outlook express browser class";

// The registry path of the signatures key and that of the program key; WriteRecord appends a
// record id to the first.
struct RecordKeys {
  std::string signatures;  // S
  std::string program;     // P
};

// A key that cannot be opened or created is skipped without a message.
std::optional<RegKey> OpenOrCreate(const std::string& path) {
  try {
    // Opens with create set, so a missing key is made rather than reported.
    return RegKey::Open(Hive::CurrentUser, path, /*create=*/true);
  } catch (const RegistryError&) {
    return std::nullopt;
  }
}

// A missing value reads as ""; a value that is not text is an error, as a typed read is.
std::string ReadString(const RegKey& key, const std::string& name) {
  const auto value = key.Read(name);
  // An absent value is read as empty; only string and expandable-string types are accepted.
  if (!value) return {};
  if (value->Type != RegType::Sz && value->Type != RegType::ExpandSz)
    throw RegistryError("Invalid data type for '" + name + "'");
  return value->Data;
}

void WriteRecord(const RecordKeys& keys, const std::string& file) {
  auto signatures = OpenOrCreate(keys.signatures);
  if (!signatures) return;
  std::string id = ReadString(*signatures, "Default Signature");
  // Without a default id, "00000000" is written as the default, and the record key for it is
  // created below.
  if (id.empty()) {
    id = "00000000";
    signatures->WriteString("Default Signature", id);
  }
  // The record key is the signatures path followed by the id, for example ...\signatures\00000000;
  // its name, file and type are then written.
  if (auto record = OpenOrCreate(keys.signatures + id)) {
    record->WriteString("name", ProgramTitle);
    record->WriteString("file", file);
    record->WriteDword("type", 2);
  }
  // Each key is opened on its own, so a failure to open the record key does not stop the program
  // key from getting its flags.
  if (auto program = OpenOrCreate(keys.program)) program->WriteDword("Signature Flags", 3);
}

// The confirmation is shown and the flag set whatever happened; an error comes after them.
template <typename Steps>
void ImportAndConfirm(Steps&& steps, const char* confirmation, MailPageView& page, Prompt& prompt) {
  // The error is held back so that the message box and the configured flag below happen even when
  // a step throws; it is thrown again afterwards.
  std::exception_ptr error;
  try {
    steps();
  } catch (...) {
    error = std::current_exception();
  }
  prompt.MessageBox(confirmation, ApplicationTitle, PromptIcon::None, PromptButtons::Ok);
  page.SetMailClientConfigured();
  if (error) std::rethrow_exception(error);
}

void Import(const RecordKeys& keys, const char* confirmation, MailPageView& page, Prompt& prompt,
            WindowCloser& windows) {
  ImportAndConfirm(
      [&] {
        // The windows are closed before the records are written, so that the running program can
        // end first.
        CloseMailWindows(windows);
        WriteRecord(keys, DefaultSigFileName(page.SigFolderEdit(), page.HtmlCheckbox()));
      },
      confirmation, page, prompt);
}

}  // namespace

void CloseMailWindows(WindowCloser& windows) {
  windows.RequestClose(kMailWindowText);
  // This delay is what gives the program time to end after the close request.
  Delay(1000);
}

void ImportLiveMail(MailPageView& page, Prompt& prompt, WindowCloser& windows) {
  Import({"\\Software\\Microsoft\\Windows Live Mail\\signatures\\",
          "\\Software\\Microsoft\\Windows Live Mail\\"},
         kLiveMailImported, page, prompt, windows);
}

void ImportWindowsMail(MailPageView& page, Prompt& prompt, WindowCloser& windows) {
  Import({"\\Software\\Microsoft\\Windows Mail\\signatures\\",
          "\\Software\\Microsoft\\Windows Mail\\"},
         kWindowsMailImported, page, prompt, windows);
}

void HIGButton2Click(MailPageView& page, Prompt& prompt, WindowCloser& windows) {
  ImportAndConfirm(
      [&] {
        CloseMailWindows(windows);
        std::string user;
        // The identities key is opened without create; when it cannot be opened, `user` stays
        // empty.
        if (const auto identities = RegKey::Open(Hive::CurrentUser, "\\Identities\\", false))
          user = ReadString(*identities, "Default User ID");
        // With no current identity nothing is written, but ImportAndConfirm still shows the
        // confirmation.
        if (user.empty()) return;
        // The program key lies under the identity, so each identity has its own signature records.
        const std::string program =
            "\\Identities\\" + user + "\\Software\\Microsoft\\Outlook Express\\5.0\\";
        WriteRecord({program + "signatures\\", program},
                    DefaultSigFileName(page.SigFolderEdit(), page.HtmlCheckbox()));
      },
      kOutlookExpressImported, page, prompt);
}

}  // namespace nimbalo
