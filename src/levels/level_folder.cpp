/*
 * Turns a folder into an ordered list of its numbered level files, missing numbers included, and
 * sums up the problems of a single file. Names go from the directory walk through an extension
 * check to the row builder, which reads their numbers, sorts them and fills the holes. One
 * function finds where the number stands in a name, and both the value read here and the renaming
 * of files rest on it. Nothing is kept between calls; a folder that cannot be read comes back as
 * an error text in the listing.
 */
#include "levels/level_folder.h"

#include "files/system_reason.h"
#include "levels/level_commands.h"
#include "levels/level_problems.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace grhw {
std::optional<int> levelNumberOfName(std::string_view fileName)
{
    const std::optional<std::size_t> at = levelNumberPosition(fileName);
    if (!at) {
        return std::nullopt;
    }
    // "level012.txt" has its digits at position 5, so this is 0 * 100 + 1 * 10 + 2 = 12; the
    // result stays within 0 to 999. The position was found in the stem, which is the front of the
    // name, so it holds for the whole name.
    return (fileName[*at] - '0') * 100 + (fileName[*at + 1] - '0') * 10 + (fileName[*at + 2] - '0');
}

std::optional<std::size_t> levelNumberPosition(std::string_view fileName)
{
    // The stem as std::filesystem takes it: a name's only dot at its start begins no extension.
    const std::size_t dot = fileName.rfind('.');
    const std::string_view stem =
        dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
    std::optional<std::size_t> found;
    const auto isDigit = [&stem](std::size_t i) {
        return std::isdigit(static_cast<unsigned char>(stem[i])) != 0;
    };
    for (std::size_t i = 0; i < stem.size();) {
        if (!isDigit(i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < stem.size() && isDigit(end)) {
            ++end;
        }
        if (end - i == 3) {
            // A later run replaces an earlier one: in "a001b002.txt" position 1 gives way to 5.
            found = i;
        }
        // Jumps past the whole run. Going on digit by digit would find "234" inside "1234" and
        // take it for a number.
        i = end;
    }
    return found;
}

std::string levelNumberText(int number)
{
    std::string text = std::to_string(number);
    return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

bool hasLevelExtension(std::string_view fileName)
{
    constexpr std::string_view kExtension = ".txt";
    // A bare ".txt" is turned down, and the subtraction below cannot wrap around.
    if (fileName.size() <= kExtension.size()) {
        return false;
    }
    const std::string_view end = fileName.substr(fileName.size() - kExtension.size());
    return std::equal(end.begin(), end.end(), kExtension.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

std::vector<LevelFolderRow> levelFolderRows(std::vector<std::string> names)
{
    std::vector<LevelFolderRow> files;
    for (std::string &name : names) {
        if (const std::optional<int> number = levelNumberOfName(name)) {
            files.push_back({LevelFolderRow::Kind::File, *number, std::move(name), false});
        }
    }
    std::sort(files.begin(), files.end(), [](const LevelFolderRow &a, const LevelFolderRow &b) {
        return a.number != b.number ? a.number < b.number : a.name < b.name;
    });
    std::vector<LevelFolderRow> rows;
    rows.reserve(files.size());
    int expected = 1;
    for (std::size_t i = 0; i < files.size(); ++i) {
        LevelFolderRow &file = files[i];
        // Files 001 and 004 get gap rows 2 and 3 between them. A file numbered 000 comes first and
        // adds no gap, as counting starts at 1.
        for (; expected < file.number; ++expected) {
            rows.push_back({LevelFolderRow::Kind::Gap, expected, {}, false});
        }
        expected = file.number + 1;
        // Sorting put equal numbers side by side, so looking at both neighbours is enough. The
        // previous entry was already moved from, but its number is a plain int and still holds.
        file.duplicate = (i > 0 && files[i - 1].number == file.number) ||
                         (i + 1 < files.size() && files[i + 1].number == file.number);
        rows.push_back(std::move(file));
    }
    return rows;
}

LevelFolderListing listLevelFolder(const std::string &folder)
{
    LevelFolderListing listing;
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        // If the file's type cannot be determined, the test is false and that file is skipped; the
        // walk goes on, since its own error is kept apart.
        std::error_code ignored;
        // Pipes and devices are no level files: reading one could wait for ever.
        if (hasLevelExtension(name) && it->is_regular_file(ignored)) {
            names.push_back(std::move(name));
        }
    }
    // A walk that fails midway drops the names found so far, which would otherwise show false
    // gaps.
    if (error) {
        listing.error = systemReason(error.value());
        return listing;
    }
    listing.rows = levelFolderRows(std::move(names));
    return listing;
}

std::string pathInFolder(const std::string &folder, const std::string &name)
{
    if (folder.empty()) {
        return name;
    }
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

LevelFileSummary summarizeLevelFile(const std::string &path)
{
    // Judged as `grhw-level check` judges the file, the texts as they stand in it: a text that
    // Open would correct is still wrong in the file.
    const LevelFileProblems problems = findLevelFileProblems(readLevelFile(path));
    const ProblemCounts counts = problems.counts();
    LevelFileSummary summary{problems.entries, counts.errors, counts.warnings, std::nullopt};
    if (problems.refusal) {
        summary.refusal = cannotOpenMessage(path, *problems.refusal);
    }
    return summary;
}

} // namespace grhw
