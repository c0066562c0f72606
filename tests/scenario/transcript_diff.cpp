/*
 * Compares transcripts line by line, with wildcards in the expected lines, and renders the
 * differences as hunks. unifiedDiff first asks transcriptMatches and returns early when every line
 * pairs up. Otherwise editScript turns the two lists into one sequence of steps, unifiedDiff cuts
 * that sequence into ranges around the changes, and hunk prints each range. lineMatches decides
 * equality throughout, so its argument order matters: the expected line, which may hold wildcards,
 * comes first.
 */
#include "scenario/transcript_diff.h"

#include <algorithm>

namespace grhw::scenario {
namespace {

constexpr std::string_view kWildcard = "{*}";
constexpr std::size_t kContext = 3;

enum class Op
{
    Same,
    Removed,
    Added
};

// The index an op does not use still holds the current position in that list, which hunk needs for
// its header when the range starts with such a step.
struct Step
{
    Op op;
    std::size_t expected; // index into expected (Same, Removed)
    std::size_t actual;   // index into actual (Same, Added)
};

// The pairing of the two lists by their longest common subsequence; removals before additions.
std::vector<Step> editScript(const std::vector<std::string> &expected,
                             const std::vector<std::string> &actual)
{
    const std::size_t n = expected.size();
    const std::size_t m = actual.size();
    // common[i * (m + 1) + j]: length of the longest common subsequence of the suffixes i and j.
    std::vector<std::size_t> common((n + 1) * (m + 1), 0);
    const auto at = [m](std::size_t i, std::size_t j) { return i * (m + 1) + j; };
    // Filled from the ends backwards, since each cell reads the cells after it. Row n and column m
    // stay 0: nothing is common with an empty suffix.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[at(i, j)] = lineMatches(expected[i], actual[j])
                                   ? common[at(i + 1, j + 1)] + 1
                                   : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
        }
    }
    std::vector<Step> steps;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && lineMatches(expected[i], actual[j]) &&
            common[at(i, j)] == common[at(i + 1, j + 1)] + 1) {
            steps.push_back({Op::Same, i++, j++});
        } else if (i < n && (j == m || common[at(i + 1, j)] >= common[at(i, j + 1)])) {
            // A tie removes first, so expected a, b against actual a, c gives a kept, b removed, c
            // added. Testing j == m first keeps at(i, j + 1) from running into the next row.
            steps.push_back({Op::Removed, i++, j});
        } else {
            steps.push_back({Op::Added, i, j++});
        }
    }
    return steps;
}

std::string range(std::size_t before, std::size_t count)
{
    // Turns a 0-based index into a 1-based line number; an empty range names the line before it
    // instead. With before = 4, a count of 3 gives "5,3", 1 gives "5" and 0 gives "4,0".
    const std::size_t start = count == 0 ? before : before + 1;
    return count == 1 ? std::to_string(start) : std::to_string(start) + "," + std::to_string(count);
}

// One hunk: the steps [begin, end).
std::string hunk(const std::vector<Step> &steps, std::size_t begin, std::size_t end,
                 const std::vector<std::string> &expected, const std::vector<std::string> &actual)
{
    std::size_t expectedCount = 0;
    std::size_t actualCount = 0;
    std::string body;
    for (std::size_t k = begin; k < end; ++k) {
        const Step &step = steps[k];
        switch (step.op) {
        case Op::Same:
            // Prints the actual line, so a line matched by a wildcard shows its real text.
            body += " " + actual[step.actual] + "\n";
            ++expectedCount;
            ++actualCount;
            break;
        case Op::Removed:
            body += "-" + expected[step.expected] + "\n";
            ++expectedCount;
            break;
        case Op::Added:
            body += "+" + actual[step.actual] + "\n";
            ++actualCount;
            break;
        }
    }
    return "@@ -" + range(steps[begin].expected, expectedCount) + " +" +
           range(steps[begin].actual, actualCount) + " @@\n" + body;
}

} // namespace

bool lineMatches(std::string_view expected, std::string_view actual)
{
    std::size_t wildcard = expected.find(kWildcard);
    if (wildcard == std::string_view::npos) {
        return expected == actual;
    }
    // The part before the first wildcard is a prefix, the part after the last one a suffix, and
    // the parts between are found in order, each as early as possible.
    const std::string_view head = expected.substr(0, wildcard);
    if (actual.substr(0, head.size()) != head) {
        return false;
    }
    std::size_t position = head.size();
    expected.remove_prefix(wildcard + kWildcard.size());
    while ((wildcard = expected.find(kWildcard)) != std::string_view::npos) {
        const std::string_view part = expected.substr(0, wildcard);
        // Taking the earliest place leaves the most room for the parts still to be found.
        const std::size_t found = actual.find(part, position);
        if (found == std::string_view::npos) {
            return false;
        }
        position = found + part.size();
        expected.remove_prefix(wildcard + kWildcard.size());
    }
    // The size test keeps the suffix from reusing characters already matched: "ab{*}ba" needs 2 +
    // 2 characters and so refuses "aba". It also keeps the subtraction below from wrapping around.
    return actual.size() >= position + expected.size() &&
           actual.substr(actual.size() - expected.size()) == expected;
}

bool transcriptMatches(const std::vector<std::string> &expected,
                       const std::vector<std::string> &actual)
{
    // Sizes are compared first because std::equal is given no end for actual.
    return expected.size() == actual.size() &&
           std::equal(expected.begin(), expected.end(), actual.begin(),
                      [](const std::string &e, const std::string &a) { return lineMatches(e, a); });
}

std::string unifiedDiff(const std::vector<std::string> &expected,
                        const std::vector<std::string> &actual)
{
    if (transcriptMatches(expected, actual)) {
        return {};
    }
    const std::vector<Step> steps = editScript(expected, actual);
    std::string diff = "--- expected\n+++ actual\n";
    std::size_t k = 0;
    while (k < steps.size()) {
        if (steps[k].op == Op::Same) {
            ++k;
            continue;
        }
        const std::size_t begin = k >= kContext ? k - kContext : 0;
        // Take in further changes while the unchanged run between them is short enough for the
        // two hunks' contexts to touch.
        std::size_t lastChange = k;
        std::size_t next = k + 1;
        while (next < steps.size()) {
            if (steps[next].op != Op::Same) {
                lastChange = next++;
                continue;
            }
            std::size_t run = next;
            while (run < steps.size() && steps[run].op == Op::Same) {
                ++run;
            }
            // A run of up to 6 unchanged steps joins two changes into one hunk; 7 would leave a
            // step outside both contexts, so the hunk ends. An unchanged tail has no later change
            // to join.
            if (run == steps.size() || run - next > 2 * kContext) {
                break;
            }
            next = run;
        }
        const std::size_t end = std::min(steps.size(), lastChange + 1 + kContext);
        diff += hunk(steps, begin, end, expected, actual);
        // The next change lies more than 6 unchanged steps after lastChange, so its leading
        // context cannot overlap this hunk.
        k = end;
    }
    return diff;
}

} // namespace grhw::scenario
