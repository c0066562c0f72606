// grhw-fuzz-seeds <folder>: writes the level files the fuzz targets start from, as Save writes
// them, and the few variants that the format allows and Save never writes.

#include "support/sample_level.h"
#include "support/utf16_bytes.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Takes off two bytes because a line end here is the pair CR LF. The input must hold at least two
// bytes, since size() is unsigned and a smaller value would wrap round.
std::string withoutLastLineEnd(std::string bytes)
{
    bytes.resize(bytes.size() - 2);
    return bytes;
}

// Pairs a file name with its exact bytes. Names must differ, or a later seed silently replaces an
// earlier one in the folder.
std::vector<std::pair<std::string, std::string>> seeds()
{
    using grhw::Utf16ByteOrder;
    using grhw::testing::asUtf16;
    using grhw::testing::sampleLevel;
    using grhw::testing::sampleLevelFile;
    using grhw::testing::withLineEnds;
    std::vector<grhw::FieldTexts> oddTexts = sampleLevel(4);
    oddTexts[1] = {"2", "", "Blue", "-5", "12000"};   // corrected by the edit rules
    oddTexts[2] = {"7", "0", "1", "1e3", "&H10"};     // a bad type, rank 0, the Player's team
    oddTexts[3] = {"3", "2", "Grün", " 40 ", "5000"}; // non-ASCII, blanks
    // In utf8-and-latin1.txt, C3 A9 is a UTF-8 é, while C9 followed by q is É only in Latin-1, so
    // the whole is not valid UTF-8. In quoted-items.txt the quote before 300 is never closed.
    return {
        {"two-entries.txt", sampleLevelFile(2)},
        {"ten-entries.txt", sampleLevelFile(10)},
        {"hundred-entries.txt", sampleLevelFile(100)},
        {"odd-texts.txt", grhw::levelFileBytes(oddTexts)},
        {"no-last-line-end.txt", withoutLastLineEnd(sampleLevelFile(3))},
        {"lf-line-ends.txt", withLineEnds(sampleLevelFile(3), "\n")},
        {"cr-line-ends.txt", withLineEnds(sampleLevelFile(3), "\r")},
        {"utf16-le.txt", asUtf16(sampleLevelFile(3), Utf16ByteOrder::LittleEndian)},
        {"utf16-be.txt", asUtf16(sampleLevelFile(3), Utf16ByteOrder::BigEndian)},
        {"utf8-and-latin1.txt",
         "1\r\n1\r\nJos\xC3\xA9\r\n100\r\n200\r\n\r\n2\r\n1\r\n\xC9quipe\r\n50\r\n60\r\n"},
        {"comma-at-end.txt", "1,1,1,1500,8200,,2,1,2,6000,"},
        {"quoted-items.txt",
         "\"1\"\r\n\"1,5\"\r\n1\r\n100,200\r\n\"300\r\n\r\n2\r\n1\r\n2\r\n50\r\n60\r\n"},
    };
}

} // namespace

// Returns 2 for a wrong argument count and 1 at the first file that fails, leaving the files
// already written.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: grhw-fuzz-seeds <folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (const auto &[name, bytes] : seeds()) {
        // Binary mode keeps CR, LF and UTF-16 bytes untranslated.
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out << bytes;
        // Flushing here brings out buffered write errors that the destructor would swallow; a
        // failed open also shows, as the stream stays failed.
        if (!out.flush()) {
            std::fprintf(stderr, "grhw-fuzz-seeds: cannot write %s\n", (folder / name).c_str());
            return 1;
        }
    }
    return 0;
}
