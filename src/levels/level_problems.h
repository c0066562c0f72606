#pragma once

// What is wrong with a level, found one way for the editor's Problems list, the Levels panel's
// rows and `grhw-level check` alike, so they can never disagree.
//
// Errors are what the game cannot use or Save would refuse; warnings are what loads but is
// suspect: texts with characters that do not show as themselves in a box, bytes read as
// Latin-1, and markers that another marker covers by half or more. The checks are split by what
// they look at (one entry's texts, the level as a whole, a pair of markers), so a list can redo
// only what a change touched. A level file is judged by its texts as they stand in the file;
// the level File > Open made of it, by the texts Open left (after the rules' corrections).

#include "files/level_file_reader.h"
#include "model/entry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grhw {

class Level;

enum class Severity
{
    Error,   // the game cannot use it, or Save would refuse it
    Warning, // it loads, but is suspect
    Note     // information, nothing wrong (a file of a folder that is no level)
};

std::string_view severityWord(Severity severity); // "error", "warning", "note"

// How many of each; errors and warnings are the problems.
struct ProblemCounts
{
    int errors = 0;
    int warnings = 0;
    int notes = 0;

    void add(Severity severity);
    int of(Severity severity) const;
    int problems() const { return errors + warnings; }
    bool operator==(const ProblemCounts &) const = default;
};

struct LevelProblem
{
    Severity severity = Severity::Error;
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
// `playerTeam`; an entry on the Player's team whatever that team is, even "2", which the rule's
// correction cannot change), what Save would refuse, and characters that do not show as
// themselves.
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

ProblemCounts countProblems(const std::vector<LevelProblem> &problems);

// What is wrong with a level file as read.
struct LevelFileProblems
{
    // Of the file as a whole, each with entry 0: Open's refusal ("cannot be opened: it is
    // empty", then nothing else is judged), or bytes read as Latin-1.
    std::vector<LevelProblem> ofFile;
    // Of the level: findLevelProblems on each text as it stands in the file, with the markers
    // where Open places them (after the rules' corrections). In the Problems list's order.
    std::vector<LevelProblem> ofLevel;
    int entries = 0;                    // the entries Open creates; 0 when it refuses the file
    std::optional<std::string> refusal; // why Open refuses it, in its message's words

    ProblemCounts counts() const;
};

LevelFileProblems findLevelFileProblems(const LevelFileItems &read);

} // namespace grhw
