// grhw-editor's command line: what it reads before Qt starts, the built program without a
// display, and a level given at start opened into the windows.

#include "app/editor.h"
#include "app/editor_arguments.h"
#include "mapwindow/map_view.h"
#include "mapwindow/marker_item.h"
#include "support/dialog_expectations.h"
#include "support/fake_ports.h"
#include "support/memory_recent_files.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

#include <grhw_version.h>

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace grhw::testing {
namespace {

using Action = EditorArguments::Action;

// Builds the argv that main would receive, with the program's name as word 0, so a test lists only
// what the user types. The words {"-h", "level001.txt"} become a count of 3 and four pointers,
// because the closing null is not counted.
EditorArguments read(std::vector<std::string> words)
{
    words.insert(words.begin(), "grhw-editor");
    // These pointers borrow from the strings in `words`, so they are taken only after the name is
    // inserted. Inserting later would move the strings and leave the pointers dangling.
    std::vector<const char *> argv;
    for (const std::string &word : words) {
        argv.push_back(word.c_str());
    }
    argv.push_back(nullptr);
    return readEditorArguments(static_cast<int>(words.size()), argv.data());
}

TEST(EditorArguments, TakesOneFileHelpAndVersionAndLeavesQtsOptionsToQt)
{
    // The rows fix where a word stops being an option. The word after -platform or -style is that
    // option's value, so "offscreen" is not taken for the file, while -reverse stands alone. After
    // "--" even a word with a leading dash is a file, and so is a lone "-". An option that lacks
    // its value, as in the last row, is a usage error.
    const struct
    {
        std::vector<std::string> words;
        Action action;
        std::optional<std::string> file;
    } cases[] = {
        {{}, Action::Run, std::nullopt},
        {{"level001.txt"}, Action::Run, "level001.txt"},
        {{"-platform", "offscreen", "level001.txt"}, Action::Run, "level001.txt"},
        {{"level001.txt", "-style", "fusion", "-reverse"}, Action::Run, "level001.txt"},
        {{"--style=fusion", "-qwindowtitle", "a b"}, Action::Run, std::nullopt},
        {{"--", "-odd name.txt"}, Action::Run, "-odd name.txt"},
        {{"-"}, Action::Run, "-"},
        {{"--help"}, Action::Help, std::nullopt},
        {{"-h", "level001.txt"}, Action::Help, "level001.txt"},
        {{"--version"}, Action::Version, std::nullopt},
        {{"--bogus"}, Action::UsageError, std::nullopt},
        {{"-x", "level001.txt"}, Action::UsageError, std::nullopt},
        {{"one.txt", "two.txt"}, Action::UsageError, "one.txt"},
        {{"level001.txt", "-platform"}, Action::UsageError, "level001.txt"},
    };
    for (const auto &c : cases) {
        std::string shown;
        for (const std::string &word : c.words) {
            shown += word + " ";
        }
        SCOPED_TRACE(shown);
        const EditorArguments arguments = read(c.words);
        EXPECT_EQ(arguments.action, c.action);
        // A usage error promises a text for the user and nothing about the file, so the file
        // column is compared for the other actions only.
        if (c.action == Action::UsageError) {
            EXPECT_FALSE(arguments.error.empty());
        } else {
            EXPECT_EQ(arguments.file, c.file);
        }
    }
}

TEST(EditorProgram, AnswersHelpVersionAndAWrongCommandLineWithoutADisplay)
{
    TempFolder folder;
    // QT_QPA_PLATFORM goes too: inherited as "offscreen", it would let Qt start without a display
    // and the test would prove nothing.
    const std::vector<std::string> noDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    const ProgramRun version = runProgram(GRHW_EDITOR, {"--version"}, folder / "", noDisplay);
    EXPECT_EQ(version.out, editorVersion());
    EXPECT_TRUE(
        version.out.starts_with(std::string("grhw-editor ") + GRHW_VERSION + "\nCopyright (C) "))
        << version.out;
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.status, 0);

    const ProgramRun help = runProgram(GRHW_EDITOR, {"--help"}, folder / "", noDisplay);
    EXPECT_EQ(help.out, editorUsage());
    EXPECT_EQ(help.status, 0);

    for (const std::vector<std::string> &wrong :
         std::vector<std::vector<std::string>>{{"--bogus"}, {"a.txt", "b.txt"}}) {
        const ProgramRun run = runProgram(GRHW_EDITOR, wrong, folder / "", noDisplay);
        // Status 2 marks a wrong command line, apart from the 1 of a display that cannot be
        // opened. The usage follows the error on the error stream, so the output stream stays
        // empty.
        EXPECT_EQ(run.status, 2) << wrong.front();
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("grhw-editor: ")) << run.err;
        EXPECT_TRUE(run.err.ends_with(editorUsage())) << run.err;
    }
    // None of the runs above left a file in the folder they were given.
    EXPECT_TRUE(folder.names().empty());
}

