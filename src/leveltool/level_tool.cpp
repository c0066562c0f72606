#include "level_tool.h"

#include "level_check.h"
#include "level_render.h"
#include "level_renumber.h"

#include "levelfile/level_file_storage.h"
#include "model/numbers.h"

#include <grhw_version.h>

#include <optional>
#include <ostream>

namespace grhw {
namespace {

constexpr std::string_view kUsage =
    "usage: grhw-level check [--quiet] PATH...\n"
    "       grhw-level render LEVEL -o OUT.png [--scale S]\n"
    "       grhw-level renumber [--apply] FOLDER\n"
    "       grhw-level --help | --version\n"
    "\n"
    "check   checks level files and folders of them (every *.txt, and their numbering);\n"
    "        one line per problem, PATH:LINE: what is wrong. Exit 0 when nothing is wrong,\n"
    "        1 when something is. --quiet prints only the problems.\n"
    "render  draws LEVEL's map as the Map window shows it after File > Open, as PNG;\n"
    "        -o - writes it to standard output. --scale S draws it S times larger\n"
    "        (0.25 to 8).\n"
    "renumber prints the renames that close the gaps in FOLDER's level numbers, one\n"
    "        OLD -> NEW line each, changing nothing; --apply does them, all or nothing.\n";

int usageError(std::ostream &err, const std::string &why)
{
    err << "grhw-level: " << why << "\n" << kUsage;
    return kExitUsage;
}

int check(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    bool quiet = false;
    bool optionsEnd = false;
    std::vector<std::string> paths;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (!optionsEnd && argument == "--") {
            optionsEnd = true;
        } else if (!optionsEnd && argument == "--quiet") {
            quiet = true;
        } else if (!optionsEnd && argument.size() > 1 && argument.front() == '-') {
            return usageError(err, "unknown option for check: " + argument);
        } else {
            paths.push_back(argument);
        }
    }
    if (paths.empty()) {
        return usageError(err, "check needs at least one PATH");
    }
    const CheckReport report = checkPaths(paths);
    for (const CheckLine &line : report.lines) {
        if (!quiet || line.kind == CheckLine::Kind::Problem) {
            out << line.text << "\n";
        }
    }
    if (!quiet) {
        out << report.summary() << "\n";
    }
    out.flush();
    if (!out) {
        err << "grhw-level: the report could not be written to standard output.\n";
        return kExitProblems;
    }
    return report.problems() == 0 ? kExitClean : kExitProblems;
}

int render(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    std::optional<std::string> level;
    std::optional<std::string> output;
    double scale = 1.0;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == "-o" || argument == "--scale") {
            if (!hasValue) {
                return usageError(err, argument + " needs a value");
            }
            const std::string &value = arguments[++i];
            if (argument == "-o") {
                output = value;
                continue;
            }
            const std::optional<double> read = readStrict(value);
            if (!read || !(*read >= kMinRenderScale && *read <= kMaxRenderScale)) {
                return usageError(err,
                                  "--scale needs a number from 0.25 to 8, not \"" + value + "\"");
            }
            scale = *read;
        } else if (argument.size() > 1 && argument.front() == '-') {
            return usageError(err, "unknown option for render: " + argument);
        } else if (level) {
            return usageError(err, "render draws one LEVEL");
        } else {
            level = argument;
        }
    }
    if (!level) {
        return usageError(err, "render needs a LEVEL");
    }
    if (!output || output->empty()) {
        return usageError(err, "render needs -o OUT.png (or -o - for standard output)");
    }
    const RenderedLevel rendered = renderLevel(*level, scale);
    if (rendered.error) {
        err << "grhw-level: " << *rendered.error << "\n";
        return kExitProblems;
    }
    const std::string png = pngBytes(rendered.image);
    if (*output == "-") {
        out.write(png.data(), static_cast<std::streamsize>(png.size()));
        out.flush();
        if (!out) {
            err << "grhw-level: the image could not be written to standard output.\n";
            return kExitProblems;
        }
        return kExitClean;
    }
    if (const std::optional<FileError> error = saveFileBytes(*output, png)) {
        err << "grhw-level: the image could not be saved to \"" << *output
            << "\": " << error->reason << ".\n";
        return kExitProblems;
    }
    return kExitClean;
}

} // namespace

int runLevelTool(const std::vector<std::string> &arguments, std::ostream &out, std::ostream &err)
{
    if (arguments.empty()) {
        return usageError(err, "a command is needed");
    }
    const std::string &command = arguments.front();
    if (command == "--help" || command == "-h") {
        out << kUsage;
        return kExitClean;
    }
    if (command == "--version") {
        out << "grhw-level " << GRHW_VERSION << "\n";
        return kExitClean;
    }
    if (command == "check") {
        return check(arguments, out, err);
    }
    if (command == "render") {
        return render(arguments, out, err);
    }
    if (command == "renumber") {
        return renumberCommand({arguments.begin() + 1, arguments.end()}, out, err, usageError);
    }
    return usageError(err, "unknown command: " + command);
}

} // namespace grhw
