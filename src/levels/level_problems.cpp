/*
 * Judges levels and gathers what it finds as a list of problems with ready-made sentences.
 * Separate checks look at one entry's texts, the level as a whole and pairs of markers;
 * findLevelProblems runs them all and sorts the result. It can be fed from a level in memory or
 * from the items of a file. For a file, the level is loaded just to learn where its markers end
 * up, while the texts are taken from the file's items. Entry numbers count from 1, so lists of
 * markers keep an unused place 0.
 */
#include "levels/level_problems.h"

#include "levels/level_commands.h"
#include "levels/message_text.h"

#include "files/level_file_storage.h"
#include "files/level_file_writer.h"
#include "files/printable_text.h"
#include "model/edit_rules.h"
#include "model/level.h"
#include "model/level_loading.h"
#include "model/numbers.h"
#include "model/ports.h"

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

LevelProblem fieldProblem(Severity severity, int entry, Field field, std::string_view text,
                          std::string_view what)
{
    return {severity, entry, field, std::string(text),
            fieldPrefix(entry, field, text) + std::string(what)};
}

std::string codePointName(char32_t c)
{
    // The longest Unicode code point, "U+10FFFF", takes 8 characters and the closing null, so 16
    // is enough. Short values are padded to four digits, as in "U+00A0".
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

} // namespace

std::string_view severityWord(Severity severity)
{
    switch (severity) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        return "note";
    }
    // Reached only by a value that is none of the enumerators; it then reads as the gravest word.
    return "error";
}

void ProblemCounts::add(Severity severity)
{
    ++(severity == Severity::Error ? errors : severity == Severity::Warning ? warnings : notes);
}

int ProblemCounts::of(Severity severity) const
{
    return severity == Severity::Error ? errors : severity == Severity::Warning ? warnings : notes;
}

ProblemCounts countProblems(const std::vector<LevelProblem> &problems)
{
    ProblemCounts counts;
    for (const LevelProblem &problem : problems) {
        counts.add(problem.severity);
    }
    return counts;
}

