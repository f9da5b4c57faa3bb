/*
 * Checks that ScriptedPrompter plays back queued answers and file choices in call order and
 * records every prompt. scriptDone() flags any question the script left unanswered or answered
 * with a button the box lacks; such a question gets Cancel or no file.
 */
#include "platform/scripted_prompter.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ScriptedPrompterTest, AnswersInOrderAndRecordsWhatWasShown) {
  ScriptedPrompter prompter;
  prompter.queueAnswer(Answer::No);
  prompter.queueFile("/tmp/a.bin");
  prompter.queueFile(std::nullopt);

  prompter.tell("Error", "Cannot open", MessageKind::Error);
  EXPECT_EQ(prompter.ask("Tornel", "Save changes?", Buttons::YesNoCancel), Answer::No);
  EXPECT_EQ(prompter.chooseOpenFile("Bin|*.bin||", "/tmp"), "/tmp/a.bin");
  EXPECT_EQ(prompter.chooseSaveFile("Bin|*.bin||", ""), std::nullopt);

  // One entry per call, in call order; a file chooser's filter text lands in caption, and
  // messages() holds only the tell() text.
  ASSERT_EQ(prompter.shown().size(), 4u);
  EXPECT_EQ(prompter.shown()[0].kind, MessageKind::Error);
  EXPECT_EQ(prompter.shown()[2].caption, "Bin|*.bin||");
  EXPECT_EQ(prompter.messages(), std::vector<std::string>{"Cannot open"});
  EXPECT_TRUE(prompter.scriptDone());
}

TEST(ScriptedPrompterTest, AnUnscriptedQuestionIsCancelledAndFlagged) {
  ScriptedPrompter prompter;
  EXPECT_EQ(prompter.ask("Tornel", "Save changes?", Buttons::YesNo), Answer::Cancel);
  EXPECT_EQ(prompter.chooseOpenFile("", ""), std::nullopt);
  EXPECT_FALSE(prompter.scriptDone());
}

// A script that answers Yes to an OK/Cancel box tests nothing the user can do.
TEST(ScriptedPrompterTest, AnAnswerTheBoxDoesNotOfferIsCancelledAndFlagged) {
  ScriptedPrompter prompter;
  prompter.queueAnswer(Answer::Yes);
  prompter.queueAnswer(Answer::Ok);
  EXPECT_EQ(prompter.ask("Sattune", "Do you want save?", Buttons::OkCancel), Answer::Cancel);
  // The rejected Yes was still taken from the queue, so the queued Ok answers this box.
  EXPECT_EQ(prompter.ask("Sattune", "Do you want save?", Buttons::OkCancel), Answer::Ok);
  EXPECT_FALSE(prompter.scriptDone());
}

}  // namespace
}  // namespace platform
