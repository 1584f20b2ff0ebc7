// SPDX-License-Identifier: GPL-3.0-or-later
#include "mailclients/claws_mail.h"

#include <gtest/gtest.h>

namespace nimbalo {
namespace {

TEST(DefaultClawsAccount, MarkedAccountElseTheFirst) {
  struct Case {
    const char* accountrc;
    const char* expected;
  };
  const Case cases[] = {
      {"[Account: 1]\nis_default=0\n[Account: 2]\nis_default=1\n", "Account: 2"},
      {"[Account: 3]\n[Account: 1]\nis_default=0\n", "Account: 3"},
      {"[Account: 1]\nis_default=\n[Account: 2]\nis_default=TRUE\n", "Account: 2"},
      {"[AccountTemplate]\nname=x\n[Account: 7]\n", "Account: 7"},
      {"[AccountTemplate]\nname=x\n", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DefaultClawsAccount(c.accountrc), c.expected) << c.accountrc;
}

// An account file from before Claws Mail wrote the signature keys gets them in its
// default account.
TEST(SetClawsSignature, AddsTheKeysTheAccountLacks) {
  EXPECT_EQ(SetClawsSignature("[Account: 1]\nname=A\n\n[Account: 2]\nis_default=1\nname=B\n\n",
                              "/s/SIG.txt")
                .value_or("<none>"),
            "[Account: 1]\nname=A\n\n[Account: 2]\nis_default=1\nname=B\nsignature_type=0\n"
            "signature_path=/s/SIG.txt\nauto_signature=1\n\n");
  EXPECT_FALSE(SetClawsSignature("[AccountTemplate]\n", "/s/SIG.txt"));
}

// Claws Mail finds an account by the start of its header line: a byte order mark or text
// after the bracket leaves the account where it is.
TEST(SetClawsSignature, TheAccountFoundIsTheOneEdited) {
  const std::string set = "signature_type=0\nsignature_path=/s\nauto_signature=1\n";
  for (const std::string head : {"\xEF\xBB\xBF[Account: 1]", "[Account: 1] x"}) {
    EXPECT_EQ(SetClawsSignature(head + "\nname=A\n", "/s").value_or("<none>"),
              head + "\nname=A\n" + set)
        << head;
  }
}

}  // namespace
}  // namespace nimbalo
