// The list of recent files: newest first, each file once, at most ten; kept in a settings file
// that holds any file name; and File > Open Recent showing it, opening from it and taking off a
// file that is gone.

#include "app/editor.h"
#include "app/settings_recent_files.h"
#include "support/fake_ports.h"
#include "support/memory_recent_files.h"
#include "support/sample_level.h"
#include "support/temp_folder.h"
#include "ui/widget_contract.h"

#include <QAction>
#include <QDir>
#include <QMenu>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace grhw::testing {
namespace {

// Checks the recent files at three levels: the list over a store in memory, the store over a
// settings file, and the submenu of a shown editor. `numberedPaths` gives paths in rising order,
// so a test that adds them in turn expects them back in falling order. The menu tests add through
// `editor.recentFiles()` and then read the captions or the fixture's `recentFiles` store, which
// shows that list, menu and store change together.
std::vector<std::string> numberedPaths(int first, int last)
{
    std::vector<std::string> paths;
    for (int i = first; i <= last; ++i) {
        paths.push_back("/levels/" + std::to_string(i) + ".txt");
    }
    return paths;
}

TEST(RecentFiles, KeepsTheNewestFirstEachOnceAtMostTenAndSavesEveryChange)
{
    MemoryRecentFilesStore store;
    RecentFiles recent(store);
    for (const std::string &path : numberedPaths(1, 12)) {
        recent.add(path);
    }
    // Twelve adds to a list of ten leave 3 to 12; they are reversed because the last one added
    // stands first.
    std::vector<std::string> expected = numberedPaths(3, 12);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(recent.paths(), expected) << "the two oldest fell off";
    // No save is called here, so the store can match only if `add` itself writes the list.
    EXPECT_EQ(store.paths, expected);

    recent.add("/levels/5.txt"); // opened or saved again: to the top, not twice
    EXPECT_EQ(recent.paths().front(), "/levels/5.txt");
    EXPECT_EQ(recent.paths().size(), 10U);
    EXPECT_EQ(std::count(recent.paths().begin(), recent.paths().end(), "/levels/5.txt"), 1);

    // Only the first of these two removals names a listed path, so ten becomes nine; a path not in
    // the list changes nothing.
    recent.remove("/levels/12.txt");
    recent.remove("/levels/not-there.txt");
    EXPECT_EQ(recent.paths().size(), 9U);
    EXPECT_EQ(store.paths, recent.paths());

    // A level given at start as "level.txt" is kept as the file it is, wherever the editor is
    // started next.
    recent.add("level.txt");
    EXPECT_EQ(recent.paths().front(), QDir::current().absoluteFilePath("level.txt").toStdString());
    // Renamed or removed under the name it was given by.
    recent.rename("level.txt", "renamed.txt");
    EXPECT_EQ(recent.paths().front(),
              QDir::current().absoluteFilePath("renamed.txt").toStdString());
    // The relative name is resolved as in `add`, so it finds the absolute path; the list is back
    // to nine, with 5 on top.
    recent.remove("renamed.txt");
    EXPECT_EQ(recent.paths().size(), 9U);
    EXPECT_EQ(recent.paths().front(), "/levels/5.txt");
}

TEST(RecentFiles, TakesFromTheStoreOnlyWhatCanBeAList)
{
    MemoryRecentFilesStore store;
    // The empty and the relative path are dropped and the second "/a.txt" is ignored. That leaves
    // 2 + 12 = 14 usable paths, still more than ten, in the store's order.
    store.paths = {"", "relative.txt", "/a.txt", "/b.txt", "/a.txt"};
    const std::vector<std::string> more = numberedPaths(1, 12);
    store.paths.insert(store.paths.end(), more.begin(), more.end());
    RecentFiles recent(store);
    // An assertion that stops the test, since the lines below index into the list.
    ASSERT_EQ(recent.paths().size(), 10U);
    EXPECT_EQ(recent.paths()[0], "/a.txt");
    EXPECT_EQ(recent.paths()[1], "/b.txt");
    EXPECT_EQ(recent.paths()[2], "/levels/1.txt");
}

TEST(SettingsRecentFilesStore, KeepsAnyFileNameForTheNextRun)
{
    TempFolder folder;
    const QString file = QString::fromStdString(folder / "grhw-editor.conf");
    // The names hold characters that a settings format could split, escape or trim: commas,
    // quotes, semicolons, equals signs, backslashes, letters beyond ASCII and spaces at the ends.
    const std::vector<std::string> paths = {"/levels/a, b.txt",
                                            "/levels/\"quoted\".txt",
                                            "/levels/R&D/001.txt",
                                            "/levels/Ébauche ünd ç/ı.txt",
                                            "/levels/semi;colon=equals\\back.txt",
                                            "/levels/ spaces .txt"};
    SettingsRecentFilesStore(file).save(paths);
    // A second store object does the loading, so the paths cannot come from a member of the one
    // that saved them.
    EXPECT_EQ(SettingsRecentFilesStore(file).load(), paths);
    // Saving an empty list has to replace the six earlier paths, not leave them in place.
    SettingsRecentFilesStore(file).save({});
    EXPECT_TRUE(SettingsRecentFilesStore(file).load().empty());
}

TEST(SettingsRecentFilesStore, TheEditorsSettingsLieInTheUsersConfigurationFolder)
{
    // Nothing in this process has read the settings' folder yet, which Qt takes once.
    TempFolder folder;
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder / "config"));
    EXPECT_EQ(SettingsRecentFilesStore().settingsFile().toStdString(),
              folder / "config/grhw-editor/grhw-editor.conf");
}

