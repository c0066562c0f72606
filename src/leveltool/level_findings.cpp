#include "leveltool/level_findings.h"

#include "levels/level_commands.h"
#include "levels/level_problems.h"
#include "model/level.h"
#include "model/level_loading.h"
#include "model/ports.h"

#include <algorithm>

namespace grhw {
namespace {

constexpr std::size_t kItemsPerEntry = 6; // five fields and the separator

// Loading runs every edit rule, whose messages the check reports on its own, from the texts as
// they stand.
class SilentMessagePort : public MessagePort
{
public:
    void showMessage(const std::string &) override {}
};

std::vector<FieldTexts> entriesOf(const std::vector<std::string> &items, int count)
{
    std::vector<FieldTexts> entries(static_cast<std::size_t>(count));
    for (std::size_t entry = 0; entry < entries.size(); ++entry) {
        for (std::size_t field = 0; field < kFieldsInFileOrder.size(); ++field) {
            entries[entry][fieldIndex(kFieldsInFileOrder[field])] =
                items[entry * kItemsPerEntry + field];
        }
    }
    return entries;
}

// The problems of the texts as they stand in the file, with the markers where File > Open
// places them (after the rules' corrections), as the editor's list would show them once opened.
std::vector<LevelProblem> problemsOf(const std::vector<std::string> &items)
{
    const ItemCount count = countEntries(items);
    SilentMessagePort messages;
    Level level(messages);
    if (count.used == items.size()) {
        loadLevel(level, items);
    } else {
        loadLevel(level, std::vector<std::string>(items.begin(),
                                                  items.begin() + static_cast<long>(count.used)));
    }
    std::vector<std::optional<Marker>> markers(1);
    for (int entry = 1; entry <= count.entries; ++entry) {
        const Marker *marker = level.marker(entry);
        markers.push_back(marker != nullptr && marker->shown ? std::optional<Marker>(*marker)
                                                             : std::nullopt);
    }
    return findLevelProblems(entriesOf(items, count.entries), markers, level.hasShownMarker(1));
}

// The problem's sentence without the "entry 2, X Pos: "12000": " that the report gives from the
// finding's own parts.
std::string messageAfterItsPlace(const LevelProblem &problem)
{
    if (!problem.field) {
        return problem.message;
    }
    const std::string place = "entry " + std::to_string(problem.entry) + ", " +
                              std::string(fieldLabel(*problem.field)) + ": \"" + problem.text +
                              "\": ";
    return problem.message.starts_with(place) ? problem.message.substr(place.size())
                                              : problem.message;
}

Finding findingOf(const std::string &path, const std::vector<int> &lines,
                  const LevelProblem &problem)
{
    Finding finding{path, 1, Severity::Error, problem.entry, {}, std::nullopt,
                    messageAfterItsPlace(problem)};
    finding.severity =
        problem.severity == ProblemSeverity::Error ? Severity::Error : Severity::Warning;
    if (problem.entry > 0) {
        // An entry's items are its fields in file order, the order of Field itself; a problem
        // of the entry as a whole stands on its first line.
        const std::size_t item = static_cast<std::size_t>(problem.entry - 1) * kItemsPerEntry +
                                 (problem.field ? fieldIndex(*problem.field) : 0);
        finding.line = lines[item];
    }
    if (problem.field) {
        finding.field = fieldLabel(*problem.field);
        finding.text = problem.text;
    }
    return finding;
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
    return "error";
}

std::vector<Finding> levelFindings(const std::string &path, const LevelFileItems &read)
{
    const auto fileWide = [&](Severity severity, std::string message) {
        return Finding{path, 1, severity, 0, {}, std::nullopt, std::move(message)};
    };
    if (read.error) {
        return {fileWide(Severity::Error, "cannot be opened: " + read.error->reason)};
    }
    if (const std::optional<std::string> refusal = itemsRefusal(read.items)) {
        return {fileWide(Severity::Error, "cannot be opened: " + *refusal)};
    }
    std::vector<Finding> findings;
    if (read.readAsLatin1) {
        findings.push_back(fileWide(
            Severity::Warning, "holds bytes that are not UTF-8 text, so it is read as Latin-1"));
    }
    std::vector<Finding> ofTexts;
    for (const LevelProblem &problem : problemsOf(read.items)) {
        ofTexts.push_back(findingOf(path, read.lines, problem));
    }
    // In the order of their lines, as a compiler reports; on one line, errors first.
    std::stable_sort(ofTexts.begin(), ofTexts.end(),
                     [](const Finding &a, const Finding &b) { return a.line < b.line; });
    findings.insert(findings.end(), std::make_move_iterator(ofTexts.begin()),
                    std::make_move_iterator(ofTexts.end()));
    return findings;
}

} // namespace grhw
