#pragma once

// What is wrong with a level, found one way for the editor's Problems list and for
// `grhw-level check` alike, so the two can never disagree.
//
// Errors are what the game cannot use or Save would refuse; warnings are what loads but is
// suspect: texts with characters that do not show as themselves in a box, and markers that
// another marker covers by half or more. The checks are split by what they look at (one entry's
// texts, the level as a whole, a pair of markers), so a list can redo only what a change touched.

#include "model/entry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grhw {

class Level;

enum class ProblemSeverity
{
    Error,
    Warning
};

std::string_view severityWord(ProblemSeverity severity); // "error", "warning"

struct LevelProblem
{
    ProblemSeverity severity = ProblemSeverity::Error;
    int entry = 0;              // numbered from 1; 0 for the level as a whole
    std::optional<Field> field; // the field the problem is in, if any
    std::string text;           // that field's text, as it stands
    // The sentence, as `grhw-level check` prints it after "PATH:LINE: error: ":
    // `entry 2, X Pos: "12000": Coordinates can only go between 0-->10000 ("12000" would become
    // "10")`. Texts appear in it as they stand; whoever shows it escapes what a screen cannot.
    std::string message;

    bool operator==(const LevelProblem &) const = default;
};

// The problems of one entry's texts: what the edit rules find (the Player's team being
// `playerTeam`), what Save would refuse, and characters that do not show as themselves.
std::vector<LevelProblem> entryProblems(int entry, const FieldTexts &texts,
                                        std::string_view playerTeam);

// The level as a whole: too few entries, no Player, a file larger than Open reads. An empty
// map (no entry at all) has none.
std::vector<LevelProblem> levelWideProblems(const std::vector<FieldTexts> &entries,
                                            bool playerOnMap);

// Whether marker `upper`, which lies above marker `lower`, covers half of its area or more.
bool hidesMarker(const Marker &lower, const Marker &upper);
// The warning for marker `lower` hidden under marker `upper`.
LevelProblem hiddenMarkerProblem(int lower, int upper);

// Every problem of `entries` (entries 1 to n, their texts as they stand) with `markers` (by
// entry number, 0 unused, nullopt where an entry has no shown marker), errors first, then
// warnings, each in entry order.
std::vector<LevelProblem> findLevelProblems(const std::vector<FieldTexts> &entries,
                                            const std::vector<std::optional<Marker>> &markers,
                                            bool playerOnMap);

// The same for the level the editor holds: entries 1 to its entry count.
std::vector<LevelProblem> findLevelProblems(const Level &level);

// Puts problems in the order a list shows them: errors first, then warnings, each by entry
// (the level as a whole first), keeping the order of problems of one entry.
void sortProblems(std::vector<LevelProblem> &problems);

// The characters of `text` that do not show as themselves in a text box, by code point
// (control characters, DEL, C1 controls, bidirectional controls and other invisible format
// characters), each once, in the order they first appear.
std::vector<char32_t> invisibleCharacters(std::string_view text);

} // namespace grhw
