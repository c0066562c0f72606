#pragma once

// Level files that no Save writes, each with what Open must make of it: either a refusal whose
// message gives the reason, with the map left as it was, or a complete level of known texts.

#include "files/level_file_storage.h"
#include "support/sample_level.h"
#include "support/utf16_bytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace grhw::testing {

struct HostileFile
{
    std::string name;
    std::string bytes;
    // The texts of every entry after loading (their edit rules run); none when refused.
    std::optional<std::vector<FieldTexts>> loads;
    // Words of the refusal's message, which also names the file.
    std::string refusal;

    friend void PrintTo(const HostileFile &file, std::ostream *os) { *os << file.name; }
};

// The case's name in the test's name.
inline std::string hostileFileName(const ::testing::TestParamInfo<HostileFile> &test)
{
    return test.param.name;
}

inline HostileFile refused(std::string name, std::string bytes, std::string reason)
{
    return {std::move(name), std::move(bytes), std::nullopt, std::move(reason)};
}

inline HostileFile loaded(std::string name, std::string bytes, std::vector<FieldTexts> entries)
{
    return {std::move(name), std::move(bytes), std::move(entries), {}};
}

// The two-entry level with one text of entry 2 replaced, as the file and as it loads.
inline std::vector<FieldTexts> twoEntriesWith(Field field, const std::string &text)
{
    std::vector<FieldTexts> entries = sampleLevel(2);
    entries[1][fieldIndex(field)] = text;
    return entries;
}

inline std::string everyByteValue(int times)
{
    std::string bytes;
    for (int round = 0; round < times; ++round) {
        for (int value = 0; value < 256; ++value) {
            bytes += static_cast<char>(value);
        }
    }
    return bytes;
}

inline std::string repeated(const std::string &unit, std::size_t size)
{
    std::string bytes;
    while (bytes.size() + unit.size() <= size) {
        bytes += unit;
    }
    return bytes;
}

inline std::vector<HostileFile> hostileFiles()
{
    const std::string notWhole = "make a whole number of entries";
    const std::string nul(1, '\0');
    return {
        refused("Empty", "", "it is empty"),
        refused("SingleByte", "1", notWhole),
        refused("BinaryFile", everyByteValue(16), notWhole),
        refused("OnlyNulBytes", std::string(4096, '\0'), notWhole),
        loaded("NulByteInAField", levelFileBytes(twoEntriesWith(Field::Rank, "5" + nul)),
               twoEntriesWith(Field::Rank, "5" + nul)),
        refused("601Items", sampleLevelFile(100) + "\r\n2\r\n", notWhole),
        refused("101Entries", sampleLevelFile(101), "at most 600"),
        refused("TenMegabytesOfOneLine", std::string(10 * 1024 * 1024, '7'), "larger than 1 MiB"),
        // A megabyte of one line of quoted items: read in one pass, not once per item.
        refused("LongLineOfQuotedItems", repeated("\",", 1000 * 1000), "its 250000 items"),
        // A quote without a partner on its line is an ordinary character.
        loaded("UnterminatedQuote", levelFileBytes(twoEntriesWith(Field::Team, "\"7")),
               twoEntriesWith(Field::Team, "\"7")),
        // Five commas are five empty items, the last comma ending the last of them: one entry,
        // every text empty, which the rules of entry 1 then correct or let stand.
        loaded("OnlyCommas", ",,,,,", {{"1", "", "", "", ""}}),
        refused("OnlyCommasShortOfAnEntry", ",,,", "it is empty"),
        // Not UTF-8, so taken as Latin-1.
        loaded("InvalidUtf8", levelFileBytes(twoEntriesWith(Field::Team, "Gr\xFCn")),
               twoEntriesWith(Field::Team, "Gr\xC3\xBCn")),
        // Byte by byte: the UTF-8 sequences stay, the stray Latin-1 bytes beside them turn into
        // their characters.
        loaded("Utf8AndLatin1InOneText",
               levelFileBytes(twoEntriesWith(Field::Team, "Jos\xC3\xA9 \xE9t\xE9 \xC3")),
               twoEntriesWith(Field::Team, "Jos\xC3\xA9 \xC3\xA9t\xC3\xA9 \xC3\x83")),
        loaded("Utf16LittleEndian", asUtf16(sampleLevelFile(3), Utf16ByteOrder::LittleEndian),
               sampleLevel(3)),
        loaded("Utf16BigEndian", asUtf16(sampleLevelFile(3), Utf16ByteOrder::BigEndian),
               sampleLevel(3)),
        // The largest file Open reads: the field box holds its long text whole.
        loaded("LongestTextOpenReads", levelFileBytes(twoEntriesOfFileSize(kMaxLevelFileBytes)),
               twoEntriesOfFileSize(kMaxLevelFileBytes)),
        refused("OneByteLargerThanOpenReads",
                levelFileBytes(twoEntriesOfFileSize(kMaxLevelFileBytes + 1)), "larger than 1 MiB"),
        loaded("CarriageReturnLineEnds", withLineEnds(sampleLevelFile(2), "\r"), sampleLevel(2)),
        loaded("LineFeedLineEnds", withLineEnds(sampleLevelFile(3), "\n"), sampleLevel(3)),
    };
}

} // namespace grhw::testing
