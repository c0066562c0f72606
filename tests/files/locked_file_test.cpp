// The editor's locked files: each maker gets a file no other has, locked by it from the start,
// also with another process making files of the same names in the same folder at once.

#include "support/level_command_fixture.h" // caseName
#include "support/temp_folder.h"

#include "files/locked_file.h"
#include "files/posix_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;

// Two letters give 3844 names: among hundreds of files, names are taken again and again.
constexpr FileNamePattern kFewNames{"race-", 2, ".tmp"};

// Only the forked makers call this, so a failure ends the child with `_exit`, which skips the exit
// handlers and stdio buffers copied from the test process. A short write counts as a failure too.
void writeLine(int fd, const std::string &line)
{
    const std::string bytes = line + "\n";
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
        ::_exit(3);
    }
}

// One maker, in a process of its own: waits for `start` to close, then makes `count` files, each
// after a clean-up of the folder and each holding its owner's name, and reports each path to
// `report`; holds them all until `end` closes.
[[noreturn]] void makeFiles(const std::string &folder, const std::string &owner, int count,
                            int start, int report, int end)
{
    char byte = 0;
    (void)!::read(start, &byte, 1); // returns at the start's close
    // Keeps every descriptor open, and with it its lock, until the process ends; an unlocked file
    // would be fair game for the other maker's clean-up.
    std::vector<LockedFile> held;
    for (int made = 0; made < count; ++made) {
        // Repeated before each file, so that clean-ups in one process keep running while the other
        // is making files of the same pattern.
        removeUnheldFiles(folder, kFewNames); // as a save does first in its folder
        std::variant<LockedFile, FileError> created = createLockedFile(folder, kFewNames);
        if (FileError *error = std::get_if<FileError>(&created)) {
            writeLine(report, "failed: " + error->reason);
            ::_exit(1);
        }
        LockedFile &file = std::get<LockedFile>(created);
        if (writeAll(file.fd.get(), owner)) {
            writeLine(report, "failed to write " + file.path);
            ::_exit(1);
        }
        writeLine(report, file.path);
        held.push_back(std::move(file));
    }
    // Tells the parent that the list is complete. The end of the pipe cannot tell it, as this
    // process keeps `report` open while it waits.
    writeLine(report, "done");
    (void)!::read(end, &byte, 1);
    ::_exit(0);
}

// Reads a byte at a time up to the "done" line. A maker that fails exits without that line, and
// the loop then stops at the pipe's end; an unfinished last line is dropped.
std::vector<std::string> linesUntilDone(int fd)
{
    std::vector<std::string> lines;
    std::string line;
    char byte = 0;
    while (::read(fd, &byte, 1) == 1) {
        if (byte != '\n') {
            line += byte;
        } else if (line == "done") {
            break;
        } else {
            lines.push_back(std::move(line));
            // A moved-from string has no specified content, so it is emptied before the next line
            // is gathered.
            line.clear();
        }
    }
    return lines;
}

