#include "recovery_child.h"
#include "support/temp_folder.h"

#include "document/termination_signals.h"
#include "recovery/recovery_slot.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <signal.h>

namespace grhw::testing {
namespace {

TEST(TerminationSignals, EachSignalReachesTheEventLoopAndThePreviousHandlersComeBack)
{
    struct sigaction ignore
    {
    };
    ignore.sa_handler = SIG_IGN;
    struct sigaction before
    {
    };
    ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
    {
        TerminationSignals notifier;
        ASSERT_TRUE(notifier.isActive());
        EXPECT_FALSE(TerminationSignals().isActive()) << "one at a time";
        QSignalSpy received(&notifier, &TerminationSignals::received);
        for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
            ::raise(number);
        }
        while (received.size() < 3 && received.wait(2000)) {
        }
        ASSERT_EQ(received.size(), 3);
        EXPECT_EQ(received[0][0].toInt(), SIGTERM);
        EXPECT_EQ(received[1][0].toInt(), SIGHUP);
        EXPECT_EQ(received[2][0].toInt(), SIGINT);
    }
    struct sigaction after
    {
    };
    ASSERT_EQ(::sigaction(SIGHUP, &before, &after), 0);
    EXPECT_EQ(after.sa_handler, SIG_IGN);
}

struct EndCase
{
    int signalNumber;
    int status;          // the exit status, or -signal where the signal ended it
    std::size_t entries; // in the recovery file it leaves
};

// An editor sent SIGTERM, SIGHUP or SIGINT brings its recovery file up to date (the level it
// handed over last, which waited for its writer's spacing) and ends with 128 + the signal. Killed
// with -9, it leaves the file of its last write, which the next editor may take.
TEST(TerminationSignals, AnEditorEndsWithTheSignalsStatusAndItsRecoveryFileUpToDate)
{
    const EndCase cases[] = {
        {SIGTERM, 143, 4}, {SIGHUP, 129, 4}, {SIGINT, 130, 4}, {SIGKILL, -SIGKILL, 3}};
    for (const EndCase &c : cases) {
        TempFolder state;
        const std::string folder = state / "recovery";
        RecoveryChild editor(folder, 3);
        ASSERT_FALSE(editor.recoveryFile().empty());
        EXPECT_EQ(editor.endWith(c.signalNumber), c.status) << c.signalNumber;
        const std::vector<FoundRecoveryFile> found = findRecoveryFiles(folder);
        ASSERT_EQ(found.size(), 1U) << c.signalNumber;
        EXPECT_EQ(found[0].level.entries.size(), c.entries) << c.signalNumber;
    }
}

} // namespace
} // namespace grhw::testing
