// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/process.h"

#include <gtest/gtest.h>

#include "tests/support/counting_dispatcher.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

TEST(RunAndWait, ExitCodesFolderAndEvents) {
  test::TestHome home;
  test::CountingDispatcher dispatcher;
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "exit 7"}, true, ""), 7);
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "sleep 0.3; pwd > here"}, true, home.Root()), 0);
  EXPECT_EQ(test::ReadFile(home.Root() + "/here"), home.Root() + "\n");
  EXPECT_GE(dispatcher.pumped, 1);  // the wait kept the event loop going
  EXPECT_EQ(RunAndWait({home.Root() + "/missing"}, true, ""), -1);
  EXPECT_EQ(RunAndWait({"/bin/true"}, false, ""), 0);
  EXPECT_EQ(RunAndWait({"/bin/sh", "-c", "kill -9 $$"}, true, ""), -1);
}

// Each argument arrives as it was given: quotes, blanks and empty ones included.
TEST(RunAndWait, ArgumentsArriveAsGiven) {
  test::TestHome home;
  const std::vector<std::string> args{"/home/o\"brien/a b", "", "x\"", " \" "};
  std::vector<std::string> command{"/bin/sh", "-c", "printf '[%s]' \"$@\" > out", "sh"};
  command.insert(command.end(), args.begin(), args.end());
  ASSERT_EQ(RunAndWait(command, true, home.Root()), 0);
  EXPECT_EQ(test::ReadFile(home.Root() + "/out"), "[/home/o\"brien/a b][][x\"][ \" ]");
}

}  // namespace
}  // namespace nimbalo
