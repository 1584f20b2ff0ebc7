// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/curl_library.h"

#include <gtest/gtest.h>

namespace nimbalo {
namespace {

TEST(CurlLibrary, BindsDeepOnlyWhenNothingIsPreloaded) {
  struct Case {
    const char* preload;
    bool preloadFile;
    bool deep;
  } const cases[] = {
      {nullptr, false, true},
      {"", false, true},
      {"/usr/lib/x86_64-linux-gnu/libjemalloc.so.2", false, false},
      {nullptr, true, false},
      {"", true, false},
  };
  // Deep binding is expected only when the preload variable is unset or empty and there is no
  // preload file; either one is enough to rule it out.
  for (const Case& c : cases) {
    EXPECT_EQ(LibraryMayBindDeep(c.preload, c.preloadFile), c.deep)
        << (c.preload ? c.preload : "(unset)") << " " << c.preloadFile;
  }
}

}  // namespace
}  // namespace nimbalo
