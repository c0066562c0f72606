/*
 * Writes a finished CheckReport to a stream, as lines of text or as one JSON document. Both
 * writers walk the findings in the order the report holds them and take the counts and the summary
 * sentence from the report itself. Text is made printable a whole line at a time, while JSON
 * strings go through jsonString one by one. Neither writes report.pathErrors.
 */
#include "leveltool/check_report.h"

#include "files/printable_text.h"

#include <ostream>

namespace grhw {
namespace {

// "levels/004.txt:10: error: entry 2, X Pos: "12000": Coordinates ...", as made printable; a
// folder's finding has no line. The sentence after the severity is the one the editor's
// Problems list shows.
std::string textLine(const Finding &finding)
{
    std::string line = finding.path;
    if (finding.line > 0) {
        line += ":" + std::to_string(finding.line);
    }
    line += ": " + std::string(severityWord(finding.severity)) + ": ";
    // A finding about one text names its place; any other names what it concerns itself.
    if (!finding.field.empty()) {
        line += "entry " + std::to_string(finding.entry) + ", " + finding.field + ": \"" +
                finding.text.value_or("") + "\": ";
    }
    return printable(line + finding.message);
}

// Arguments are evaluated before the call, so a caller with an empty optional passes value_or(0)
// and `present` false; that 0 is not written, null is.
std::string jsonNumberOrNull(int number, bool present)
{
    return present ? std::to_string(number) : "null";
}

} // namespace

void printTextReport(const CheckReport &report, bool quiet, std::ostream &out)
{
    for (const Finding &finding : report.findings) {
        if (!quiet || finding.severity != Severity::Note) {
            out << textLine(finding) << "\n";
        }
    }
    if (!quiet) {
        out << report.summary() << "\n";
    }
}

void printJsonReport(const CheckReport &report, std::ostream &out)
{
    out << "{\n  \"files\": [";
    // Goes before each element and gains its comma after the first one, so no comma trails the
    // last.
    const char *separator = "\n    ";
    for (const CheckedFile &file : report.files) {
        out << separator << "{\"path\": " << jsonString(file.path)
            << ", \"level\": " << jsonNumberOrNull(file.level.value_or(0), file.level.has_value())
            << ", \"checked\": " << (file.checked ? "true" : "false") << "}";
        separator = ",\n    ";
    }
    // With no files the bracket closes at once, as []; otherwise it goes on a line of its own. The
    // separator then starts again without a comma for the second list.
    out << (report.files.empty() ? "" : "\n  ") << "],\n  \"problems\": [";
    separator = "\n    ";
    for (const Finding &finding : report.findings) {
        out << separator << "{\"path\": " << jsonString(finding.path)
            << ", \"line\": " << jsonNumberOrNull(finding.line, finding.line > 0)
            << ", \"severity\": \"" << severityWord(finding.severity) << "\""
            << ", \"entry\": " << jsonNumberOrNull(finding.entry, finding.entry > 0)
            << ", \"field\": " << (finding.field.empty() ? "null" : jsonString(finding.field))
            << ", \"text\": " << (finding.text ? jsonString(*finding.text) : "null")
            << ", \"message\": " << jsonString(finding.message) << "}";
        separator = ",\n    ";
    }
    out << (report.findings.empty() ? "" : "\n  ") << "],\n  \"summary\": {"
        << "\"level_files\": " << report.levelFiles()
        << ", \"errors\": " << report.count(Severity::Error)
        << ", \"warnings\": " << report.count(Severity::Warning)
        << ", \"notes\": " << report.count(Severity::Note)
        << ", \"text\": " << jsonString(report.summary()) << "}\n}\n";
}

} // namespace grhw
