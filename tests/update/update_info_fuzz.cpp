// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the update-information parser: the one-pass reading must give what
// looking up each tag on its own gives, and the values keep their shape.
//
//   cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DNIMBALO_BUILD_GUI=OFF \
//         -DNIMBALO_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
//   cmake --build build-fuzz --target update_info_fuzz
//   build-fuzz/tests/update/update_info_fuzz -max_total_time=60 \
//       -dict=tests/update/update_info_fuzz.dict fuzz-corpus
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "update/notice_markup.h"
#include "update/update_info.h"
#include "update/version_compare.h"

namespace {

using nimbalo::SingleLineTag;

// The reading the parser must agree with: every tag looked up by itself.
nimbalo::UpdateInfo Reference(const std::string& text) {
  nimbalo::UpdateInfo info;
  info.Version = SingleLineTag(text, "version");
  info.Date = SingleLineTag(text, "date");
  for (const char* name : {"url", "url0"}) {
    if (std::string address = SingleLineTag(text, name); !address.empty()) {
      info.Addresses.push_back(address);
    }
  }
  for (std::size_t n = info.Addresses.size() + 1;; ++n) {
    std::string address = SingleLineTag(text, "url" + std::to_string(n));
    if (address.empty()) break;
    info.Addresses.push_back(address);
  }
  info.Message = nimbalo::MultiLineTag(text, "message");
  info.Method = SingleLineTag(text, "method");
  return info;
}

bool IsLineValue(const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos) return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return value.empty() || (!blank(value.front()) && !blank(value.back()));
}

void Check(const std::string& text) {
  const nimbalo::UpdateInfo info = nimbalo::ParseUpdateInfo(text);
  const nimbalo::UpdateInfo expected = Reference(text);
  if (info.Version != expected.Version || info.Date != expected.Date ||
      info.Addresses != expected.Addresses || info.Message != expected.Message ||
      info.Method != expected.Method) {
    std::abort();
  }
  for (const std::string* value : {&info.Version, &info.Date, &info.Method}) {
    if (!IsLineValue(*value)) std::abort();
  }
  for (const std::string& address : info.Addresses) {
    if (address.empty() || !IsLineValue(address)) std::abort();
  }
  if (info.Message.size() > text.size()) std::abort();
  // Comparing is symmetric, and nothing is newer than itself.
  const int there = nimbalo::CompareVersions(info.Version, info.Date);
  const int back = nimbalo::CompareVersions(info.Date, info.Version);
  if ((there > 0) != (back < 0) || (there == 0) != (back == 0)) std::abort();
  if (nimbalo::IsNewerVersion(info.Version, info.Version)) std::abort();
  std::size_t shown = 0;
  for (const nimbalo::MarkupRun& run : nimbalo::ParseNoticeMarkup(info.Message)) {
    if (run.Text.empty()) std::abort();
    shown += run.Text.size();
  }
  if (shown > info.Message.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  Check(body);
  Check(nimbalo::UpdateInfoText(body));
  return 0;
}
