// SPDX-License-Identifier: GPL-3.0-or-later
// A private home, data folder and registry for each mail program test, a page that records
// what it is told, scripted message boxes and a window closer that only records.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "base/myutil.h"
#include "base/paths.h"
#include "base/prompt.h"
#include "config/options.h"
#include "mailclients/mail_page_view.h"
#include "platform/window_close.h"
#include "tests/support/test_home.h"

namespace nimbalo::test {

// Everything the routines did to the page and the user, in order, as one log.
class FakePage : public MailPageView {
 public:
  explicit FakePage(std::vector<std::string>& log) : log_(log) {}
  std::string SigFolderEdit() const override { return folder; }
  void SetSigFolderEdit(const std::string& value) override {
    folder = value;
    log_.push_back("folder " + value);
  }
  bool HtmlCheckbox() const override { return html; }
  void SetSigClientBoxCaption(const std::string& caption) override {
    log_.push_back("box " + caption);
  }
  void SetEmailClientCaption(const std::string& text) override { log_.push_back("label " + text); }
  void SetMailProgBoxText(const std::string& text) override { log_.push_back("combo " + text); }
  void SetMailClientConfigured() override {
    configured = true;
    log_.push_back("configured");
  }

  std::string folder;
  bool html = true;
  bool configured = false;

 private:
  std::vector<std::string>& log_;
};

// Answers from `answers` in turn (Ok once they run out) and logs "caption: text".
class ScriptedPrompt : public Prompt {
 public:
  explicit ScriptedPrompt(std::vector<std::string>& log) : log_(log) {}
  PromptResult MessageBox(const std::string& text, const std::string& caption, PromptIcon icon,
                          PromptButtons buttons) override {
    log_.push_back(caption + ": " + text);
    icons.push_back(icon);
    buttonSets.push_back(buttons);
    if (answers.empty()) return PromptResult::Ok;
    const PromptResult answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::deque<PromptResult> answers;
  std::vector<PromptIcon> icons;
  std::vector<PromptButtons> buttonSets;

 private:
  std::vector<std::string>& log_;
};

class RecordingCloser : public WindowCloser {
 public:
  explicit RecordingCloser(std::vector<std::string>& log) : log_(log) {}
  void RequestClose(const std::string& text) override { log_.push_back("close " + text); }

 private:
  std::vector<std::string>& log_;
};

// A tick counter that runs 50 ms ahead on every read, so a one-second Delay takes 20 turns.
inline std::uint32_t fake_ticks = 0;
inline std::uint32_t FastTicks() {
  return fake_ticks += 50;
}

class MailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DataFolder = home_.DataHome() + "/Nimbalo/";
    MakeFolders(DataFolder + "sigs");
    Options = TOptions{};
    Options.SigFolder = DataFolder + "sigs/";
    NewInstallation = false;
    page_.folder = Options.SigFolder;
    SetTickSource(&FastTicks);
  }
  void TearDown() override { SetTickSource(nullptr); }

  TestHome home_;
  std::vector<std::string> log_;
  FakePage page_{log_};
  ScriptedPrompt prompt_{log_};
  RecordingCloser closer_{log_};
};

}  // namespace nimbalo::test
