// Unsaved work the recovery file cannot keep: the document says why while its writes fail (a full
// disk, a recovery folder gone, read-only or with a file in its way), shows a message box once
// for each run of failures, and says nothing more once a write succeeds. On real file systems: a
// small tmpfs of the test's own where one can be mounted (as root), a temporary folder otherwise.

#include "support/fake_ports.h"
#include "support/temp_folder.h"

#include "document/level_document.h"
#include "model/level_history.h"
#include "model/placement.h"
#include "recovery/recovery_file.h"

#include <QCoreApplication>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace grhw::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kTrouble = "Unsaved work is not being kept safe: ";
const std::string kPlayerRule = "First Entry Must Always be 1.(ie Player)";

// A tmpfs of `size` mounted on a folder of the test's own, where this process may mount one.
class TmpfsMount
{
public:
    explicit TmpfsMount(const std::string &size)
    {
        const std::string options = "size=" + size + ",mode=0700";
        if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            refusal_ = ::strerror(errno);
        }
    }
    ~TmpfsMount()
    {
        if (mounted()) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        }
        ::rmdir(folder_.c_str());
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool mounted() const { return refusal_.empty(); }
    const std::string &refusal() const { return refusal_; }
    const std::string &path() const { return folder_; }

private:
    static std::string madeFolder()
    {
        std::string name = (fs::temp_directory_path() / "grhw-tmpfs-XXXXXX").string();
        return ::mkdtemp(name.data()) != nullptr ? name : std::string();
    }

    std::string folder_ = madeFolder();
    std::string refusal_;
};

// XDG_STATE_HOME for the length of a test, as the editor reads it.
class StateHome
{
public:
    explicit StateHome(const std::string &path)
    {
        if (const char *before = ::getenv("XDG_STATE_HOME")) {
            before_ = before;
        }
        ::setenv("XDG_STATE_HOME", path.c_str(), 1);
    }
    ~StateHome()
    {
        if (before_) {
            ::setenv("XDG_STATE_HOME", before_->c_str(), 1);
        } else {
            ::unsetenv("XDG_STATE_HOME");
        }
    }
    StateHome(const StateHome &) = delete;
    StateHome &operator=(const StateHome &) = delete;

private:
    std::optional<std::string> before_;
};

// Fills the file system that holds `folder` with one file, `folder`/filler, to its last byte.
void fill(const std::string &folder)
{
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'x');
    std::size_t size = block.size();
    while (size > 0) {
        if (::write(fd, block.data(), size) < 0) {
            ASSERT_EQ(errno, ENOSPC);
            size /= 2; // the last part of a page
        }
    }
    ::close(fd);
}

// The document of the editor that runs with XDG_STATE_HOME at `home`, the Player placed (its
// rule's message taken) and the recovery's health as the writer last reported it.
class TroubledDocument
{
public:
    explicit TroubledDocument(const std::string &home) : stateHome_(home) {}

    // A gunner more, and every write it leads to done and reported.
    void change()
    {
        const float x = 1500.0F + 600.0F * static_cast<float>(document.level().highestMarker());
        document.perform("Place",
                         [x](Level &level) { mapMouseUp(level, MouseButton::Left, x, 4500); });
        settle();
    }
    void settle()
    {
        ASSERT_TRUE(document.waitForRecoveryWrites(5s));
        QCoreApplication::processEvents(); // the writer's report, queued for this thread
    }
    // The entries the recovery file holds, -1 when there is none to read.
    int entriesKept() const
    {
        const std::string path = document.recoveryFilePath();
        if (path.empty() || !fs::exists(path)) {
            return -1;
        }
        const std::variant<RecoveredLevel, RecoveryFileRefusal> read =
            readRecoveryFileBytes(readBytes(path));
        const RecoveredLevel *level = std::get_if<RecoveredLevel>(&read);
        return level == nullptr ? -1 : static_cast<int>(level->entries.size());
    }
    int entries() const { return document.level().highestFieldGroup(); }

private:
    StateHome stateHome_;

public:
    RecordingMessagePort messages;
    LevelDocument document{messages};
};

// Where a case breaks the recovery's writes: XDG_STATE_HOME `home`, on the tmpfs `disk` where one
// could be mounted.
struct Ground
{
    const TmpfsMount *disk;
    std::string home;
    std::string recovery;
};

