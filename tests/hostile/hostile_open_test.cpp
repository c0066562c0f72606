// Each hostile file through File > Open on the model: a refusal that says why and changes
// nothing, or the whole level, never part of one.

#include "hostile_files.h"
#include "level_checks.h"

#include "levels/level_commands.h"
#include "support/dialog_expectations.h"
#include "support/fake_ports.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace grhw::testing {
namespace {

class HostileOpen : public ::testing::TestWithParam<HostileFile>
{
protected:
    void TearDown() override { expectEveryDialogAnswered(dialogs); }

    TempFolder folder;
    RecordingMessagePort messages;
    ScriptedFileDialogPort dialogs{messages};
    Level level{messages};
};

TEST_P(HostileOpen, RefusesWithTheReasonOrLoadsTheWholeLevel)
{
    const HostileFile &file = GetParam();
    const std::string path = folder / "hostile.txt";
    writeBytes(path, file.bytes);
    dialogs.answer(path);

    openLevel(level, dialogs);

    if (file.loads) {
        expectWholeLevel(level, *file.loads);
    } else {
        expectRefusal(messages.messages, path, file.refusal);
        expectUntouched(level);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileOpen, ::testing::ValuesIn(hostileFiles()), hostileFileName);

} // namespace
} // namespace grhw::testing
