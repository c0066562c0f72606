// Files that the judges once told apart, each through the three places that judge a level: the
// Levels panel's row counts what `grhw-level check` counts, and the Problems list after Open is
// the finder's list of the level Open made, the file's own list where Open kept its texts.

#include "document/level_document.h"
#include "files/level_file_reader.h"
#include "files/level_file_storage.h"
#include "levels/level_folder.h"
#include "levels/level_problems.h"
#include "leveltool/level_check.h"
#include "support/fake_ports.h"
#include "support/sample_level.h"
#include "support/temp_folder.h"
#include "support/utf16_bytes.h"

#include <gtest/gtest.h>

#include <ostream>

namespace grhw::testing {
namespace {

struct JudgedFile
{
    const char *name;
    std::string bytes;
    ProblemCounts counts; // of the file, as the row and the check give them
    bool opensUnchanged;  // Open loads every text as the file holds it

    friend void PrintTo(const JudgedFile &file, std::ostream *os) { *os << file.name; }
};

std::vector<FieldTexts> twoEntriesWith(Field field, const std::string &text)
{
    std::vector<FieldTexts> entries = sampleLevel(2);
    entries[1][fieldIndex(field)] = text;
    return entries;
}

std::string twoEntriesFileWith(Field field, const std::string &text)
{
    return levelFileBytes(twoEntriesWith(field, text));
}

// Far from the Player, also at the X that Open's correction gives.
std::string xOffTheMap()
{
    std::vector<FieldTexts> entries = twoEntriesWith(Field::XPos, "12000");
    entries[1][fieldIndex(Field::ZPos)] = "3000";
    return levelFileBytes(entries);
}

std::string onPlayersTeam(const std::string &team)
{
    std::vector<FieldTexts> entries = sampleLevel(3);
    for (FieldTexts &texts : entries) {
        texts[fieldIndex(Field::Team)] = team;
    }
    return levelFileBytes(entries);
}

std::string entryTwoOverThePlayer()
{
    std::vector<FieldTexts> entries = sampleLevel(2);
    entries[1][fieldIndex(Field::XPos)] = entries[0][fieldIndex(Field::XPos)];
    entries[1][fieldIndex(Field::ZPos)] = entries[0][fieldIndex(Field::ZPos)];
    return levelFileBytes(entries);
}

std::vector<JudgedFile> judgedFiles()
{
    return {
        {"XPosOffTheMap", xOffTheMap(), {1, 0, 0}, false},
        {"CommaSplittingAText", twoEntriesFileWith(Field::Rank, "1,5"), {1, 0, 0}, false},
        {"QuotedComma", twoEntriesFileWith(Field::Rank, "\"1,5\""), {1, 0, 0}, true},
        {"RankOfZero", twoEntriesFileWith(Field::Rank, "0"), {1, 0, 0}, true},
        {"Utf16",
         asUtf16(twoEntriesFileWith(Field::Rank, "0"), Utf16ByteOrder::LittleEndian),
         {1, 0, 0},
         true},
        {"Latin1", twoEntriesFileWith(Field::Team, "Gr\xFCn"), {0, 1, 0}, true},
        {"LargerThanOpenReads",
         levelFileBytes(twoEntriesOfFileSize(kMaxLevelFileBytes + 1)),
         {1, 0, 0},
         false},
        {"HiddenMarker", entryTwoOverThePlayer(), {0, 1, 0}, true},
        {"ZeroWidthSpace", twoEntriesFileWith(Field::Team, "2\u200B"), {0, 1, 0}, true},
        {"EnemiesOnThePlayersTeam1", onPlayersTeam("1"), {2, 0, 0}, true},
        {"EnemiesOnThePlayersTeam2", onPlayersTeam("2"), {2, 0, 0}, true},
    };
}

class OneJudge : public ::testing::TestWithParam<JudgedFile>
{
protected:
    TempFolder folder;
    RecordingMessagePort messages;
};

TEST_P(OneJudge, TheLevelsRowCheckAndTheProblemsListAgree)
{
    const JudgedFile &file = GetParam();
    const std::string path = folder / "level001.txt";
    writeBytes(path, file.bytes);

    const LevelFileSummary row = summarizeLevelFile(path);
    const CheckReport check = checkPaths({path}, {});
    EXPECT_EQ(row.errors, check.count(Severity::Error));
    EXPECT_EQ(row.warnings, check.count(Severity::Warning));
    EXPECT_EQ((ProblemCounts{row.errors, row.warnings, 0}), file.counts);

    LevelDocument document(messages);
    const bool opened = document.openFile(path);
    EXPECT_EQ(opened, !row.refusal);
    EXPECT_EQ(document.problems(), findLevelProblems(document.level()));

    // Where Open kept every text, the list is the file's own; where it corrected one or refused
    // the file, it is the level Open made.
    const LevelFileItems read = readLevelFile(path);
    const LevelFileProblems ofFile = findLevelFileProblems(read);
    bool unchanged = opened;
    for (int entry = 1; unchanged && entry <= ofFile.entries; ++entry) {
        for (std::size_t field = 0; field < kFieldsInFileOrder.size(); ++field) {
            const std::size_t item = static_cast<std::size_t>(entry - 1) * 6 + field;
            unchanged = unchanged && document.level().field(entry, kFieldsInFileOrder[field]) ==
                                         read.items[item];
        }
    }
    EXPECT_EQ(unchanged, file.opensUnchanged);
    if (unchanged) {
        EXPECT_EQ(document.problems(), ofFile.ofLevel);
    } else if (!opened) {
        EXPECT_TRUE(document.problems().empty());
    } else {
        EXPECT_NE(document.problems(), ofFile.ofLevel);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OneJudge, ::testing::ValuesIn(judgedFiles()),
                         [](const ::testing::TestParamInfo<JudgedFile> &test) {
                             return std::string(test.param.name);
                         });

} // namespace
} // namespace grhw::testing
