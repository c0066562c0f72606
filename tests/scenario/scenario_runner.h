#pragma once

// Runs a scenario script against a fresh editor and records its transcript: the messages shown,
// the file dialogs answered, the end of the program, and whatever `state` and `file` write.

#include "scenario/scenario_script.h"

#include <memory>
#include <string>
#include <vector>

namespace grhw::scenario {

// A script error at a line of the script.
struct ScriptFailure
{
    int line;
    std::string why;
};

class ScenarioRunner
{
public:
    ScenarioRunner();
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner &) = delete;
    ScenarioRunner &operator=(const ScenarioRunner &) = delete;

    // The transcript of the commands; throws ScriptFailure at the first script error.
    std::vector<std::string> run(const Script &script);

private:
    class Session;
    std::unique_ptr<Session> session_;
};

} // namespace grhw::scenario
