/*
 * Sorts a command's arguments into options and operands in one pass from left to right. The loop
 * in read() tells operands, long options and groups of short ones apart, and its helpers append to
 * the one CommandLine that is returned. Loop and helpers share next_, so a value taken by an
 * option is not read again as an argument. The first error ends the pass, and what was read before
 * it stays in the result.
 */
#include "leveltool/command_line.h"

#include <algorithm>

namespace grhw {
namespace {

class Reader
{
public:
    Reader(std::span<const std::string> arguments, std::span<const OptionDefinition> definitions)
        : arguments_(arguments), definitions_(definitions)
    {
    }

    // Callable only on a temporary, because it moves read_ out and leaves the Reader spent.
    CommandLine read() &&
    {
        bool optionsEnd = false;
        for (next_ = 0; next_ < arguments_.size() && !read_.error;) {
            const std::string &argument = arguments_[next_++];
            // Tested first, so after "--" even "-x" or a second "--" is an operand; an empty
            // argument is one too.
            if (optionsEnd || argument == "-" || !argument.starts_with('-')) {
                read_.operands.push_back(argument);
            } else if (argument == "--") {
                optionsEnd = true;
            } else if (argument.starts_with("--")) {
                readLong(std::string_view(argument).substr(2));
            } else {
                readShort(std::string_view(argument).substr(1));
            }
        }
        return std::move(read_);
    }

private:
    const OptionDefinition *definition(auto matches) const
    {
        const auto found = std::find_if(definitions_.begin(), definitions_.end(), matches);
        return found == definitions_.end() ? nullptr : &*found;
    }

    // The value after the option, or the error that it has none.
    std::optional<std::string> followingValue(const std::string &shown)
    {
        // next_ already stands past the option here. The next argument is taken as it is, even
        // when it starts with a dash: "-o --" gives "--" as the value.
        if (next_ == arguments_.size()) {
            read_.error = "the option " + shown + " needs a value";
            return std::nullopt;
        }
        return arguments_[next_++];
    }

    void readLong(std::string_view argument)
    {
        // Split at the first '=' only: "--name=a=b" gives the value "a=b", and "--name=" an empty
        // one. Without '=', substr up to npos is the whole argument.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const std::string shown = "--" + std::string(name);
        const OptionDefinition *option = definition(
            [name](const OptionDefinition &candidate) { return candidate.name == name; });
        if (option == nullptr) {
            read_.error = "unknown option " + shown;
        } else if (equals != std::string_view::npos) {
            if (!option->takesValue) {
                read_.error = "the option " + shown + " takes no value";
            } else {
                // The name stored is a view of the definition's text, not of the argument, so that
                // text must outlive the returned CommandLine.
                read_.options.push_back({option->name, std::string(argument.substr(equals + 1))});
            }
        } else if (!option->takesValue) {
            read_.options.push_back({option->name, {}});
        } else if (std::optional<std::string> value = followingValue(shown)) {
            read_.options.push_back({option->name, std::move(*value)});
        }
    }

    void readShort(std::string_view letters)
    {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const char letter = letters[i];
            const std::string shown = std::string("-") + letter;
            const OptionDefinition *option = definition(
                [letter](const OptionDefinition &candidate) { return candidate.letter == letter; });
            if (option == nullptr) {
                read_.error = "unknown option " + shown;
                return;
            }
            if (!option->takesValue) {
                read_.options.push_back({option->name, {}});
                continue;
            }
            // What follows a letter that takes a value is the value: if q is a flag and o takes
            // one, "-qofile" gives q, then o with "file". Only a letter at the end looks to the
            // next argument.
            if (i + 1 < letters.size()) {
                read_.options.push_back({option->name, std::string(letters.substr(i + 1))});
            } else if (std::optional<std::string> value = followingValue(shown)) {
                read_.options.push_back({option->name, std::move(*value)});
            }
            return;
        }
    }

    std::span<const std::string> arguments_;
    std::span<const OptionDefinition> definitions_;
    std::size_t next_ = 0;
    CommandLine read_;
};

} // namespace

CommandLine readCommandLine(std::span<const std::string> arguments,
                            std::span<const OptionDefinition> definitions)
{
    return Reader(arguments, definitions).read();
}

} // namespace grhw
