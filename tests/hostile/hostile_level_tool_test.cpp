// Each hostile file through grhw-level: check names Open's refusal or checks the whole level,
// render draws it or says why not, on one line, and neither ever crashes.

#include "hostile_files.h"

#include "support/run_program.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

namespace grhw::testing {
namespace {

// Runs the command-line tool twice on one hostile file, first check and then render, inside the
// test's temporary folder. Whether the case has a loads value picks the branch: a loaded file must
// give a picture and no refusal, a refused one the same reason from both commands. Each branch
// ends by comparing the folder's file names, so a stray or missing output fails the test.
class HostileLevelTool : public ::testing::TestWithParam<HostileFile>
{
protected:
    TempFolder folder;
};

TEST_P(HostileLevelTool, ChecksAndDrawsWhatOpenLoadsAndNamesWhatItRefuses)
{
    const HostileFile &file = GetParam();
    writeBytes(folder / "hostile.txt", file.bytes);

    const ProgramRun check =
        runProgram(GRHW_LEVEL_TOOL, {"check", "--quiet", "hostile.txt"}, folder / "");
    EXPECT_EQ(check.err, "");
    const ProgramRun render =
        runProgram(GRHW_LEVEL_TOOL, {"render", "hostile.txt", "-o", "map.png"}, folder / "");
    EXPECT_EQ(render.out, "");
    if (file.loads) {
        // A level that loads may still end with status 1, which is the status of a refusal too, so
        // the next check tells the two apart by the wording.
        EXPECT_TRUE(check.status == 0 || check.status == 1) << check.status;
        EXPECT_EQ(check.out.find(": cannot be opened: "), std::string::npos) << check.out;
        for (std::size_t start = 0; start < check.out.size();
             start = check.out.find('\n', start) + 1) {
            EXPECT_EQ(check.out.compare(start, 12, "hostile.txt:"), 0) << check.out;
        }
        EXPECT_EQ(render.status, 0);
        EXPECT_EQ(render.err, "");
        EXPECT_EQ(folder.names(), (std::set<std::string>{"hostile.txt", "map.png"}));
    } else {
        EXPECT_EQ(check.status, 1);
        EXPECT_TRUE(check.out.starts_with("hostile.txt:1: error: cannot be opened: ")) << check.out;
        EXPECT_NE(check.out.find(file.refusal), std::string::npos) << check.out;
        // The first newline is also the last character, so the output is exactly one line.
        EXPECT_EQ(check.out.find('\n'), check.out.size() - 1) << check.out;
        EXPECT_EQ(render.status, 1);
        EXPECT_NE(render.err.find(file.refusal), std::string::npos) << render.err;
        EXPECT_EQ(render.err.find('\n'), render.err.size() - 1) << render.err;
        // No map.png may be left behind, not even a partly written one.
        EXPECT_EQ(folder.names(), std::set<std::string>{"hostile.txt"});
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostileLevelTool, ::testing::ValuesIn(hostileFiles()),
                         hostileFileName);

} // namespace
} // namespace grhw::testing
