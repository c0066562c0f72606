/*
 * Checks what happens to recovery files that a vanished editor left in a folder. A helper writes
 * such a file through a slot and lets the slot go. The tests then script the user's answer, call
 * offerWorkLeftBehind on the folder, and look at the returned work, the file on disk and the
 * messages recorded. The answer must be queued before the offer, since the question is answered
 * inside that call.
 */
#include "support/fake_ports.h"
#include "support/temp_folder.h"

#include "model/ports.h"
#include "recovery/recovery_slot.h"
#include "recovery/work_left_behind.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;

// A recovery file as a crashed editor leaves it: written, its slot gone without removing it.
std::string leftBehind(const std::string &folder, int entries)
{
    std::variant<RecoverySlot, FileError> made = RecoverySlot::create(folder);
    EXPECT_TRUE(std::holds_alternative<RecoverySlot>(made));
    RecoverySlot &slot = std::get<RecoverySlot>(made);
    RecoveredLevel level{{}, "/levels/001.txt", 1000};
    for (int entry = 1; entry <= entries; ++entry) {
        level.entries.push_back({std::to_string(entry), "1", "1", "1500", "8200"});
    }
    EXPECT_EQ(slot.write(level), std::nullopt);
    // The path is copied out before the slot is destroyed on return, which leaves the file with no
    // holder.
    return slot.filePath();
}

class WorkLeftBehindTest : public ::testing::Test
{
protected:
    TempFolder state;
    // Built from the member above, so state must stay declared first.
    const std::string folder = state / "recovery";
    RecordingMessagePort messages;
    ScriptedQuestionPort questions;
};

TEST_F(WorkLeftBehindTest, ARestoredLevelComesBackWithItsFileNowThisEditorsOwn)
{
    const std::string path = leftBehind(folder, 3);
    questions.answer(Answer::Restore);

    std::optional<RestoredWork> restored = offerWorkLeftBehind(folder, questions, messages);

    ASSERT_TRUE(restored);
    EXPECT_EQ(questions.questions.size(), 1U);
    EXPECT_EQ(restored->level.entries.size(), 3U);
    EXPECT_EQ(restored->slot.filePath(), path);
    // The slot inside restored is still alive here, so its file no longer counts as left behind.
    EXPECT_TRUE(findRecoveryFiles(folder).empty()) << "held by this editor now";
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(WorkLeftBehindTest, LaterLeavesTheFileForTheNextStartAndDiscardDeletesIt)
{
    const std::string path = leftBehind(folder, 2);

    questions.answer(Answer::Later);
    EXPECT_FALSE(offerWorkLeftBehind(folder, questions, messages));
    EXPECT_TRUE(fs::exists(path));

    // The same file is offered a second time, as at a next start, which makes two questions in
    // all.
    questions.answer(Answer::Discard);
    EXPECT_FALSE(offerWorkLeftBehind(folder, questions, messages));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(questions.questions.size(), 2U);
    EXPECT_EQ(questions.unexpectedQuestions, 0);
    EXPECT_TRUE(messages.messages.empty());
}

// Another editor takes the file over while the question is open (as it is answered): the user hears
// why neither answer did what it says.
TEST_F(WorkLeftBehindTest, AFileAnotherEditorTookMeanwhileIsToldAndLeftToIt)
{
    struct Case
    {
        Answer answer;
        std::string message;
    };
    for (const Case &c :
         {Case{Answer::Restore, "The level cannot be restored: "},
          Case{Answer::Discard, "The level left unsaved could not be discarded: "}}) {
        const std::string path = leftBehind(folder, 2);
        // Declared outside the callback so the other editor's slot still holds the file while the
        // offer acts on the answer.
        std::optional<RecoverySlot> other;
        questions.answer(c.answer);
        questions.whenAnswered = [&](const std::string &, Answer) {
            std::variant<RecoverySlot, FileError> taken = takeOverRecoveryFile(path);
            ASSERT_TRUE(std::holds_alternative<RecoverySlot>(taken));
            other.emplace(std::get<RecoverySlot>(std::move(taken)));
        };
        // The port is shared by both passes; without this the second would count two messages.
        messages.messages.clear();

        EXPECT_FALSE(offerWorkLeftBehind(folder, questions, messages));

        ASSERT_EQ(messages.messages.size(), 1U);
        // Searching back from position 0 can only match there, so this tests the prefix and leaves
        // the reason after it open.
        EXPECT_EQ(messages.messages[0].rfind(c.message, 0), 0U) << messages.messages[0];
        EXPECT_EQ(messages.messages[0].back(), '.');
        EXPECT_TRUE(fs::exists(path)) << "still the other editor's";
        ASSERT_TRUE(other);
        // Clears the folder, so the Discard pass does not also find the file of the Restore pass.
        EXPECT_EQ(other->removeFile(), std::nullopt);
    }
}

} // namespace
} // namespace grhw::testing
