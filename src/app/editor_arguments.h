#pragma once

// The command line of grhw-editor, read before Qt starts so that --help and --version need no
// display. Qt's own options are left in place for QApplication to take.

#include <optional>
#include <string>
#include <string_view>

namespace grhw {

struct EditorArguments
{
    enum class Action
    {
        Run,
        Help,
        Version,
        UsageError
    };
    Action action = Action::Run;
    std::optional<std::string> file; // the level to open at start
    std::string error;               // why the arguments are wrong, for UsageError
};

EditorArguments readEditorArguments(int argc, const char *const *argv);

std::string_view editorUsage();
// "grhw-editor VERSION", then the copyright and the licence, as GNU programs print them.
std::string_view editorVersion();

} // namespace grhw
