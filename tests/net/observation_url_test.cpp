// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/observation_url.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace nimbalo {
namespace {

// The test environment points NIMBALO_OBSERVATION_URL at a local port; each case sets its own.
class ObservationUrlTest : public ::testing::Test {
 protected:
  // Checks how an observation URL is built from a station ID and a prefix taken from
  // NIMBALO_OBSERVATION_URL, and how the download agent string is formed. The fixture saves the
  // variable's value on construction and puts it back or unsets it on destruction, so each case
  // can set or clear it freely.
  ObservationUrlTest() {
    if (const char* old = std::getenv(variable)) saved_ = old;
  }
  // Restores the saved value, or unsets the variable if it was unset, so later tests see the
  // environment they started with.
  ~ObservationUrlTest() override {
    if (saved_)
      ::setenv(variable, saved_->c_str(), 1);
    else
      ::unsetenv(variable);
  }
  static constexpr const char* variable = "NIMBALO_OBSERVATION_URL";

 private:
  std::optional<std::string> saved_;
};

TEST_F(ObservationUrlTest, PrefixFromEnvironmentOrDefault) {
  ::unsetenv(variable);
  // An unset variable and an empty one both fall back to the same default prefix.
  EXPECT_EQ(ObservationUrl("KEET"),
            "https://tgftp.nws.noaa.gov/data/observations/metar/decoded/KEET.TXT");
  ::setenv(variable, "", 1);
  EXPECT_EQ(ObservationUrl("KEET"),
            "https://tgftp.nws.noaa.gov/data/observations/metar/decoded/KEET.TXT");
  ::setenv(variable, "http://127.0.0.1:8080/obs/", 1);
  EXPECT_EQ(ObservationUrl("KEET"), "http://127.0.0.1:8080/obs/KEET.TXT");
}

TEST_F(ObservationUrlTest, StationIdKeptAsTypedExceptUnsafeBytes) {
  ::setenv(variable, "http://h/", 1);
  struct Case {
    std::string stationId;
    std::string url;
  };
  for (const Case& c : {
           // Case is kept as typed and spaces are not trimmed. An empty ID yields only the suffix.
           // Letters, digits and -_.~ pass unchanged, while other bytes become uppercase-hex
           // percent escapes, one per byte, with no character-set conversion.
           Case{"keet", "http://h/keet.TXT"},
           {" KEET ", "http://h/%20KEET%20.TXT"},
           {"", "http://h/.TXT"},
           {"K-E_T.~1", "http://h/K-E_T.~1.TXT"},
           {"A\"<>#%{}|\\^`?Z",
            "http://h/A%22%3C%3E%23%25%7B%7D%7C%5C%5E%60%3FZ"
            ".TXT"},
           {"\x01\t\x7F", "http://h/%01%09%7F.TXT"},
           {"M\xDCN\xE9", "http://h/M%DCN%E9.TXT"},
       }) {
    EXPECT_EQ(ObservationUrl(c.stationId), c.url) << c.stationId;
  }
}

// A weather service asks for an agent that says who asks, with or without the maker's address.
TEST(DownloadAgent, NamesTheProgram) {
  // With no address the agent is the program name, a slash and the version. With an address it is
  // the name, a space and the address. The default argument gives the same result as MakerAddress.
  EXPECT_EQ(DownloadAgent(""), std::string("Nimbalo/") + NIMBALO_VERSION);
  EXPECT_EQ(DownloadAgent("https://nimbalo.test"), "Nimbalo https://nimbalo.test");
  EXPECT_EQ(DownloadAgent(), DownloadAgent(MakerAddress));
}

}  // namespace
}  // namespace nimbalo
