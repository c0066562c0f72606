/*
 * Splits a script's text into numbered commands and expected lines in a single pass, and writes a
 * transcript back in the same form. Both directions share one prefix constant, so printed lines
 * parse as expected lines.
 */
#include "scenario/scenario_script.h"

namespace grhw::scenario {

namespace {
constexpr std::string_view kExpectedPrefix = "> ";
}

Script parseScript(std::string_view content)
{
    Script script;
    int number = 0;
    while (!content.empty()) {
        // Skipped and expected lines count too, so a command's number is its place in the script.
        ++number;
        const std::size_t end = content.find('\n');
        std::string_view line = content.substr(0, end);
        // Without a final LF the rest is the last line; emptying content ends the loop.
        content = end == std::string_view::npos ? std::string_view() : content.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.substr(0, kExpectedPrefix.size()) == kExpectedPrefix) {
            script.expected.emplace_back(line.substr(kExpectedPrefix.size()));
        } else {
            script.commands.push_back({number, std::string(line)});
        }
    }
    return script;
}

std::string printedTranscript(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &line : lines) {
        out += kExpectedPrefix;
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace grhw::scenario