struct Breakage
{
    const char *label; // the test's name
    const char *name;
    bool needsDisk;       // a tmpfs of its own, whoever runs the test
    bool rootNeedsMount;  // as root, a mount of its own: root writes whatever a folder's mode says
    bool afterFirstWrite; // the recovery file is written once before it breaks
    // Breaks the writes; returns the system's reason that they then fail with.
    std::function<std::string(const Ground &)> breakIt;
    // Mends it; none where the editor mends it itself.
    std::function<void(const Ground &)> mend;
};

void PrintTo(const Breakage &breakage, std::ostream *out)
{
    *out << breakage.name;
}

const std::vector<Breakage> &breakages()
{
    static const std::vector<Breakage> cases = {
        {"FileInTheWay", "a file where the folder above the recovery folder belongs", false, false,
         false,
         [](const Ground &ground) {
             fs::remove_all(ground.home + "/grhw-editor");
             writeBytes(ground.home + "/grhw-editor", "not a folder");
             return std::string("Not a directory");
         },
         [](const Ground &ground) { fs::remove(ground.home + "/grhw-editor"); }},
        {"FolderRemoved",
         "the recovery folder removed",
         false,
         false,
         true,
         [](const Ground &ground) {
             fs::remove_all(ground.recovery);
             return std::string("No such file or directory");
         },
         {}},
        {"DiskFull", "the disk full", true, false, true,
         [](const Ground &ground) {
             fill(ground.disk->path());
             return std::string("No space left on device");
         },
         [](const Ground &ground) { fs::remove(ground.disk->path() + "/filler"); }},
        {"FolderReadOnly", "the recovery folder read-only", false, true, true,
         [](const Ground &ground) {
             if (::geteuid() == 0) {
                 // The folder bound read-only onto itself.
                 const char *folder = ground.recovery.c_str();
                 EXPECT_EQ(::mount(folder, folder, nullptr, MS_BIND, nullptr), 0);
                 EXPECT_EQ(
                     ::mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
                     0);
                 return std::string("Read-only file system");
             }
             fs::permissions(ground.recovery, fs::perms::owner_read | fs::perms::owner_exec);
             return std::string("Permission denied");
         },
         [](const Ground &ground) {
             if (::geteuid() == 0) {
                 EXPECT_EQ(::umount2(ground.recovery.c_str(), 0), 0);
             } else {
                 fs::permissions(ground.recovery, fs::perms::owner_all);
             }
         }},
    };
    return cases;
}

class RecoveryTroubleTest : public ::testing::TestWithParam<Breakage>
{
};

TEST_P(RecoveryTroubleTest, TheFailureIsSaidWithItsReasonUntilAWriteSucceeds)
{
    const Breakage &breakage = GetParam();
    TmpfsMount disk("256k");
    if (!disk.mounted() && (breakage.needsDisk || (breakage.rootNeedsMount && ::geteuid() == 0))) {
        GTEST_SKIP() << breakage.name << ": no tmpfs can be mounted here (" << disk.refusal()
                     << "); mounting one needs root";
    }
    TempFolder folder;
    Ground ground{disk.mounted() ? &disk : nullptr, disk.mounted() ? disk.path() : folder / "state",
                  ""};
    ground.recovery = ground.home + "/grhw-editor/recovery";
    fs::create_directories(ground.home);
    TroubledDocument troubled(ground.home);
    LevelDocument &document = troubled.document;
    ASSERT_EQ(document.recoveryFolder(), ground.recovery);

    std::string reason;
    std::vector<std::string> told = {kPlayerRule};
    if (!breakage.afterFirstWrite) {
        reason = breakage.breakIt(ground);
        told.push_back(kTrouble + reason);
    }
    troubled.change(); // the Player
    if (breakage.afterFirstWrite) {
        EXPECT_EQ(document.recoveryTrouble(), "");
        EXPECT_EQ(troubled.entriesKept(), 1);
        EXPECT_EQ(troubled.messages.take(), told);
        reason = breakage.breakIt(ground);
        told = {kTrouble + reason};
        troubled.change();
    }
    EXPECT_EQ(document.recoveryTrouble(), kTrouble + reason);
    EXPECT_EQ(troubled.messages.take(), told);

    if (breakage.mend) {
        troubled.change();
        EXPECT_EQ(document.recoveryTrouble(), kTrouble + reason) << "still failing";
        EXPECT_EQ(troubled.messages.take(), std::vector<std::string>{})
            << "one box for a run of failures";
        breakage.mend(ground);
    }
    troubled.change();
    EXPECT_EQ(document.recoveryTrouble(), "");
    EXPECT_EQ(troubled.entriesKept(), troubled.entries());
    EXPECT_EQ(troubled.messages.take(), std::vector<std::string>{});

    // A failure after a write that succeeded is news again.
    reason = breakage.breakIt(ground);
    troubled.change();
    EXPECT_EQ(document.recoveryTrouble(), kTrouble + reason);
    EXPECT_EQ(troubled.messages.take(), std::vector<std::string>{kTrouble + reason});
    if (breakage.mend) {
        breakage.mend(ground);
    }
}

