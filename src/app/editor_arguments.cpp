/*
 * Sorts the command line in one pass into the program's own options, Qt's options and at most one
 * file, and supplies the help and version texts. Qt's options are checked against two name lists
 * and stepped over, with argv left unchanged. The first mistake ends the reading, while help and
 * version only set the action, so a mistake after them still turns the result into a usage error.
 */
#include "app/editor_arguments.h"

#include <grhw_version.h>

#include <algorithm>
#include <array>

namespace grhw {
namespace {

// QGuiApplication's and QApplication's documented options; the first ones take a value.
constexpr std::array<std::string_view, 13> kQtOptionsWithValue = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "qmljsdebugger"};
constexpr std::array<std::string_view, 5> kQtFlags = {"reverse", "widgetcount", "nograb", "dograb",
                                                      "sync"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N> &names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The option's name without its dashes (Qt takes "-style" and "--style") and without "=value".
std::string_view optionName(std::string_view argument)
{
    // Needs an argument that starts with a dash, which the caller has checked. Example:
    // "--style=fusion" becomes "style=fusion", then "style". Without "=", find() returns npos and
    // substr() keeps the whole rest.
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

EditorArguments usageError(std::string error)
{
    return {EditorArguments::Action::UsageError, std::nullopt, std::move(error)};
}

} // namespace

EditorArguments readEditorArguments(int argc, const char *const *argv)
{
    EditorArguments read;
    bool optionsEnd = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A lone "-", an empty argument and whatever follows "--" count as the file. The size test
        // also keeps front() off an empty view.
        const bool isOption = !optionsEnd && argument.size() > 1 && argument.front() == '-';
        if (!isOption) {
            if (read.file) {
                return usageError("only one FILE can be opened");
            }
            read.file = std::string(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnd = true;
        } else if (argument == "--help" || argument == "-h") {
            read.action = EditorArguments::Action::Help;
        } else if (argument == "--version") {
            read.action = EditorArguments::Action::Version;
        } else if (contains(kQtOptionsWithValue, optionName(argument))) {
            // "-style=fusion" carries its value, but "-style fusion" uses two arguments: the
            // second must be skipped or it would be taken for FILE. It is skipped unread, even if
            // it starts with a dash.
            if (argument.find('=') == std::string_view::npos) {
                if (i + 1 >= argc) {
                    return usageError("the option " + std::string(argument) + " needs a value");
                }
                ++i; // the option's value, Qt's too
            }
        } else if (!contains(kQtFlags, optionName(argument))) {
            return usageError("unknown option " + std::string(argument));
        }
    }
    return read;
}

std::string_view editorUsage()
{
    return "usage: grhw-editor [--help] [--version] [QT-OPTION...] [FILE]\n"
           "\n"
           "Starts the Grimhollow level editor and, with FILE, opens that level as File > Open\n"
           "does. Qt's own options (-platform NAME, -style NAME, -reverse, ...) are passed to "
           "Qt.\n";
}

std::string_view editorVersion()
{
    // The pieces are joined at compile time, so both macros must be string literals. The returned
    // view stays valid for the whole run.
    return "grhw-editor " GRHW_VERSION "\n" GRHW_COPYRIGHT_NOTICE;
}

} // namespace grhw
