#pragma once

// Levels as the editor makes them: the Player first, then gunners and bunkers by turns, spread
// over the map, with the rank and teams that placement gives. No edit rule objects to any text.

#include "files/level_file_writer.h"

#include <string>
#include <vector>

namespace grhw::testing {

inline std::vector<FieldTexts> sampleLevel(int entries)
{
    std::vector<FieldTexts> level;
    for (int i = 0; i < entries; ++i) {
        const int column = i % 10;
        const int row = i / 10;
        const std::string type = i == 0 ? "1" : (i % 2 == 1 ? "2" : "3");
        const std::string team = i == 0 ? "1" : "2";
        level.push_back({type, "1", team, std::to_string(300 + 900 * column),
                         std::to_string(9400 - 900 * row)});
    }
    return level;
}

// The bytes Save writes for sampleLevel(entries): 6 * entries - 1 lines.
inline std::string sampleLevelFile(int entries)
{
    return levelFileBytes(sampleLevel(entries));
}

// sampleLevel(2) with entry 2's Team made as long as gives a file of exactly `size` bytes.
inline std::vector<FieldTexts> twoEntriesOfFileSize(std::size_t size)
{
    std::vector<FieldTexts> level = sampleLevel(2);
    level[1][fieldIndex(Field::Team)].clear();
    level[1][fieldIndex(Field::Team)] = std::string(size - levelFileSize(level), 'T');
    return level;
}

// The same bytes with every CR LF replaced by `lineEnd`, as another system's editor might save.
inline std::string withLineEnds(const std::string &bytes, const std::string &lineEnd)
{
    std::string converted;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes.compare(i, 2, "\r\n") == 0) {
            converted += lineEnd;
            ++i;
        } else {
            converted += bytes[i];
        }
    }
    return converted;
}

} // namespace grhw::testing
