#include "levels/level_problems.h"

#include "levels/message_text.h"

#include "files/level_file_storage.h"
#include "files/level_file_writer.h"
#include "levels/level_commands.h"
#include "model/edit_rules.h"
#include "model/level.h"
#include "model/numbers.h"

#include <algorithm>
#include <cstdio>

namespace grhw {
namespace {

// `entry 2, X Pos: "12000": `
std::string fieldPrefix(int entry, Field field, std::string_view text)
{
    return "entry " + std::to_string(entry) + ", " + std::string(fieldLabel(field)) + ": " +
           inQuotes(text) + ": ";
}

LevelProblem fieldProblem(ProblemSeverity severity, int entry, Field field, std::string_view text,
                          std::string_view what)
{
    return {severity, entry, field, std::string(text),
            fieldPrefix(entry, field, text) + std::string(what)};
}

bool isInvisible(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

// The next code point of UTF-8 `text` at `at`, moving on; a byte that starts no well-formed
// sequence is taken alone (the model's texts are UTF-8, so that does not happen there).
char32_t nextCodePoint(std::string_view text, std::size_t &at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    int length = first < 0x80           ? 1
                 : (first >> 5) == 0x6  ? 2
                 : (first >> 4) == 0xE  ? 3
                 : (first >> 3) == 0x1E ? 4
                                        : 1;
    if (at + static_cast<std::size_t>(length) > text.size()) {
        length = 1;
    }
    char32_t c = length == 1 ? first : first & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            at += 1;
            return first;
        }
        c = (c << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return c;
}

std::string codePointName(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

} // namespace

std::string_view severityWord(ProblemSeverity severity)
{
    return severity == ProblemSeverity::Error ? "error" : "warning";
}

std::vector<char32_t> invisibleCharacters(std::string_view text)
{
    std::vector<char32_t> found;
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = nextCodePoint(text, at);
        if (isInvisible(c) && std::find(found.begin(), found.end(), c) == found.end()) {
            found.push_back(c);
        }
    }
    return found;
}

std::vector<LevelProblem> entryProblems(int entry, const FieldTexts &texts,
                                        std::string_view playerTeam)
{
    std::vector<LevelProblem> problems;
    for (const Field field : kFieldsInFileOrder) {
        const std::string &text = texts[fieldIndex(field)];
        if (const std::optional<RuleFinding> finding =
                editRuleFinding(entry, field, text, playerTeam)) {
            std::string what(finding->message);
            if (finding->correction) {
                what +=
                    " (" + inQuotes(text) + " would become " + inQuotes(*finding->correction) + ")";
            }
            problems.push_back(fieldProblem(ProblemSeverity::Error, entry, field, text, what));
        }
        const bool startsTheFile = entry == 1 && field == kFieldsInFileOrder.front();
        if (const std::optional<UnreadableReason> reason =
                textUnreadableReason(text, startsTheFile)) {
            problems.push_back(fieldProblem(ProblemSeverity::Error, entry, field, text,
                                            "Save refuses it: the text " +
                                                std::string(unreadableTextConsequence(*reason))));
        }
    }
    for (const Field field : kFieldsInFileOrder) {
        const std::string &text = texts[fieldIndex(field)];
        const std::vector<char32_t> invisible = invisibleCharacters(text);
        if (invisible.empty()) {
            continue;
        }
        std::string names;
        for (const char32_t c : invisible) {
            names += (names.empty() ? "" : ", ") + codePointName(c);
        }
        problems.push_back(fieldProblem(
            ProblemSeverity::Warning, entry, field, text,
            "holds " + std::string(invisible.size() == 1 ? "a character" : "characters") +
                " that a text box does not show as " +
                (invisible.size() == 1 ? "itself" : "themselves") + ": " + names));
    }
    return problems;
}

std::vector<LevelProblem> levelWideProblems(const std::vector<FieldTexts> &entries,
                                            bool playerOnMap)
{
    std::vector<LevelProblem> problems;
    if (entries.empty()) {
        return problems;
    }
    if (entries.size() < 2) {
        const auto count = static_cast<long long>(entries.size());
        problems.push_back({ProblemSeverity::Error,
                            0,
                            std::nullopt,
                            {},
                            "the level holds " + counted(count, "entry", "entries") +
                                "; a level needs the Player and at least one more"});
    } else if (!playerOnMap) {
        problems.push_back({ProblemSeverity::Error,
                            0,
                            std::nullopt,
                            {},
                            "the Player is not on the map; a level needs the Player and at least "
                            "one more"});
    }
    if (levelFileSize(entries) > kMaxLevelFileBytes) {
        const std::optional<UnreadableText> longest = findUnreadableText(entries);
        if (longest && longest->reason == UnreadableReason::FileTooLarge) {
            const std::string &text =
                entries[static_cast<std::size_t>(longest->entry - 1)][fieldIndex(longest->field)];
            problems.push_back(fieldProblem(
                ProblemSeverity::Error, longest->entry, longest->field, text,
                "Save refuses it: the text " +
                    std::string(unreadableTextConsequence(UnreadableReason::FileTooLarge))));
        }
    }
    return problems;
}

// Two markers side by side cover nothing of each other: most pairs of a level end at that first
// look, before the areas are worked out (a folder of levels is thousands of times n² pairs).
bool hidesMarker(const Marker &lowerMarker, const Marker &upperMarker)
{
    if (!(lowerMarker.left < upperMarker.left + upperMarker.width &&
          upperMarker.left < lowerMarker.left + lowerMarker.width)) {
        return false;
    }
    const float width =
        std::min(lowerMarker.left + lowerMarker.width, upperMarker.left + upperMarker.width) -
        std::max(lowerMarker.left, upperMarker.left);
    const float height =
        std::min(lowerMarker.top + lowerMarker.height, upperMarker.top + upperMarker.height) -
        std::max(lowerMarker.top, upperMarker.top);
    const float area = lowerMarker.width * lowerMarker.height;
    return width > 0 && height > 0 && area > 0 && 2 * width * height >= area;
}

LevelProblem hiddenMarkerProblem(int lower, int upper)
{
    return LevelProblem{ProblemSeverity::Warning,
                        lower,
                        std::nullopt,
                        {},
                        "Entry " + std::to_string(lower) + " is hidden under entry " +
                            std::to_string(upper) + "."};
}

void sortProblems(std::vector<LevelProblem> &problems)
{
    std::stable_sort(problems.begin(), problems.end(),
                     [](const LevelProblem &a, const LevelProblem &b) {
                         if (a.severity != b.severity) {
                             return a.severity == ProblemSeverity::Error;
                         }
                         return a.entry < b.entry;
                     });
}

std::vector<LevelProblem> findLevelProblems(const std::vector<FieldTexts> &entries,
                                            const std::vector<std::optional<Marker>> &markers,
                                            bool playerOnMap)
{
    std::vector<LevelProblem> problems = levelWideProblems(entries, playerOnMap);
    const std::string playerTeam =
        entries.empty() ? std::string() : entries.front()[fieldIndex(Field::Team)];
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::vector<LevelProblem> found =
            entryProblems(static_cast<int>(i) + 1, entries[i], playerTeam);
        problems.insert(problems.end(), found.begin(), found.end());
    }
    // A marker lies under every marker of a higher number; the first one that covers it is named.
    for (std::size_t lower = 1; lower < markers.size(); ++lower) {
        if (!markers[lower]) {
            continue;
        }
        for (std::size_t upper = markers.size(); upper-- > lower + 1;) {
            if (markers[upper] && hidesMarker(*markers[lower], *markers[upper])) {
                problems.push_back(
                    hiddenMarkerProblem(static_cast<int>(lower), static_cast<int>(upper)));
                break;
            }
        }
    }
    sortProblems(problems);
    return problems;
}

std::vector<LevelProblem> findLevelProblems(const Level &level)
{
    const int count = readWhole(level.counterCaption(Counter::EntryCount)).value_or(0);
    std::vector<FieldTexts> entries;
    std::vector<std::optional<Marker>> markers(1);
    if (mapHoldsAnEntry(level)) {
        for (int entry = 1; entry <= count; ++entry) {
            const FieldGroup *group = level.fieldGroup(entry);
            entries.push_back(group != nullptr ? group->texts : FieldTexts{});
            const Marker *marker = level.marker(entry);
            markers.push_back(marker != nullptr && marker->shown ? std::optional<Marker>(*marker)
                                                                 : std::nullopt);
        }
    }
    return findLevelProblems(entries, markers, level.hasShownMarker(1));
}

} // namespace grhw