// Goes through the fields twice, so that the entry's errors come before its warnings. One field
// can give several problems: a broken rule, a refusal by Save and characters that do not show are
// reported separately.
std::vector<LevelProblem> entryProblems(int entry, const FieldTexts &texts,
                                        std::string_view playerTeam)
{
    std::vector<LevelProblem> problems;
    for (const Field field : kFieldsInFileOrder) {
        const std::string &text = texts[fieldIndex(field)];
        std::optional<RuleFinding> finding = editRuleFinding(entry, field, text, playerTeam);
        if (!finding && field == Field::Team) {
            // On the Player's team "2" the rule's correction to "2" changes nothing, and the
            // entry stays where neither can shoot the other.
            finding = teamOfPlayer(entry, text, playerTeam);
            if (finding) {
                // Without this the message would say that "2" would become "2".
                finding->correction.reset();
            }
        }
        if (finding) {
            std::string what(finding->message);
            if (finding->correction) {
                what +=
                    " (" + inQuotes(text) + " would become " + inQuotes(*finding->correction) + ")";
            }
            problems.push_back(fieldProblem(Severity::Error, entry, field, text, what));
        }
        // Only the first field of entry 1 stands at the very start of the file, and the check for
        // unreadable text is told so.
        const bool startsTheFile = entry == 1 && field == kFieldsInFileOrder.front();
        if (const std::optional<UnreadableReason> reason =
                textUnreadableReason(text, startsTheFile)) {
            problems.push_back(fieldProblem(Severity::Error, entry, field, text,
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
            Severity::Warning, entry, field, text,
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
    // An empty map is no faulty level, so it must not reach the test for too few entries.
    if (entries.empty()) {
        return problems;
    }
    // Having too few entries hides the question of the Player's marker: a level of one entry gets
    // this message alone, even if the Player is not shown.
    if (entries.size() < 2) {
        const auto count = static_cast<long long>(entries.size());
        problems.push_back({Severity::Error,
                            0,
                            std::nullopt,
                            {},
                            "the level holds " + counted(count, "entry", "entries") +
                                "; a level needs the Player and at least one more"});
    } else if (!playerOnMap) {
        problems.push_back({Severity::Error,
                            0,
                            std::nullopt,
                            {},
                            "the Player is not on the map; a level needs the Player and at least "
                            "one more"});
    }
    if (levelFileSize(entries) > kMaxLevelFileBytes) {
        const std::optional<UnreadableText> longest = findUnreadableText(entries);
        // Any other reason belongs to a single text, and entryProblems reports it there; adding it
        // here would list it twice.
        if (longest && longest->reason == UnreadableReason::FileTooLarge) {
            // The entry found is numbered from 1, the vector from 0.
            const std::string &text =
                entries[static_cast<std::size_t>(longest->entry - 1)][fieldIndex(longest->field)];
            problems.push_back(fieldProblem(
                Severity::Error, longest->entry, longest->field, text,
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
    // Markers that merely touch do not overlap: with one from 0 to 10 and the other starting at
    // 10, the second comparison is 10 < 10 and fails.
    if (!(lowerMarker.left < upperMarker.left + upperMarker.width &&
          upperMarker.left < lowerMarker.left + lowerMarker.width)) {
        return false;
    }
    // The overlap runs from the larger of the two near edges to the smaller of the two far ones.
    // The height comes out zero or negative when one marker lies wholly above or below the other
    // on the map.
    const float width =
        std::min(lowerMarker.left + lowerMarker.width, upperMarker.left + upperMarker.width) -
        std::max(lowerMarker.left, upperMarker.left);
    const float height =
        std::min(lowerMarker.top + lowerMarker.height, upperMarker.top + upperMarker.height) -
        std::max(lowerMarker.top, upperMarker.top);
    const float area = lowerMarker.width * lowerMarker.height;
    // Doubling the overlap compares it with half the lower marker's area without dividing. For two
    // markers of 10 by 10, an upper one shifted by 5 gives 2 * 5 * 10 = 100, which reaches the
    // area of 100; shifted by 6 it gives 80 and does not. Only the lower marker's area counts, so
    // a large marker over a small one hides it, but not the reverse.
    return width > 0 && height > 0 && area > 0 && 2 * width * height >= area;
}

LevelProblem hiddenMarkerProblem(int lower, int upper)
{
    return LevelProblem{Severity::Warning,
                        lower,
                        std::nullopt,
                        {},
                        "Entry " + std::to_string(lower) + " is hidden under entry " +
                            std::to_string(upper) + "."};
}

void sortProblems(std::vector<LevelProblem> &problems)
{
    // The sort must be stable: problems of the same severity and entry compare as equal and keep
    // the order in which the checks found them. Entry 0 puts those of the whole level ahead of
    // entry 1 within a severity.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const LevelProblem &a, const LevelProblem &b) {
                         if (a.severity != b.severity) {
                             return a.severity == Severity::Error;
                         }
                         return a.entry < b.entry;
                     });
}

std::vector<LevelProblem> findLevelProblems(const std::vector<FieldTexts> &entries,
                                            const std::vector<std::optional<Marker>> &markers,
                                            bool playerOnMap)
{
    std::vector<LevelProblem> problems = levelWideProblems(entries, playerOnMap);
    // Entry 1 is the Player, and its team is what the other entries are compared with. The string
    // is held here because entryProblems takes only a view of it.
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
        // Runs from the highest number down to lower + 1, so the topmost covering marker is the
        // one named: if 3 and 5 both cover marker 1, the warning names 5. The test compares before
        // it decrements; with 4 places and lower 1, upper takes 3 and then 2.
        for (std::size_t upper = markers.size(); upper-- > lower + 1;) {
            if (markers[upper] && hidesMarker(*markers[lower], *markers[upper])) {
                problems.push_back(
                    hiddenMarkerProblem(static_cast<int>(lower), static_cast<int>(upper)));
                // One warning for each hidden marker is enough, however many lie over it.
                break;
            }
        }
    }
    sortProblems(problems);
    return problems;
}

std::vector<LevelProblem> findLevelProblems(const Level &level)
{
    // The number of entries is read back from the counter's caption; a caption that is no whole
    // number counts as 0 and leaves the lists without entries.
    const int count = readWhole(level.counterCaption(Counter::EntryCount)).value_or(0);
    std::vector<FieldTexts> entries;
    std::vector<std::optional<Marker>> markers(1);
    if (mapHoldsAnEntry(level)) {
        for (int entry = 1; entry <= count; ++entry) {
            const FieldGroup *group = level.fieldGroup(entry);
            // An entry without a field group still gets a place with empty texts. Skipping it
            // would shift the later entries against their numbers and markers.
            entries.push_back(group != nullptr ? group->texts : FieldTexts{});
            const Marker *marker = level.marker(entry);
            markers.push_back(marker != nullptr && marker->shown ? std::optional<Marker>(*marker)
                                                                 : std::nullopt);
        }
    }
    return findLevelProblems(entries, markers, level.hasShownMarker(1));
}

namespace {

LevelProblem fileProblem(Severity severity, std::string message)
{
    return {severity, 0, std::nullopt, {}, std::move(message)};
}

} // namespace

ProblemCounts LevelFileProblems::counts() const
{
    // Both lists count, so a refused file, which has one problem in ofFile and none in ofLevel,
    // comes to exactly one error.
    ProblemCounts counts = countProblems(ofFile);
    for (const LevelProblem &problem : ofLevel) {
        counts.add(problem.severity);
    }
    return counts;
}

LevelFileProblems findLevelFileProblems(const LevelFileItems &read)
{
    LevelFileProblems found;
    // An error from reading comes first; the items are looked at only when there was none.
    found.refusal = read.error ? std::optional(read.error->reason) : itemsRefusal(read.items);
    if (found.refusal) {
        found.ofFile.push_back(fileProblem(Severity::Error, "cannot be opened: " + *found.refusal));
        // Returns before any entry is counted or loaded, which leaves entries at 0 and ofLevel
        // empty.
        return found;
    }
    if (read.readAsLatin1) {
        found.ofFile.push_back(fileProblem(
            Severity::Warning, "holds bytes that are not UTF-8 text, so it is read as Latin-1"));
    }
    const ItemCount count = countEntries(read.items);
    found.entries = count.entries;
    // Open takes whole entries only; a copy is made only where it cuts some items off.
    std::vector<std::string> cut;
    if (count.used < read.items.size()) {
        cut.assign(read.items.begin(),
                   read.items.begin() + static_cast<std::ptrdiff_t>(count.used));
    }
    // Refers to one of two vectors without copying, so cut has to be declared outside the if above
    // and live as long as items is used.
    const std::vector<std::string> &items = count.used < read.items.size() ? cut : read.items;
    // Loading runs every edit rule, whose findings the judge makes on its own, from the texts as
    // they stand: their messages are not shown.
    LastMessagePort messages;
    Level level(messages);
    loadLevel(level, items);
    std::vector<FieldTexts> entries(static_cast<std::size_t>(count.entries));
    std::vector<std::optional<Marker>> markers(1);
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        for (std::size_t field = 0; field < kFieldsInFileOrder.size(); ++field) {
            // Taken from the items and not from the level, whose texts the rules may have
            // corrected while loading. Entry index 0 starts at item 0, index 1 at kItemsPerEntry,
            // with the fields in file order.
            entries[entry][fieldIndex(kFieldsInFileOrder[field])] =
                items[entry * kItemsPerEntry + field];
        }
        const Marker *marker = level.marker(static_cast<int>(entry) + 1);
        // Pushed even when there is no shown marker, so that the index stays the entry's number.
        markers.push_back(marker != nullptr && marker->shown ? std::optional<Marker>(*marker)
                                                             : std::nullopt);
    }
    found.ofLevel = findLevelProblems(entries, markers, level.hasShownMarker(1));
    return found;
}

} // namespace grhw
