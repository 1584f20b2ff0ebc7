// SPDX-License-Identifier: GPL-3.0-or-later
#include "designer/signature_entries.h"

#include <gtest/gtest.h>

#include <deque>

#include "tests/designer/designer_fixture.h"

namespace nimbalo {
namespace {

// Answers the questions in order, OK when no answer is left.
class AnsweringPrompt : public test::RecordingPrompt {
 public:
  // Answers are used front first, one per question asked.
  std::deque<PromptResult> answers;

  PromptResult MessageBox(const std::string& text, const std::string& caption, PromptIcon icon,
                          PromptButtons buttons) override {
    // Each question is recorded before it is answered, so messages holds every prompt, including
    // those answered by the Ok fallback.
    RecordingPrompt::MessageBox(text, caption, icon, buttons);
    if (answers.empty()) return PromptResult::Ok;
    const PromptResult answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class SignatureEntriesTest : public test::DesignerTest {
 protected:
  AnsweringPrompt asking_;
};

TEST_F(SignatureEntriesTest, CreatorLeavesOutExistingRichText) {
  // A file is created only for entries whose existence matters; "gone.rtf" and "gone.htm" are
  // listed with no file behind them.
  Template("nb_rtf.rtf", "{\\rtf1 %WEATHER%}");
  Template("old.RTF", "{\\rtf1}");
  Template("blue.htm", "%WEATHER%");
  List("blue.htm", "Blue");
  List("nb_rtf.rtf", "Rich Text Format");
  List("gone.rtf", "Gone rich text");  // no file: nothing says it is rich text
  List("old.RTF", "Old");
  List("gone.htm", "Gone");
  // Entries whose .rtf or .RTF template file exists are left out. The rest keep the order in which
  // they were listed, and the result holds display names, not file names.
  EXPECT_EQ(CreatorSignatureNames(), (std::vector<std::string>{"Blue", "Gone rich text", "Gone"}));
}

TEST_F(SignatureEntriesTest, NamesAreComparedExactly) {
  List("blue.htm", "Blue Sky");
  // The listing stores this name with the single byte \xE9.
  List("caf.htm", "Caf\xE9");  // "Café" in program text
  EXPECT_TRUE(SignatureNameExists("Blue Sky"));
  EXPECT_TRUE(SignatureNameExists("Caf\xE9"));
  EXPECT_FALSE(SignatureNameExists("blue sky"));
  EXPECT_FALSE(SignatureNameExists("Blue Sky "));
  EXPECT_FALSE(SignatureNameExists("blue.htm"));
  // Matching is byte for byte on the display name: case, a trailing space, a file name or an empty
  // string never match.
  EXPECT_FALSE(SignatureNameExists(""));
}

TEST_F(SignatureEntriesTest, DeleteAsksAndRemovesEntryAndFile) {
  Template("blue.htm", "%WEATHER%");
  // The file on disk is named in UTF-8 while its listing uses \xE9, so deleting this entry also
  // checks that the name is converted to find the file.
  Template("Caf\xC3\xA9.htm", "%WEATHER%");  // on disk in UTF-8
  List("blue.htm", "Blue");
  // Two entries share the display name "Blue", so one question is asked for each.
  List("Caf\xE9.htm", "Blue");
  List("green.htm", "Green");
  // Cancel keeps the first entry and Ok deletes the second.
  asking_.answers = {PromptResult::Cancel, PromptResult::Ok};

  // The return value counts only the entries actually deleted.
  EXPECT_EQ(DeleteSignature("Blue", asking_), 1);
  ASSERT_EQ(asking_.messages.size(), 2u);
  for (const auto& m : asking_.messages) {
    EXPECT_EQ(m.text, "Delete Blue Template File?");
    EXPECT_EQ(m.caption, "Confirm");
    EXPECT_EQ(m.icon, PromptIcon::Question);
    EXPECT_EQ(m.buttons, PromptButtons::OkCancel);
  }
  // The first was kept, the second deleted with its file.
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"blue.htm", "green.htm"}));
  EXPECT_TRUE(test::FileExists(TemplatesFolder() + "blue.htm"));
  EXPECT_FALSE(test::FileExists(TemplatesFolder() + "Caf\xC3\xA9.htm"));
}

TEST_F(SignatureEntriesTest, DeleteRefusesDefaultsAndPassesOverMissingFiles) {
  Template("nb_html.htm", "%WEATHER%");
  List("nb_html.htm", "Mine");
  // Both defaults are refused with a notice and no question, one notice per default entry.
  List("nb_text.txt", "Mine");
  List("gone.htm", "Mine");
  // "gone.htm" has no file, yet it is still asked about, answered Ok by the empty queue, removed
  // from the listing and counted; that makes three messages in all.
  EXPECT_EQ(DeleteSignature("Mine", asking_), 1);
  ASSERT_EQ(asking_.messages.size(), 3u);
  for (int i : {0, 1}) {
    EXPECT_EQ(asking_.messages[i].text, "Cannot delete default templates!");
    EXPECT_EQ(asking_.messages[i].caption, "Nimbalo");
    EXPECT_EQ(asking_.messages[i].icon, PromptIcon::None);
    EXPECT_EQ(asking_.messages[i].buttons, PromptButtons::Ok);
  }
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"nb_html.htm", "nb_text.txt"}));
  EXPECT_TRUE(test::FileExists(TemplatesFolder() + "nb_html.htm"));

  // With no matching name, nothing is asked and 0 is returned.
  EXPECT_EQ(DeleteSignature("Nobody", asking_), 0);
  EXPECT_EQ(asking_.messages.size(), 3u);
}

}  // namespace
}  // namespace nimbalo
