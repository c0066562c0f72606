/*
 * Turns a command line into one of three commands and an exit status. runLevelTool picks the
 * command by the first argument and hands the rest to runCommand, which reads it against that
 * command's option table and deals with usage errors and --help before the command's own function
 * runs. Each command tests its options and operands before it reads a level or touches a folder,
 * so a refused command line has no effect. Results go to streams.out and complaints to
 * streams.err, which keeps a piped report or image free of messages.
 */
#include "leveltool/level_tool.h"

#include "files/printable_text.h"
#include "leveltool/check_report.h"
#include "leveltool/command_line.h"
#include "leveltool/level_check.h"
#include "leveltool/level_render.h"
#include "leveltool/level_renumber.h"

#include "files/level_file_storage.h"
#include "model/numbers.h"

#include <grhw_version.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

namespace grhw {
namespace {

constexpr std::string_view kCheckSynopsis =
    "usage: grhw-level check [-q] [--format=text|json] [--] PATH...\n";
constexpr std::string_view kRenderSynopsis =
    "usage: grhw-level render [--scale=S] -o OUT.png [--] LEVEL\n";

// Printed straight after the synopsis by runCommand, hence the empty first line. The synopsis is a
// string of its own because a usage error prints it without the rest.
constexpr std::string_view kCheckHelp =
    "\n"
    "Checks level files and folders of them as the editor and the game read them: each\n"
    "file PATH as a level, each folder's *.txt files with a three-digit level number, and\n"
    "their numbering. \"-\" reads one level from standard input. Each problem is one line,\n"
    "PATH:LINE: error|warning|note: what is wrong; the last line sums up.\n"
    "\n"
    "  -q, --quiet          print only the errors and warnings, no notes, no summary\n"
    "      --format=FORMAT  text (the default), or json: one JSON document\n"
    "  -h, --help           print this help and exit\n"
    "\n"
    "Exit status: 0 when no error was found (warnings alone leave it 0), 1 when an error\n"
    "was found, 2 for a usage error or a PATH that does not exist or cannot be listed.\n";

constexpr std::string_view kRenderHelp =
    "\n"
    "Draws LEVEL's map as the Map window shows it after File > Open, as a PNG image, off\n"
    "screen. \"-\" as LEVEL reads the level from standard input.\n"
    "\n"
    "  -o, --output=FILE  write the image to FILE, replaced only once it is whole;\n"
    "                     \"-\" writes it to standard output (not onto a terminal)\n"
    "      --scale=S      draw the map S times larger, from 0.25 to 8\n"
    "  -h, --help         print this help and exit\n"
    "\n"
    "Exit status: 0 when the image is written, 1 when the level cannot be drawn or the\n"
    "image cannot be written, 2 for a usage error.\n";

// Serves as the output of --help and as the usage text of an error made before a command is known.
// It holds its own usage lines, so a changed synopsis has to be changed here too.
constexpr std::string_view kToolHelp =
    "usage: grhw-level check [-q] [--format=text|json] [--] PATH...\n"
    "       grhw-level render [--scale=S] -o OUT.png [--] LEVEL\n"
    "       grhw-level renumber [--apply] FOLDER\n"
    "       grhw-level --help | --version\n"
    "\n"
    "check   checks level files and folders of them (every *.txt with a level number, and\n"
    "        their numbering); one line per problem, PATH:LINE: error: what is wrong.\n"
    "render  draws a level's map as the Map window shows it, as a PNG image.\n"
    "renumber prints the renames that close the gaps in FOLDER's level numbers, one\n"
    "        OLD -> NEW line each, changing nothing; --apply does them, all or nothing.\n"
    "\n"
    "grhw-level COMMAND --help tells more of each.\n";

constexpr std::string_view kRenumberSynopsis = "usage: grhw-level renumber [--apply] FOLDER\n";

constexpr std::string_view kRenumberHelp =
    "\n"
    "Prints the renames that close the gaps in FOLDER's level numbers, one OLD -> NEW line\n"
    "each, and changes nothing: the numbers then run from 001 without a gap, in the files'\n"
    "present order, each file keeping the rest of its name. Two files of one number are\n"
    "refused; files without a level number are never touched.\n"
    "\n"
    "      --apply  do the renames, all or nothing: when one fails, those done are taken\n"
    "               back\n"
    "  -h, --help   print this help and exit\n"
    "\n"
    "Exit status: 0 when the renames are printed or done or there is nothing to do, 1 when\n"
    "refused or a rename failed, 2 for a usage error.\n";

// Each entry is the long name, the short letter (0 for none) and whether a value follows. The
// names are matched as strings in the commands, and check takes whatever is not "quiet" to be the
// format, so a new option here needs its own branch there.
constexpr std::array<OptionDefinition, 3> kCheckOptions = {
    {{"quiet", 'q', false}, {"format", 0, true}, {"help", 'h', false}}};
// render's loop takes whatever is not "output" to be the scale, so a new option needs a branch
// there as well.
constexpr std::array<OptionDefinition, 3> kRenderOptions = {
    {{"output", 'o', true}, {"scale", 0, true}, {"help", 'h', false}}};
constexpr std::array<OptionDefinition, 2> kRenumberOptions = {
    {{"apply", 0, false}, {"help", 'h', false}}};

// What a command's command line may hold, and what its --help prints.
struct CommandSyntax
{
    std::string_view synopsis;
    std::string_view help;
    // A view, not a copy: the table it points to must outlive it, as the constexpr arrays above
    // do.
    std::span<const OptionDefinition> options;
};

constexpr CommandSyntax kCheck{kCheckSynopsis, kCheckHelp, kCheckOptions};
constexpr CommandSyntax kRender{kRenderSynopsis, kRenderHelp, kRenderOptions};
constexpr CommandSyntax kRenumber{kRenumberSynopsis, kRenumberHelp, kRenumberOptions};

// Returns the status as well as printing, so that a caller can refuse and leave in one statement.
// The reason may quote the user's arguments and so goes through printable; the usage text is the
// tool's own and is written as it stands.
int usageError(std::ostream &err, const std::string &why, std::string_view usage)
{
    err << "grhw-level: " << printable(why) << "\n" << usage;
    return kExitUsage;
}

bool isGiven(const CommandLine &line, std::string_view option)
{
    // One match is enough: an option given twice counts the same as once.
    return std::ranges::any_of(line.options,
                               [option](const GivenOption &given) { return given.name == option; });
}

using Command = int (*)(const CommandLine &line, const LevelToolStreams &streams);

// Runs `command` on its arguments as read, unless they are a usage error or ask for the help.
int runCommand(std::span<const std::string> arguments, const CommandSyntax &syntax, Command command,
               const LevelToolStreams &streams)
{
    // The error is tested before the help, so a line that has both an unreadable option and --help
    // gets the usage error and status 2. Answering "help" here also keeps it out of the commands'
    // option loops, which would take it for an option with a value.
    const CommandLine line = readCommandLine(arguments, syntax.options);
    if (line.error) {
        return usageError(streams.err, *line.error, syntax.synopsis);
    }
    if (isGiven(line, "help")) {
        streams.out << syntax.synopsis << syntax.help;
        return kExitClean;
    }
    return command(line, streams);
}

// The standard input's level, for "-".
LevelFileItems standardInputLevel(int input)
{
    return readLevelFrom(input);
}

// Whether writing the image to `output` would replace the level it draws: the same file under
// another name or through a link, or the file standard input reads for "-".
bool outputIsTheLevel(const std::string &level, const std::string &output, int input)
{
    // The error overload does not throw: when the output does not exist yet, the usual case, the
    // answer is false and the image may be written.
    if (level != "-") {
        std::error_code notThere;
        return std::filesystem::equivalent(level, output, notThere);
    }
    struct stat read
    {
    };
    struct stat written
    {
    };
    // Standard input has no name to compare, so the open descriptor's device and inode are
    // compared with those of the output's path. With "render -o a.txt - < a.txt" both pairs are
    // equal and the command is refused; an output that does not exist fails stat and gives false.
    return ::fstat(input, &read) == 0 && ::stat(output.c_str(), &written) == 0 &&
           read.st_dev == written.st_dev && read.st_ino == written.st_ino;
}

int check(const CommandLine &line, const LevelToolStreams &streams)
{
    bool quiet = false;
    bool json = false;
    // A later --format replaces an earlier one, but a bad value ends the command at once, even
    // when a good one follows it.
    for (const GivenOption &option : line.options) {
        if (option.name == "quiet") {
            quiet = true;
        } else if (option.value == "text" || option.value == "json") {
            json = option.value == "json";
        } else {
            return usageError(streams.err, "--format is text or json, not \"" + option.value + "\"",
                              kCheckSynopsis);
        }
    }
    if (line.operands.empty()) {
        return usageError(streams.err, "check needs at least one PATH", kCheckSynopsis);
    }
    // Standard input is passed as a function, so it is read only if checkPaths asks for it.
    const CheckReport report =
        checkPaths(line.operands, [&streams] { return standardInputLevel(streams.input); });
    // Paths that could not be checked do not stop the report on the others. They go to err, so
    // that the JSON on out stays one document.
    for (const std::string &error : report.pathErrors) {
        streams.err << "grhw-level: cannot check " << printable(error) << "\n";
    }
    if (json) {
        printJsonReport(report, streams.out);
    } else {
        printTextReport(report, quiet, streams.out);
    }
    // The stream may hold the report in its buffer, so a full disk or a closed pipe may show only
    // after the flush. Testing the stream without it could return success for a report that was
    // lost.
    streams.out.flush();
    if (!streams.out) {
        streams.err << "grhw-level: the report could not be written to standard output.\n";
        return kExitProblems;
    }
    // The order of these tests decides the status when several things are wrong: a failed write
    // gives 1, then a bad path gives 2, then errors in levels give 1. One missing path beside a
    // level with errors therefore exits with 2.
    if (!report.pathErrors.empty()) {
        return kExitUsage;
    }
    // Warnings are what loads but is suspect: a build that checks its levels fails on errors.
    return report.count(Severity::Error) == 0 ? kExitClean : kExitProblems;
}

int render(const CommandLine &line, const LevelToolStreams &streams)
{
    std::optional<std::string> output;
    double scale = 1.0;
    for (const GivenOption &option : line.options) {
        if (option.name == "output") {
            output = option.value;
            continue;
        }
        const std::optional<double> read = readStrict(option.value);
        // Written as "not within the range" rather than "below or above it", so that a NaN, for
        // which both comparisons are false, would be refused too. The message and the help spell
        // out the bounds and must change with the constants.
        if (!read || !(*read >= kMinRenderScale && *read <= kMaxRenderScale)) {
            return usageError(streams.err,
                              "--scale needs a number from 0.25 to 8, not \"" + option.value + "\"",
                              kRenderSynopsis);
        }
        scale = *read;
    }
    if (line.operands.size() != 1) {
        return usageError(streams.err,
                          line.operands.empty() ? "render needs a LEVEL" : "render draws one LEVEL",
                          kRenderSynopsis);
    }
    // An output given as an empty value is refused like a missing one, before it can be used as a
    // file name.
    if (!output || output->empty()) {
        return usageError(streams.err, "render needs -o OUT.png (or -o - for standard output)",
                          kRenderSynopsis);
    }
    // Tested before the level is read, so the refusal comes at once.
    if (*output == "-" && streams.outputIsATerminal) {
        return usageError(streams.err,
                          "will not write a PNG image onto a terminal: redirect standard output "
                          "to a file or a program, or give -o OUT.png",
                          kRenderSynopsis);
    }
    const std::string &level = line.operands.front();
    // Must come before the save, which would replace the level with its own picture. "-" is left
    // out because there it means standard output, not a path.
    if (*output != "-" && outputIsTheLevel(level, *output, streams.input)) {
        return usageError(streams.err,
                          "will not write the image over its own level \"" + *output +
                              "\": give -o another file",
                          kRenderSynopsis);
    }
    // Standard input is read only here, after the last usage check. It has no path, so
    // kStandardInputName takes the place of one.
    const RenderedLevel rendered =
        level == "-"
            ? renderLevel(std::string(kStandardInputName), standardInputLevel(streams.input), scale)
            : renderLevel(level, scale);
    if (rendered.error) {
        streams.err << "grhw-level: " << printable(*rendered.error) << "\n";
        return kExitProblems;
    }
    // The whole image is encoded in memory first, so a failure here leaves an existing output file
    // as it was and sends nothing to standard output.
    const std::optional<std::string> encoded = pngBytes(rendered.image);
    if (!encoded) {
        streams.err << "grhw-level: the image could not be encoded as PNG.\n";
        return kExitProblems;
    }
    const std::string &png = *encoded;
    if (*output == "-") {
        streams.out.write(png.data(), static_cast<std::streamsize>(png.size()));
        // Flushed before the test for the same reason as check's report: a write that fails late
        // must still give a failure status.
        streams.out.flush();
        if (!streams.out) {
            streams.err << "grhw-level: the image could not be written to standard output.\n";
            return kExitProblems;
        }
        return kExitClean;
    }
    // A returned error means failure; an empty result means the file was saved.
    if (const std::optional<FileError> error = saveFileBytes(*output, png)) {
        streams.err << "grhw-level: the image could not be saved to \"" << printable(*output)
                    << "\": " << error->reason << ".\n";
        return kExitProblems;
    }
    return kExitClean;
}

int renumber(const CommandLine &line, const LevelToolStreams &streams)
{
    // Exactly one folder is taken, so several folders are refused before the first is renamed.
    if (line.operands.size() != 1) {
        return usageError(streams.err,
                          line.operands.empty() ? "renumber needs a FOLDER"
                                                : "renumber takes one FOLDER",
                          kRenumberSynopsis);
    }
    // Without --apply the renames are only printed. The exit status is renumberFolder's own,
    // passed on unchanged.
    return renumberFolder(line.operands.front(), isGiven(line, "apply"), streams.out, streams.err);
}

} // namespace

int runLevelTool(const std::vector<std::string> &arguments, const LevelToolStreams &streams)
{
    if (arguments.empty()) {
        return usageError(streams.err, "a command is needed", kToolHelp);
    }
    const std::string &command = arguments.front();
    // A view into `arguments`, which the caller keeps alive for the whole call. The list is not
    // empty here, so skipping one is valid; for "check" alone the rest is empty and check itself
    // asks for a PATH.
    const std::span<const std::string> rest = std::span(arguments).subspan(1);
    // Only the first argument is looked at: "--help" after a command belongs to that command and
    // is answered by runCommand.
    if (command == "--help" || command == "-h") {
        streams.out << kToolHelp;
        return kExitClean;
    }
    if (command == "--version") {
        streams.out << "grhw-level " << GRHW_VERSION << "\n" << GRHW_COPYRIGHT_NOTICE;
        return kExitClean;
    }
    if (command == "check") {
        return runCommand(rest, kCheck, check, streams);
    }
    if (command == "render") {
        return runCommand(rest, kRender, render, streams);
    }
    if (command == "renumber") {
        return runCommand(rest, kRenumber, renumber, streams);
    }
    // Names must match whole and in lower case, so "Check" and "ren" both end here.
    return usageError(streams.err, "unknown command: " + command, kToolHelp);
}

} // namespace grhw
