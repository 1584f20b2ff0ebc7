// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/running_program.h"

#include <gtest/gtest.h>

#include "tests/support/fake_program.h"
#include "tests/support/test_home.h"

namespace nimbalo {
namespace {

TEST(ProgramRunning, OnlyAProgramOfThisHomeCounts) {
  test::TestHome home;
  const std::string bin = home.Root() + "/bin";
  EXPECT_FALSE(ProgramRunning("claws-mail"));
  {
    test::FakeProgram other(bin, "claws-mail", home.Root() + "/elsewhere");
    EXPECT_FALSE(ProgramRunning("claws-mail")) << "started for another home";
  }
  {
    test::FakeProgram same(bin, "claws-mail", home.Root() + "/");
    EXPECT_TRUE(ProgramRunning("claws-mail"));
    EXPECT_FALSE(ProgramRunning("claws")) << "names compare whole";
  }
  EXPECT_FALSE(ProgramRunning("claws-mail")) << "once it has ended";
  {
    test::FakeProgram ended(bin, "claws-mail", home.Root());
    ended.EndUnreaped();
    EXPECT_FALSE(ProgramRunning("claws-mail")) << "ended, not yet reaped";
  }
  // A name no other test asks about: such a process counts for every home, also for the
  // tests that CTest runs at the same time.
  test::FakeProgram without_home(bin, "no-home-prog", "");
  EXPECT_TRUE(ProgramRunning("no-home-prog")) << "a home that cannot be told counts";
}

TEST(ProgramRunning, LongNamesCompareAsTheKernelKeepsThem) {
  test::TestHome home;
  test::FakeProgram long_name(home.Root() + "/bin", "evolution-alarm-notify", home.Root());
  EXPECT_TRUE(ProgramRunning("evolution-alarm-notify"));
  EXPECT_FALSE(ProgramRunning("evolution"));
}

}  // namespace
}  // namespace nimbalo