// File > Open Recent of an editor started with the list an earlier run left in the store.
class OpenRecentMenuTest : public ::testing::Test
{
protected:
    void start(std::vector<std::string> remembered)
    {
        editor.reset();
        recentFiles.paths = std::move(remembered);
        editor.emplace(messages, dialogs, questions, recentFiles, [] {});
        editor->show();
    }
    QAction *submenu()
    {
        return editor->toolsWindow().findChild<QAction *>(QString::fromLatin1(kOpenRecentMenuName));
    }
    // The captions of the items shown, top first.
    std::vector<std::string> shownItems()
    {
        std::vector<std::string> captions;
        for (const QAction *item : submenu()->menu()->actions()) {
            if (item->isVisible()) {
                captions.push_back(item->text().toStdString());
            }
        }
        return captions;
    }
    QAction *item(int number)
    {
        return editor->toolsWindow().findChild<QAction *>(recentFileItemName(number));
    }

    RecordingMessagePort messages;
    ScriptedFileDialogPort dialogs;
    ScriptedQuestionPort questions;
    MemoryRecentFilesStore recentFiles;
    std::optional<Editor> editor;
    TempFolder folder;
};

TEST_F(OpenRecentMenuTest, ShowsTheListNumberedAndIsDisabledWhileItIsEmpty)
{
    start({});
    EXPECT_FALSE(submenu()->isEnabled());
    EXPECT_TRUE(shownItems().empty());
    const std::string opened = folder / "001.txt";
    std::ofstream(opened, std::ios::binary) << sampleLevelFile(2);
    ASSERT_TRUE(editor->document().openFile(opened));
    EXPECT_TRUE(submenu()->isEnabled());
    EXPECT_EQ(shownItems(), std::vector<std::string>{"&1 " + opened});

    std::vector<std::string> remembered = numberedPaths(1, 9);
    remembered.push_back("/levels/R&D.txt");
    start({remembered.rbegin(), remembered.rend()}); // newest first
    EXPECT_TRUE(submenu()->isEnabled());
    const std::vector<std::string> shown = shownItems();
    ASSERT_EQ(shown.size(), 10U);
    EXPECT_EQ(shown[0], "&1 /levels/R&&D.txt");
    EXPECT_EQ(shown[1], "&2 /levels/9.txt");
    EXPECT_EQ(shown[9], "1&0 /levels/1.txt");
}

TEST_F(OpenRecentMenuTest, AnItemOpensItsFileAndOneThatIsGoneIsReportedAndTakenOff)
{
    const std::string kept = folder / "001.txt";
    std::ofstream(kept, std::ios::binary) << sampleLevelFile(3);
    const std::string gone = folder / "002.txt";
    start({gone, kept});

    item(1)->trigger();
    EXPECT_EQ(messages.take(), std::vector<std::string>{recentFileGoneMessage(gone)});
    EXPECT_EQ(shownItems(), std::vector<std::string>{"&1 " + kept});
    EXPECT_EQ(recentFiles.paths, std::vector<std::string>{kept});

    item(1)->trigger();
    EXPECT_EQ(editor->document().level().counterCaption(Counter::EntryCount), "3");
    EXPECT_EQ(editor->document().history().undoLabel(), "Open");
    EXPECT_EQ(shownItems(), std::vector<std::string>{"&1 " + kept});

    // Saved under another name, that file comes first.
    const std::string saved = folder / "003.txt";
    dialogs.answer(saved);
    editor->document().save(dialogs);
    EXPECT_EQ(shownItems(), (std::vector<std::string>{"&1 " + saved, "&2 " + kept}));
}

} // namespace
} // namespace grhw::testing
