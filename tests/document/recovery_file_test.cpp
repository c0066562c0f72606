/*
 * Writes levels to the bytes of a recovery file and reads them back, and checks the reason given
 * when bytes are refused. Reading yields either a level or a refusal, and the tests compare whole
 * levels or whole reason texts. Texts are stored with their length in front, which is why line
 * breaks, NUL bytes and invalid UTF-8 survive, and why many of the refusals concern lengths and
 * counts.
 */
#include "recovery/recovery_file.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace grhw::testing {
namespace {

// Texts that Save refuses or that only a byte-exact format keeps: they come back as they were.
const RecoveredLevel kAwkwardLevel{
    {{"1", "1", "1", "1500", "8200"},
     {"2, with a comma", "line\r\nbreak", "\"quoted", "", std::string("nul\0byte", 8)},
     {"\xFF\xFE not UTF-8", std::string(70000, 'x'), "5\n", "\n", "end\n"}},
    "/home/designer/levels/0\n1.txt",
    1798279500123};

TEST(RecoveryFile, ReadsBackEveryTextAndTheFileAndTheTimeExactly)
{
    // A level without a file path, next to one with a path and one with no entries at all.
    RecoveredLevel newLevel{{{"1", "1", "1", "1500", "8200"}}, std::nullopt, 5};
    for (const RecoveredLevel &level : {kAwkwardLevel, newLevel, RecoveredLevel{}}) {
        const std::variant<RecoveredLevel, RecoveryFileRefusal> read =
            readRecoveryFileBytes(recoveryFileBytes(level));
        // The streamed text is evaluated only if the assertion fails, when the variant does hold a
        // refusal.
        ASSERT_TRUE(std::holds_alternative<RecoveredLevel>(read))
            << std::get<RecoveryFileRefusal>(read).reason;
        EXPECT_EQ(std::get<RecoveredLevel>(read), level);
    }
}

// Gives "read" for bytes that are accepted, so one string comparison covers both outcomes.
std::string refusalOf(std::string_view bytes)
{
    const std::variant<RecoveredLevel, RecoveryFileRefusal> read = readRecoveryFileBytes(bytes);
    const RecoveryFileRefusal *refusal = std::get_if<RecoveryFileRefusal>(&read);
    return refusal != nullptr ? refusal->reason : "read";
}

// A file cut short anywhere (a write that died without the atomic rename, a full disk) is
// refused, never read as a smaller level.
TEST(RecoveryFile, RefusesTheFileCutShortAtAnyByte)
{
    const std::string bytes = recoveryFileBytes(
        {{{"1", "1", "1", "1500", "8200"}, {"2", "1", "2", "6000", "3000"}}, "/l/001.txt", 7});
    // Stops one short of the full size, since the complete file is readable; losing just the last
    // byte must already be refused.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_NE(refusalOf(std::string_view(bytes).substr(0, length)), "read") << length;
    }
}

struct RefusalCase
{
    const char *name;
    std::string bytes;
    std::string reason;
};

TEST(RecoveryFile, RefusesWhatItCannotReadWithTheReason)
{
    const std::string good = recoveryFileBytes({{{"1", "1", "1", "1500", "8200"}}, "/a", 7});
    const std::string header(kRecoveryFileHeader);
    // 18446744073709551615 is the largest 64-bit number, so adding 1 for the line end would give 0
    // and pass a plain bounds check. 99999999999 fits in 64 bits and fails for lack of entries,
    // while the 24 nines do not fit and are refused as a number.
    const RefusalCase cases[] = {
        {"another program's file", "1\r\n1\r\n1\r\n1500\r\n8200\r\n",
         "it is not a recovery file of this editor"},
        {"a later version", "grhw-editor recovery file 2\nwritten 7\n",
         "it is of version 2, which this editor cannot read"},
        {"bytes after its end", good + "x", "it goes on after its end"},
        {"a length that is no number", header + "written 7\nfile 1x\n/\n",
         "the level's file path's length is not a number"},
        {"a negative length", header + "written 7\nfile -1\n",
         "the level's file path's length "
         "is cut short or missing"},
        {"a length that wraps around when its line end is added",
         header + "written 7\nfile 18446744073709551615\n/\n",
         "the level's file path is cut short"},
        {"a text longer than its length", header + "written 7\nfile 1\n/ab\n",
         "the level's file path is longer than its length says"},
        {"more entries than it holds",
         header + "written 7\nfile none\nplayer placed\nentries 99999999999\n",
         "it holds fewer entries than it says"},
        {"a count too large for any number",
         header + "written 7\nfile none\nplayer placed\nentries "
                  "999999999999999999999999\n",
         "the entry count is not a number"},
    };
    for (const RefusalCase &c : cases) {
        EXPECT_EQ(refusalOf(c.bytes), c.reason) << c.name;
    }
}

} // namespace
} // namespace grhw::testing
