#include "level_check.h"

#include "levelfile/level_commands.h"
#include "levelfile/level_file_reader.h"
#include "levelfile/level_file_writer.h"
#include "levelfile/system_reason.h"
#include "model/edit_rules.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

namespace grhw {
namespace {

constexpr std::size_t kItemsPerEntry = 6; // five fields and the separator

// Built by appending: GCC 12 at -O3 takes "\"" + std::string(text) for an overlapping copy.
std::string inQuotes(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted += text;
    quoted += '"';
    return quoted;
}

std::string counted(int count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

std::string levelNumberText(int number)
{
    std::string text = std::to_string(number);
    return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

class FileChecker
{
public:
    FileChecker(const std::string &path, CheckReport &report) : path_(path), report_(report) {}

    void check()
    {
        ++report_.levelFiles;
        const LevelFileItems read = readLevelFile(path_);
        if (read.error) {
            problem(path_ + ": cannot be opened: " + read.error->reason);
            return;
        }
        if (const std::optional<std::string> refusal = itemsRefusal(read.items)) {
            problem(path_ + ": cannot be opened: " + *refusal);
            return;
        }
        if (read.readAsLatin1) {
            problem(path_ + ": holds bytes that are not UTF-8 text, so it is read as Latin-1");
        }
        const std::vector<FieldTexts> entries = entriesOf(read.items);
        checkEditRules(entries, read.lines);
        checkSaving(entries, read.lines);
    }

private:
    static std::vector<FieldTexts> entriesOf(const std::vector<std::string> &items)
    {
        const int count = countEntries(items).entries;
        std::vector<FieldTexts> entries(static_cast<std::size_t>(count));
        for (std::size_t entry = 0; entry < entries.size(); ++entry) {
            for (std::size_t field = 0; field < kFieldsInFileOrder.size(); ++field) {
                entries[entry][fieldIndex(kFieldsInFileOrder[field])] =
                    items[entry * kItemsPerEntry + field];
            }
        }
        return entries;
    }

    // "PATH:LINE: entry N, FIELD: "TEXT": "
    std::string fieldPrefix(const std::vector<FieldTexts> &entries, const std::vector<int> &lines,
                            int entry, Field field) const
    {
        // An entry's items are its fields in file order, the order of Field itself.
        const std::size_t item =
            static_cast<std::size_t>(entry - 1) * kItemsPerEntry + fieldIndex(field);
        return path_ + ":" + std::to_string(lines[item]) + ": entry " + std::to_string(entry) +
               ", " + std::string(fieldLabel(field)) + ": " +
               inQuotes(entries[static_cast<std::size_t>(entry - 1)][fieldIndex(field)]) + ": ";
    }

    // Every text as it stands, also where Open runs no rule on it because the text equals the
    // one its new field group copied from entry 1.
    void checkEditRules(const std::vector<FieldTexts> &entries, const std::vector<int> &lines)
    {
        const std::string &playerTeam = entries.front()[fieldIndex(Field::Team)];
        for (int entry = 1; entry <= static_cast<int>(entries.size()); ++entry) {
            for (const Field field : kFieldsInFileOrder) {
                const std::string &text =
                    entries[static_cast<std::size_t>(entry - 1)][fieldIndex(field)];
                const std::optional<RuleFinding> finding =
                    editRuleFinding(entry, field, text, playerTeam);
                if (!finding) {
                    continue;
                }
                std::string line =
                    fieldPrefix(entries, lines, entry, field) + std::string(finding->message);
                if (finding->correction) {
                    line += " (" + inQuotes(text) + " would become " +
                            inQuotes(*finding->correction) + ")";
                }
                problem(line);
            }
        }
    }

    // What Save would refuse once the level is open.
    void checkSaving(const std::vector<FieldTexts> &entries, const std::vector<int> &lines)
    {
        if (entries.size() < 2) {
            problem(path_ + ":" + std::to_string(lines.front()) + ": the level holds " +
                    counted(static_cast<int>(entries.size()), "entry", "entries") +
                    "; a level needs the Player and at least one more");
        }
        // Save names the first text it refuses; each one named is set aside to find the next.
        std::vector<FieldTexts> remaining = entries;
        while (const std::optional<UnreadableText> text = findUnreadableText(remaining)) {
            problem(fieldPrefix(entries, lines, text->entry, text->field) +
                    "Save refuses it: the text " +
                    std::string(unreadableTextConsequence(text->reason)));
            remaining[static_cast<std::size_t>(text->entry - 1)][fieldIndex(text->field)].clear();
        }
    }

    void problem(std::string text)
    {
        if (problems_++ == 0) {
            ++report_.filesWithProblems;
        }
        report_.lines.push_back({CheckLine::Kind::Problem, std::move(text)});
    }

    const std::string &path_;
    CheckReport &report_;
    int problems_ = 0;
};

bool hasLevelExtension(const std::filesystem::path &path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".txt";
}

// The folder as the user named it, without the slashes at its end, so that its files read
// "levels/001.txt" for "levels/".
std::string folderShown(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

void checkNumbering(const std::string &folder,
                    const std::map<int, std::vector<std::string>> &numbered, CheckReport &report)
{
    auto problem = [&](const std::string &text) {
        ++report.numberingProblems;
        report.lines.push_back({CheckLine::Kind::Problem, folder + ": " + text});
    };
    if (numbered.count(1) == 0) {
        problem(numbered.empty()
                    ? "no level 001; the game loads levels from 001 on, and there is none here"
                    : "no level 001; the game loads levels from 001 on, and the lowest here is " +
                          levelNumberText(numbered.begin()->first));
    }
    std::optional<int> previous;
    for (const auto &[number, names] : numbered) {
        if (previous && number > *previous + 1) {
            const std::string missing = number == *previous + 2
                                            ? "no level " + levelNumberText(*previous + 1)
                                            : "no levels " + levelNumberText(*previous + 1) +
                                                  " to " + levelNumberText(number - 1);
            problem(missing + " between " + levelNumberText(*previous) + " and " +
                    levelNumberText(number));
        }
        if (names.size() > 1) {
            std::string list;
            for (const std::string &name : names) {
                list += (list.empty() ? "" : ", ") + name;
            }
            problem(std::to_string(names.size()) + " files for level " + levelNumberText(number) +
                    ": " + list);
        }
        previous = number;
    }
}

void checkFolder(const std::string &given, CheckReport &report)
{
    const std::string folder = folderShown(given);
    std::error_code error;
    std::vector<std::string> names;
    std::vector<std::string> special; // pipes, devices: reading one could wait for ever
    for (std::filesystem::directory_iterator it(given, error), end; !error && it != end;
         it.increment(error)) {
        std::error_code ignored;
        if (!hasLevelExtension(it->path()) || it->is_directory(ignored)) {
            continue;
        }
        (it->is_regular_file(ignored) ? names : special).push_back(it->path().filename().string());
    }
    if (error) {
        report.lines.push_back(
            {CheckLine::Kind::Problem, folder + ": cannot be read: " + systemReason(error.value())});
        ++report.unreadableFolders;
        return;
    }
    const auto pathOf = [&folder](const std::string &name) {
        return folder == "/" ? "/" + name : folder + "/" + name;
    };
    std::sort(names.begin(), names.end());
    std::map<int, std::vector<std::string>> numbered;
    std::vector<std::string> unnumbered;
    for (const std::string &name : names) {
        const std::string path = pathOf(name);
        FileChecker(path, report).check();
        if (const std::optional<int> number = levelNumberOfName(name)) {
            numbered[*number].push_back(name);
        } else {
            unnumbered.push_back(path);
        }
    }
    checkNumbering(folder, numbered, report);
    for (const std::string &path : unnumbered) {
        report.lines.push_back({CheckLine::Kind::Note,
                                path + ": note: no three-digit level number in its name, so the "
                                       "game does not load it"});
    }
    std::sort(special.begin(), special.end());
    for (const std::string &name : special) {
        report.lines.push_back(
            {CheckLine::Kind::Note, pathOf(name) + ": note: not a regular file, not checked"});
    }
}

} // namespace

int CheckReport::problems() const
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [](const CheckLine &line) {
        return line.kind == CheckLine::Kind::Problem;
    }));
}

std::string CheckReport::summary() const
{
    const int total = problems();
    std::string text = counted(levelFiles, "level file", "level files") + ", ";
    if (total == 0) {
        return text + "no problems";
    }
    text += counted(total, "problem", "problems");
    std::vector<std::string> places;
    if (filesWithProblems > 0) {
        places.push_back(counted(filesWithProblems, "file", "files"));
    }
    if (unreadableFolders > 0) {
        places.push_back(counted(unreadableFolders, "folder", "folders"));
    }
    if (numberingProblems > 0) {
        places.push_back("the numbering");
    }
    // "in 1 file", "in 2 files and the numbering", "in 1 file, 1 folder and the numbering"
    for (std::size_t i = 0; i < places.size(); ++i) {
        text += i == 0 ? " in " : i + 1 == places.size() ? " and " : ", ";
        text += places[i];
    }
    return text;
}

CheckReport checkPaths(const std::vector<std::string> &paths)
{
    CheckReport report;
    for (const std::string &path : paths) {
        std::error_code ignored;
        if (std::filesystem::is_directory(path, ignored)) {
            checkFolder(path, report);
        } else {
            FileChecker(path, report).check();
        }
    }
    return report;
}

std::optional<int> levelNumberOfName(const std::string &fileName)
{
    const std::string stem = std::filesystem::path(fileName).stem().string();
    std::optional<int> number;
    for (std::size_t i = 0; i < stem.size();) {
        if (std::isdigit(static_cast<unsigned char>(stem[i])) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < stem.size() && std::isdigit(static_cast<unsigned char>(stem[end])) != 0) {
            ++end;
        }
        if (end - i == 3) {
            number = std::stoi(stem.substr(i, 3));
        }
        i = end;
    }
    return number;
}

} // namespace grhw