// An flock lock belongs to the open file description, so this fresh open conflicts even with a
// lock held by the same process. LOCK_NB makes the conflict an EWOULDBLOCK error instead of a
// wait. A file that cannot be opened counts as not locked.
bool lockedByAnother(const std::string &path)
{
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.isOpen() && ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

TEST(LockedFile, TwoProcessesMakingFilesInOneFolderAtOnceEachGetFilesOfTheirOwnLocked)
{
    // Near the end almost 400 of the 3844 names are in use, about one in ten.
    constexpr int kFilesEach = 200;
    TempFolder folder;
    const std::string path = folder / "";
    // Nothing is written to `start` or `end`: closing the last write end ends the read in both
    // makers at once.
    int start[2];
    int end[2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(end), 0);
    const std::vector<std::string> owners = {"maker one", "maker two"};
    std::vector<pid_t> children;
    std::vector<int> reports;
    for (const std::string &owner : owners) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must drop its copies of the write ends, or its own reads of `start` and `end`
        // would never return. `makeFiles` does not return, so the child never runs the rest of the
        // test.
        if (child == 0) {
            ::close(start[1]);
            ::close(end[1]);
            ::close(report[0]);
            makeFiles(path, owner, kFilesEach, start[0], report[1], end[0]);
        }
        ::close(report[1]);
        children.push_back(child);
        reports.push_back(report[0]);
    }
    ::close(start[0]);
    ::close(end[0]);
    ::close(start[1]); // both begin at once

    std::map<std::string, std::string> ownerOf;
    for (std::size_t maker = 0; maker < owners.size(); ++maker) {
        // Reading the makers in turn is enough: a full pipe only makes the second maker wait until
        // its turn comes.
        const std::vector<std::string> paths = linesUntilDone(reports[maker]);
        EXPECT_EQ(paths.size(), static_cast<std::size_t>(kFilesEach))
            << owners[maker] << (paths.empty() ? std::string() : ": " + paths.back());
        for (const std::string &made : paths) {
            // The path is the key, so `emplace` fails whichever maker reported that path before.
            EXPECT_TRUE(ownerOf.emplace(made, owners[maker]).second) << made << " was made twice";
        }
    }
    // Checked while both makers still hold their files.
    std::set<std::string> names;
    for (const auto &[made, owner] : ownerOf) {
        EXPECT_EQ(readBytes(made), owner) << made;
        EXPECT_TRUE(lockedByAnother(made)) << made << " is not locked";
        names.insert(fs::path(made).filename().string());
    }
    // Equality checks both ways: an extra name is a file no maker reported, a missing one was
    // removed although its maker held it.
    EXPECT_EQ(folder.names(), names) << "a file was left behind, or one reported is gone";

    ::close(end[1]);
    for (std::size_t maker = 0; maker < children.size(); ++maker) {
        int status = 0;
        ASSERT_EQ(::waitpid(children[maker], &status, 0), children[maker]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << owners[maker];
        ::close(reports[maker]);
    }
}

struct ModeCase
{
    const char *name;
    friend void PrintTo(const ModeCase &c, std::ostream *os) { *os << c.name; }
    mode_t mode;
    mode_t umask;
    // The permission bits expected on disk, `mode & ~umask`: 0666 under 022 gives 0644, under 077
    // it gives 0600.
    mode_t made;
};

class LockedFileMode : public ::testing::TestWithParam<ModeCase>
{
};

TEST_P(LockedFileMode, IsTheModeGivenLessTheUmaskEmptyAndNamedByItsPattern)
{
    const ModeCase &c = GetParam();
    TempFolder folder;
    // The umask belongs to the whole process, so it is changed only around the creation and put
    // back before an assertion can leave the test.
    const mode_t umask = ::umask(c.umask);
    std::variant<LockedFile, FileError> created = createLockedFile(folder / "", kFewNames, c.mode);
    ::umask(umask);
    ASSERT_TRUE(std::holds_alternative<LockedFile>(created)) << std::get<FileError>(created).reason;
    const LockedFile &file = std::get<LockedFile>(created);
    struct stat node
    {
    };
    ASSERT_EQ(::fstat(file.fd.get(), &node), 0);
    // The mask drops the file type from `st_mode` and keeps the permission, set-ID and sticky
    // bits.
    EXPECT_EQ(node.st_mode & 07777, c.made) << std::oct << (node.st_mode & 07777);
    EXPECT_EQ(node.st_size, 0);
    EXPECT_TRUE(namesOpenFile(file.path, file.fd.get()));
    EXPECT_TRUE(kFewNames.matches(fs::path(file.path).filename().string())) << file.path;
    EXPECT_TRUE(lockedByAnother(file.path));
}

INSTANTIATE_TEST_SUITE_P(Modes, LockedFileMode,
                         ::testing::Values(ModeCase{"Private", 0600, 022, 0600},
                                           ModeCase{"AsANewFile", 0666, 022, 0644},
                                           ModeCase{"UmaskKeepsOthersOut", 0666, 077, 0600}),
                         caseName<ModeCase>);

TEST(LockedFile, AFolderThatIsNotThereGivesTheSystemsReasonAndNumber)
{
    TempFolder folder;
    std::variant<LockedFile, FileError> created = createLockedFile(folder / "missing", kFewNames);
    ASSERT_TRUE(std::holds_alternative<FileError>(created));
    EXPECT_EQ(std::get<FileError>(created).reason, "No such file or directory");
    EXPECT_EQ(std::get<FileError>(created).number, ENOENT);
    // The failed call must not have made the missing folder either.
    EXPECT_EQ(folder.names(), std::set<std::string>{});
}

} // namespace
} // namespace grhw::testing
