// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/registry_signatures.h"

#include <functional>

#include "platform/dispatcher.h"
#include "platform/registry.h"
#include "tests/mailclients/mail_fixture.h"

namespace nimbalo {
namespace {

using Import = void (*)(MailPageView&, Prompt&, WindowCloser&);

// Yields nullopt when either the key or the value is absent.
std::optional<RegValue> Value(const std::string& key, const std::string& name) {
  const auto open = RegKey::Open(Hive::CurrentUser, key, false);
  return open ? open->Read(name) : std::nullopt;
}
// "<missing>" stands for an absent or non-string value, so a wrong type fails the comparison with
// a readable result.
std::string Text(const std::string& key, const std::string& name) {
  const auto value = Value(key, name);
  return value && value->Type == RegType::Sz ? value->Data : "<missing>";
}
// Opens with false, not the true used below to create keys for setup, so checking for a key does
// not create it.
bool KeyExists(const std::string& key) {
  return RegKey::Open(Hive::CurrentUser, key, false).has_value();
}

constexpr const char* kLive = "Software\\Microsoft\\Windows Live Mail\\";
constexpr const char* kMail = "Software\\Microsoft\\Windows Mail\\";
// The Outlook Express key lies under identity {A1B2}, the ID that Identity() writes.
constexpr const char* kExpress = "Identities\\{A1B2}\\Software\\Microsoft\\Outlook Express\\5.0\\";

struct RecordCase {
  const char* name;
  Import import;
  std::function<void()> before;  // registry as the user had it
  std::string folder;
  bool html;
  std::string programKey;  // P; S is P + "signatures\"
  std::string id;          // the default signature's record written
  std::string file;
  const char* confirmation;
};

using RegistryImportTest = test::MailTest;

// gtest prints a case by its name instead of dumping its bytes, since the std::function field has
// no printer.
void PrintTo(const RecordCase& c, std::ostream* out) {
  *out << c.name;
}

class RegistryRecordsTest : public test::MailTest,
                            public ::testing::WithParamInterface<RecordCase> {};

// Writes the default user ID that the Outlook Express import looks up, which leads to kExpress.
void Identity() {
  RegKey::Open(Hive::CurrentUser, "Identities", true)->WriteString("Default User ID", "{A1B2}");
}

// The cases cover: no key at all (first id 00000000); an existing default that keeps its id; an
// empty default treated as none; html off giving the .txt file; a folder without a final separator
// joined as it is ("/home/u/sigs" + "SIG_nb_default.htm"); and Outlook Express reached through the
// identity.
const RecordCase kRecordCases[] = {
    {"LiveMailWithoutAnyKey", &ImportLiveMail, [] {}, "/home/u/Sigs/", true, kLive, "00000000",
     "/home/u/Sigs/SIG_nb_default.htm", kLiveMailImported},
    {"ExistingDefaultKeepsItsId", &ImportLiveMail,
     [] {
       // The existing record has a name and a text, so the test can see that the name is
       // overwritten and the text kept.
       auto s = RegKey::Open(Hive::CurrentUser, std::string(kLive) + "signatures", true);
       s->WriteString("Default Signature", "00000002");
       auto r = RegKey::Open(Hive::CurrentUser, std::string(kLive) + "signatures\\00000002", true);
       r->WriteString("name", "Mine");
       r->WriteString("text", "kept");
     },
     "/home/u/Sigs/", true, kLive, "00000002", "/home/u/Sigs/SIG_nb_default.htm",
     kLiveMailImported},
    {"EmptyDefaultBecomesFirstId", &ImportWindowsMail,
     [] {
       RegKey::Open(Hive::CurrentUser, std::string(kMail) + "signatures", true)
           ->WriteString("Default Signature", "");
     },
     "/s/", true, kMail, "00000000", "/s/SIG_nb_default.htm", kWindowsMailImported},
    {"TextSignatures", &ImportWindowsMail, [] {}, "/home/u/Sigs/", false, kMail, "00000000",
     "/home/u/Sigs/SIG_nb_default.txt", kWindowsMailImported},
    {"FolderWithoutFinalSeparator", &ImportLiveMail, [] {}, "/home/u/sigs", true, kLive, "00000000",
     "/home/u/sigsSIG_nb_default.htm", kLiveMailImported},
    {"OutlookExpressIdentity", &HIGButton2Click, &Identity, "/s/", false, kExpress, "00000000",
     "/s/SIG_nb_default.txt", kOutlookExpressImported},
};

TEST_P(RegistryRecordsTest, WritesTheDefaultSignatureRecord) {
  const RecordCase& c = GetParam();
  c.before();
  page_.folder = c.folder;
  page_.html = c.html;
  c.import(page_, prompt_, closer_);

  const std::string s = c.programKey + "signatures\\";
  EXPECT_EQ(Text(s, "Default Signature"), c.id);
  // Every case expects the record name "Nimbalo v1.5", a DWORD type of 2, and Signature Flags of 3
  // on the program key.
  EXPECT_EQ(Text(s + c.id, "name"), "Nimbalo v1.5");
  EXPECT_EQ(Text(s + c.id, "file"), c.file);
  ASSERT_TRUE(Value(s + c.id, "type"));
  EXPECT_EQ(Value(s + c.id, "type")->Type, RegType::Dword);
  EXPECT_EQ(Value(s + c.id, "type")->AsDword(), 2u);
  ASSERT_TRUE(Value(c.programKey, "Signature Flags"));
  EXPECT_EQ(Value(c.programKey, "Signature Flags")->AsDword(), 3u);
  // A reused id must not also create a 00000000 record.
  if (c.id != "00000000") {
    EXPECT_FALSE(KeyExists(s + "00000000"));
    EXPECT_EQ(Text(s + c.id, "text"), "kept");  // the record's other values stay
  }
  EXPECT_EQ(log_,
            (std::vector<std::string>{"close outlook express browser class",
                                      std::string("Nimbalo: ") + c.confirmation, "configured"}));
  // The confirmation box is the first prompt, and it shows no icon.
  EXPECT_EQ(prompt_.icons.front(), PromptIcon::None);
}

// Test names come from each case's name field.
INSTANTIATE_TEST_SUITE_P(Cases, RegistryRecordsTest, ::testing::ValuesIn(kRecordCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// With no Identities key, and with an empty one, nothing is written under Software\Microsoft, yet
// the import still confirms and marks the page configured.
TEST_F(RegistryImportTest, OutlookExpressWithoutIdentityWritesNothingButConfirms) {
  for (const bool identities_key : {false, true}) {
    SCOPED_TRACE(identities_key);
    log_.clear();
    if (identities_key) RegKey::Open(Hive::CurrentUser, "Identities", true);  // no user ID
    HIGButton2Click(page_, prompt_, closer_);
    // When nothing was written there may be no hive file at all; that counts as empty.
    const std::string hive = test::FileExists(HiveFile(Hive::CurrentUser))
                                 ? test::ReadFile(HiveFile(Hive::CurrentUser))
                                 : "";
    EXPECT_EQ(hive.find("Outlook Express"), std::string::npos) << hive;
    EXPECT_FALSE(KeyExists("Software\\Microsoft"));
    EXPECT_EQ(log_.back(), "configured");
    EXPECT_EQ(log_[log_.size() - 2], std::string("Nimbalo: ") + kOutlookExpressImported);
  }
}

// A value of the wrong type is a registry error, reported after the confirmation.
TEST_F(RegistryImportTest, WrongValueTypeIsRaisedAfterTheConfirmation) {
  struct Case {
    Import import;
    const char* key;
    const char* value;
    const char* confirmation;
  };
  for (const Case& c :
       {Case{&ImportLiveMail, "Software\\Microsoft\\Windows Live Mail\\signatures",
             "Default Signature", kLiveMailImported},
        Case{&HIGButton2Click, "Identities", "Default User ID", kOutlookExpressImported}}) {
    SCOPED_TRACE(c.value);
    log_.clear();
    // A DWORD 7 stands where a string is read, for the Live Mail default id or the Outlook Express
    // user ID.
    RegKey::Open(Hive::CurrentUser, c.key, true)->WriteDword(c.value, 7);
    try {
      // ADD_FAILURE runs only if the import returns without throwing.
      c.import(page_, prompt_, closer_);
      ADD_FAILURE() << "no error";
    } catch (const RegistryError& error) {
      EXPECT_EQ(std::string(error.what()), std::string("Invalid data type for '") + c.value + "'");
    }
    // The confirmation and "configured" are logged before the error leaves the import.
    EXPECT_EQ(log_.back(), "configured");
    EXPECT_EQ(log_[log_.size() - 2], std::string("Nimbalo: ") + c.confirmation);
  }
  // The failed read left no Live Mail record behind.
  EXPECT_FALSE(KeyExists("Software\\Microsoft\\Windows Live Mail\\signatures\\00000000"));
}

// The mail program gets a second to end while the program's own events go on.
TEST_F(RegistryImportTest, CloseMailWindowsWaitsASecondWithEventsRunning) {
  bool ran = false;
  // The posted task must run during the wait, which shows that events are processed.
  UiDispatcher().Post([&] { ran = true; });
  const std::uint32_t start = test::fake_ticks;
  CloseMailWindows(closer_);
  EXPECT_TRUE(ran);
  // Each read of FastTicks adds 50, so a wait of at least 1000 ticks takes at least 20 reads.
  EXPECT_GE(test::fake_ticks - start, 1000u);
  EXPECT_EQ(log_, std::vector<std::string>{"close outlook express browser class"});
}

}  // namespace
}  // namespace nimbalo
