// grhw-level draws with Qt Gui alone: the built program loads no Qt Widgets, which would bring
// the widgets' code, styles and plugins to a tool that shows no window. The editor, which does,
// is listed alongside, so a listing that could never name Qt Widgets passes nothing.

#include "support/run_program.h"

#include <gtest/gtest.h>

#include <string>

namespace grhw::testing {
namespace {

TEST(LevelToolLibraries, TheLevelToolLoadsQtGuiAndNoQtWidgetsAsTheEditorDoes)
{
    const struct
    {
        const char *program;
        bool widgets;
    } programs[] = {
        {GRHW_LEVEL_TOOL, false},
        {GRHW_EDITOR, true},
    };
    for (const auto &c : programs) {
        SCOPED_TRACE(c.program);
        // ldd lists every library the program loads at its start, through any other library.
        const ProgramRun listed = runProgram(GRHW_LDD, {c.program}, "/");
        ASSERT_EQ(listed.status, 0) << listed.err;
        EXPECT_NE(listed.out.find("libQt6Gui.so"), std::string::npos) << listed.out;
        EXPECT_EQ(listed.out.find("libQt6Widgets.so") != std::string::npos, c.widgets)
            << listed.out;
    }
}

} // namespace
} // namespace grhw::testing
