#include "support/temp_folder.h"

#include "document/file_watcher.h"
#include "files/level_file_storage.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;

// Reports within a second of another program's change.
constexpr int kReportMilliseconds = 1000;

// What the watcher reported, in order: "changed" or "removed".
class WatcherReports
{
public:
    explicit WatcherReports(FileWatcher &watcher)
    {
        QObject::connect(&watcher, &FileWatcher::changed, [this] { seen_.push_back("changed"); });
        QObject::connect(&watcher, &FileWatcher::removed, [this] { seen_.push_back("removed"); });
    }
    // Runs the event loop until `count` reports came, or a second passed.
    const std::vector<std::string> &waitFor(std::size_t count)
    {
        static_cast<void>(
            QTest::qWaitFor([&] { return seen_.size() >= count; }, kReportMilliseconds));
        return seen_;
    }
    // Runs the event loop long enough for any report to come.
    const std::vector<std::string> &settle()
    {
        QTest::qWait(FileWatcher::kQuietMilliseconds * 3);
        return seen_;
    }

private:
    std::vector<std::string> seen_;
};

// A level file of a folder of its own, watched from the start.
struct WatchedFile
{
    WatchedFile()
    {
        writeBytes(path, "a level\r\n");
        watcher.watch(path, fileIdentityOf(path));
    }

    TempFolder folder;
    const std::string path = folder / "001.txt";
    FileWatcher watcher;
    WatcherReports reports{watcher};
};

void appendTo(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << bytes;
}

void replaceByRenaming(const std::string &path, const std::string &bytes)
{
    writeBytes(path + ".new", bytes);
    fs::rename(path + ".new", path);
}

struct ChangeCase
{
    const char *name;
    std::function<void(const std::string &path)> change;
    std::vector<std::string> reports;
};

TEST(FileWatcher, ReportsWhatAnotherProgramDoesToTheFile)
{
    const ChangeCase cases[] = {
        {"changed in place",
         [](const std::string &path) { appendTo(path, "more\r\n"); },
         {"changed"}},
        {"replaced by renaming",
         [](const std::string &path) { replaceByRenaming(path, "another level\r\n"); },
         {"changed"}},
        // The new file is watched too: a change to it after the replacement is seen.
        {"replaced, then changed in place",
         [](const std::string &path) {
             replaceByRenaming(path, "another level\r\n");
             QTest::qWait(FileWatcher::kQuietMilliseconds * 3);
             appendTo(path, "more\r\n");
         },
         {"changed", "changed"}},
        {"removed", [](const std::string &path) { fs::remove(path); }, {"removed"}},
        {"removed and written again",
         [](const std::string &path) {
             fs::remove(path);
             QTest::qWait(FileWatcher::kQuietMilliseconds * 3);
             writeBytes(path, "a level written anew\r\n");
         },
         {"removed", "changed"}},
    };
    for (const ChangeCase &c : cases) {
        WatchedFile file;

        c.change(file.path);

        EXPECT_EQ(file.reports.waitFor(c.reports.size()), c.reports) << c.name;
        EXPECT_EQ(file.reports.settle(), c.reports) << c.name << ": one report for each change";
    }
}

// Only writes that nobody told the watcher about are another program's.
TEST(FileWatcher, TheEditorsOwnSavesAreNotReported)
{
    WatchedFile file;

    for (const char *level : {"saved once\r\n", "saved twice, longer\r\n"}) {
        ASSERT_EQ(saveFileBytes(file.path, level), std::nullopt);
        file.watcher.noteOwnWrite(fileIdentityOf(file.path));
    }
    EXPECT_EQ(file.reports.settle(), std::vector<std::string>{});

    appendTo(file.path, "another program's line\r\n");
    EXPECT_EQ(file.reports.waitFor(1), std::vector<std::string>{"changed"});
}

// A level whose file does not exist yet (or any more) is told when a file appears there.
TEST(FileWatcher, AFileMadeWhereNoneWasIsAChange)
{
    TempFolder folder;
    const std::string path = folder / "001.txt";
    FileWatcher watcher;
    WatcherReports reports(watcher);
    watcher.watch(path, std::nullopt);
    writeBytes(path, "a level\r\n");
    EXPECT_EQ(reports.waitFor(1), std::vector<std::string>{"changed"});
}

// The folder's watch sees the link's name; the file's own watch sees the file it leads to.
TEST(FileWatcher, AFileReachedThroughALinkIsSeenChangingInItsOwnFolder)
{
    TempFolder files;
    TempFolder links;
    const std::string file = files / "001.txt";
    const std::string link = links / "001.txt";
    writeBytes(file, "a level\r\n");
    fs::create_symlink(file, link);
    FileWatcher watcher;
    WatcherReports reports(watcher);
    watcher.watch(link, fileIdentityOf(link));

    appendTo(file, "more\r\n");

    EXPECT_EQ(reports.waitFor(1), std::vector<std::string>{"changed"});
}

} // namespace
} // namespace grhw::testing
