// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_close.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

// "wmctrl -l -x" as wmctrl prints it: the machine column is padded to the longest name.
constexpr const char* kListing =
    "0x01e00003  0 Mail.Thunderbird      host Inbox - Mozilla Thunderbird\n"
    "0x02a00001 -1 xterm.XTerm            N/A  two  blanks\n"
    "0x02c00007  1 oe.Outlook Express Browser Class  host Mail\n"
    "0x03000002  0 Navigator.Firefox      host OUTLOOK EXPRESS BROWSER CLASS - docs\n"
    "0x04000001  0 remote.Class           far  Thunderbird\n"
    "garbage line\n";

// Only the class counts: a browser tab that names the class in its title stays open.
TEST(WmctrlWindowsToClose, MatchesTheClassInAnyCase) {
  struct Case {
    const char* text;
    std::vector<std::string> ids;
  };
  for (const Case& c : {
           Case{"outlook express browser class", {"0x02c00007"}},
           Case{"thunderbird", {"0x01e00003"}},
           Case{"xterm", {"0x02a00001"}},
           Case{"remote.class", {"0x04000001"}},
           Case{"two  blanks", {}},
           Case{"docs", {}},
           Case{"host", {}},
           Case{"nothing like it", {}},
       }) {
    EXPECT_EQ(WmctrlWindowsToClose(kListing, c.text, "host"), c.ids) << c.text;
  }
}

// A stand-in wmctrl prints the listing and notes every call.
TEST(WmctrlWindowCloser, AsksEachMatchingWindowToClose) {
  test::TestHome home;
  const std::string log = home.Root() + "/calls";
  const std::string fake = home.Root() + "/wmctrl";
  test::WriteFile(fake, "#!/bin/sh\necho \"$@\" >> '" + log +
                            "'\n"
                            "[ \"$1\" = -l ] && printf '%s' '" +
                            kListing + "'\nexit 0\n");
  ::chmod(fake.c_str(), 0755);
  WmctrlWindowCloser(fake).RequestClose("thunderbird");
  EXPECT_EQ(test::ReadFile(log), "-l -x\n-i -c 0x01e00003\n");

  // Without wmctrl, or when it fails (no window manager): nothing, and no error.
  WmctrlWindowCloser(home.Root() + "/missing").RequestClose("thunderbird");
  test::WriteFile(fake,
                  "#!/bin/sh\necho \"$@\" >> '" + log + "'\nprintf '" + kListing + "'\nexit 1\n");
  WmctrlWindowCloser(fake).RequestClose("thunderbird");
  EXPECT_EQ(test::ReadFile(log), "-l -x\n-i -c 0x01e00003\n-l -x\n");
}

}  // namespace
}  // namespace nimbalo