INSTANTIATE_TEST_SUITE_P(Breakages, RecoveryTroubleTest, ::testing::ValuesIn(breakages()),
                         [](const ::testing::TestParamInfo<Breakage> &param) {
                             return std::string(param.param.label);
                         });

// A save mends nothing of the recovery folder: the trouble stays said until a write succeeds, and
// the unsaved work after the save is the same run of failures, not a new box.
TEST(RecoveryTrouble, ASaveLeavesTheTroubleSaidAndBringsNoNewBoxUntilAWriteSucceeds)
{
    TempFolder folder;
    TroubledDocument troubled(folder / "state");
    LevelDocument &document = troubled.document;
    writeBytes(folder / "state", "not a folder");
    troubled.change();
    troubled.change();
    ASSERT_EQ(document.recoveryTrouble(), kTrouble + "Not a directory");
    troubled.messages.take();

    ScriptedFileDialogPort dialogs;
    dialogs.answer(folder / "001.txt");
    ASSERT_TRUE(document.save(dialogs));
    troubled.settle();
    troubled.messages.take(); // the reminder about the levels' numbers
    EXPECT_EQ(document.recoveryTrouble(), kTrouble + "Not a directory");

    troubled.change();
    EXPECT_EQ(document.recoveryTrouble(), kTrouble + "Not a directory");
    EXPECT_EQ(troubled.messages.take(), std::vector<std::string>{});
}

// A refused folder is asked again a moment later, not at every change, and not only at the next
// change: once the folder is mended, the work is kept with no further edit.
TEST(RecoveryTrouble, AMendedFolderKeepsTheWorkWithoutAnotherEdit)
{
    TempFolder folder;
    TroubledDocument troubled(folder / "state");
    LevelDocument &document = troubled.document;
    writeBytes(folder / "state", "not a folder");
    // Placed and handed over without the test's settling, which asks a refused folder at once.
    document.perform("Place",
                     [](Level &level) { mapMouseUp(level, MouseButton::Left, 1500, 4500); });
    QCoreApplication::processEvents();
    ASSERT_EQ(document.recoveryTrouble(), kTrouble + "Not a directory");

    std::filesystem::remove(folder / "state");
    const auto waitLimit = LevelRecovery::kRefusedFolderRetrySpacing * 5;
    EXPECT_TRUE(QTest::qWaitFor([&] { return document.recoveryTrouble().empty(); },
                                static_cast<int>(waitLimit.count())));
    ASSERT_TRUE(document.waitForRecoveryWrites(5s));
    EXPECT_EQ(troubled.entriesKept(), troubled.entries());
}

// The box waits for an action under way to end: none starts inside another's message box, and it
// is no step.
TEST(RecoveryTrouble, TheBoxWaitsForAnActionUnderWay)
{
    TempFolder folder;
    writeBytes(folder / "state", "not a folder");
    const StateHome home(folder / "state");
    class EventLoopPort : public MessagePort
    {
    public:
        void showMessage(const std::string &text) override
        {
            shown.push_back(text);
            QCoreApplication::processEvents(); // as a modal box's own event loop does
        }
        std::vector<std::string> shown;
    } port;
    LevelDocument document(port);
    // The Player's step fails to make the recovery's slot once it has ended; the next step's box
    // is up when the writer's report comes in.
    document.perform("Place",
                     [](Level &level) { mapMouseUp(level, MouseButton::Left, 1500, 2000); });
    document.perform("Place", [](Level &level) {
        mapMouseUp(level, MouseButton::Left, 3000, 4500);
        level.showMessage("inside the step");
    });
    EXPECT_EQ(port.shown, (std::vector<std::string>{"First Entry Must Always be 1.(ie Player)",
                                                    "inside the step"}));
    ASSERT_TRUE(document.waitForRecoveryWrites(5s));
    QCoreApplication::processEvents();
    EXPECT_EQ(port.shown,
              (std::vector<std::string>{"First Entry Must Always be 1.(ie Player)",
                                        "inside the step", kTrouble + "Not a directory"}));
    EXPECT_EQ(document.history().undoCount(), 2U);
}

} // namespace
} // namespace grhw::testing
