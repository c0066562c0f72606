#pragma once

#include <string>

namespace grhw::scenario {

// A script asks for something a person could not do, or is not a script at all.
struct ScriptError
{
    std::string why;
};

} // namespace grhw::scenario
