// SPDX-License-Identifier: GPL-3.0-or-later
// A data folder of its own for each designer test, with helpers to list and read templates.
#pragma once

#include <string>
#include <vector>

#include "designer/sig_model.h"
#include "platform/registry.h"
#include "platform/text_file.h"
#include "tests/signature/signature_fixture.h"

namespace nimbalo::test {

class DesignerTest : public SignatureTest {
 protected:
  void SetUp() override {
    SignatureTest::SetUp();
    CurrentWeather.SkyConditions = "Clear";
    CurrentWeather.PresentWeather = "N/A";
    CurrentWeather.Temperature = "50F";
    CurrentWeather.Wind = "Calm";
  }

  // Lists `fileName` under `displayName` in the signature list.
  static void List(const std::string& fileName, const std::string& displayName) {
    RegKey::Open(Hive::CurrentUser, kSigsKey, true)->WriteString(fileName, displayName);
  }
  static std::vector<std::string> ListedNames() {
    return RegKey::Open(Hive::CurrentUser, kSigsKey, true)->ValueNames();
  }
  static std::string Listed(const std::string& fileName) {
    const auto value = RegKey::Open(Hive::CurrentUser, kSigsKey, true)->Read(fileName);
    return value ? value->Data : "<none>";
  }
  static std::vector<std::string> TemplateLines(const std::string& path) {
    return SplitLines(ReadFile(path));
  }

  TSig sig_;
  TDesignerState state_;
  ShownFlags shown_;
  RecordingPrompt prompt_;
};

}  // namespace nimbalo::test
