#pragma once

// A command's arguments read as GNU tools read them: options anywhere before "--", long ones as
// "--name=value" or "--name value", short ones as "-o value" or "-ovalue", flags bundled as
// "-qh"; "-" alone is an operand (standard input or output).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace grhw {

struct OptionDefinition
{
    std::string_view name; // the long name, without its dashes
    char letter;           // the short name, or 0
    bool takesValue;
};

struct GivenOption
{
    std::string_view name; // the option's long name
    std::string value;
};

struct CommandLine
{
    std::vector<GivenOption> options; // in the order given
    std::vector<std::string> operands;
    std::optional<std::string> error; // why the arguments cannot be read ("unknown option -x")
};

CommandLine readCommandLine(std::span<const std::string> arguments,
                            std::span<const OptionDefinition> definitions);

} // namespace grhw
