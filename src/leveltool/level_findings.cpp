#include "leveltool/level_findings.h"

#include <algorithm>

namespace grhw {
namespace {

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
    Finding finding{
        path, 1, problem.severity, problem.entry, {}, std::nullopt, messageAfterItsPlace(problem)};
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

std::vector<Finding> levelFindings(const std::string &path, const LevelFileItems &read)
{
    const LevelFileProblems problems = findLevelFileProblems(read);
    std::vector<Finding> findings;
    for (const LevelProblem &problem : problems.ofFile) {
        findings.push_back(findingOf(path, read.lines, problem));
    }
    std::vector<Finding> ofTexts;
    for (const LevelProblem &problem : problems.ofLevel) {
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