// A display number no X server serves on this machine.
std::string unservedDisplay()
{
    // Goes by the socket file a local X server keeps and makes no connection. If X199 exists and
    // X200 does not, the result is ":200". The loop has no upper bound and ends at the first free
    // number.
    for (int number = 199;; ++number) {
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(number))) {
            return ":" + std::to_string(number);
        }
    }
}

TEST(EditorProgram, WithoutAUsableDisplaySaysSoInOneLineAndEndsWithStatusOne)
{
    TempFolder folder;
    const std::string display = unservedDisplay();
    const struct
    {
        // Variables taken out of the program's environment, so that the session running the tests
        // cannot supply a display of its own.
        std::vector<std::string> unset;
        // Variables given to the program, each as NAME=value.
        std::vector<std::string> set;
        std::string reason;
    } cases[] = {
        {{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
         {},
         "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        {{"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"},
         {"DISPLAY=" + display},
         "could not connect to display " + display},
        {{"WAYLAND_DISPLAY"},
         {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"},
         "could not connect to display " + display},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        const ProgramRun run = runProgram(GRHW_EDITOR, {}, folder / "", c.unset, c.set);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // The whole error stream is compared, so a further line from Qt, before or after this one,
        // fails the test.
        EXPECT_EQ(run.err, "grhw-editor: cannot open the display: " + c.reason + "\n");
    }
    // Help and the version still need no display.
    const ProgramRun help = runProgram(GRHW_EDITOR, {"--help"}, folder / "", {"WAYLAND_DISPLAY"},
                                       {"DISPLAY=" + display});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, editorUsage());
}

class EditorStart : public ::testing::Test
{
protected:
    // The file is opened by the event loop and not inside start(), so the events are run here
    // before a test looks at the result.
    void startWith(const std::optional<std::string> &file)
    {
        editor.start(file);
        QApplication::processEvents();
    }

    // A level given at start is opened without a dialog.
    void TearDown() override { expectEveryDialogAnswered(dialogs); }

    TempFolder folder;
    RecordingMessagePort messages;
    ScriptedFileDialogPort dialogs;
    ScriptedQuestionPort questions;
    MemoryRecentFilesStore recentFiles;
    // Declared last because it is built from the four ports above: they exist before it and are
    // destroyed after it.
    Editor editor{messages, dialogs, questions, recentFiles, [] {}};
};

TEST_F(EditorStart, OpensTheFileAsOpenDoesOnceTheWindowsAreShown)
{
    // Binary mode keeps the \r\n line ends as written on every platform. The stream is a
    // temporary, closed at the end of its statement, so the bytes are on disk before start() is
    // called.
    const std::string path = folder / "level001.txt";
    std::ofstream(path, std::ios::binary)
        << "1\r\n1\r\n1\r\n1500\r\n8200\r\n\r\n2\r\n1\r\n2\r\n12000\r\n3000\r\n";
    editor.start(path);
    EXPECT_TRUE(messages.messages.empty()); // nothing before the event loop runs
    QApplication::processEvents();

    EXPECT_EQ(messages.take(), (std::vector<std::string>{"First Entry Must Always be 1.(ie Player)",
                                                         "Coordinates can only go between "
                                                         "0-->10000"}));
    EXPECT_TRUE(editor.toolsWindow().isVisible());
    EXPECT_TRUE(editor.mapWindow().isVisible());
    EXPECT_EQ(editor.document().level().counterCaption(Counter::EntryCount), "2");
    // The file's X of 12000 lies past 10000, which brings the second message, and the level holds
    // 10 in its place.
    EXPECT_EQ(editor.document().level().field(2, Field::XPos), "10");
    const MarkerItem *marker = editor.mapWindow().view().markerItem(2);
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->isVisible());
    // Z counts upwards and the map's y downwards, so Z 3000 is drawn at 10000 - 3000 = 7000.
    EXPECT_EQ(marker->pos(), QPointF(10, 7000)); // X "10" after its correction, Z 3000
    // One Open step, and the level as opened is saved.
    EXPECT_EQ(editor.document().history().undoCount(), 1U);
    EXPECT_FALSE(editor.document().history().isUnsaved());
}

TEST_F(EditorStart, AFileOpenRefusesLeavesTheStartLevelWithOpensMessage)
{
    // The file is never created, so opening it fails with the system's own reason.
    startWith(folder / "nothere.txt");
    EXPECT_EQ(messages.take(),
              (std::vector<std::string>{"The level file \"" + (folder / "nothere.txt") +
                                        "\" cannot be opened: No such file or "
                                        "directory."}));
    EXPECT_FALSE(editor.document().level().hasMarker(1));
    EXPECT_TRUE(editor.mapWindow().isVisible());
    // A refused file adds no Open step, so there is nothing to undo.
    EXPECT_EQ(editor.document().history().undoCount(), 0U);
}

TEST_F(EditorStart, WithoutAFileNothingIsOpened)
{
    startWith(std::nullopt);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_FALSE(editor.document().level().hasMarker(1));
}

} // namespace
} // namespace grhw::testing
