#pragma once

// grhw-test-recovery-child, started as a program of its own: an editor's recovery machinery in a
// process the test can signal and kill.

#include "support/run_program.h" // readAll

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace grhw::testing {

class RecoveryChild
{
public:
    // Starts the child with its recovery slot in `folder` and a level of `entries` entries, and
    // waits until its first recovery file is written.
    RecoveryChild(const std::string &folder, int entries)
    {
        int out[2];
        if (::pipe(out) != 0) {
            ADD_FAILURE() << "cannot make a pipe";
            return;
        }
        const std::string count = std::to_string(entries);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            ::execl(GRHW_TEST_RECOVERY_CHILD, GRHW_TEST_RECOVERY_CHILD, folder.c_str(),
                    count.c_str(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        out_ = out[0];
        char byte = 0;
        while (::read(out_, &byte, 1) == 1 && byte != '\n') {
            recoveryFile_ += byte;
        }
    }
    ~RecoveryChild()
    {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (out_ >= 0) {
            ::close(out_);
        }
    }
    RecoveryChild(const RecoveryChild &) = delete;
    RecoveryChild &operator=(const RecoveryChild &) = delete;

    const std::string &recoveryFile() const { return recoveryFile_; }

    // Sends `signalNumber` and waits for the end: the exit status, or -signal where it was
    // ended by one.
    int endWith(int signalNumber)
    {
        ::kill(pid_, signalNumber);
        return wait();
    }

private:
    int wait()
    {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }

    pid_t pid_ = -1;
    int out_ = -1;
    bool ended_ = false;
    std::string recoveryFile_;
};

} // namespace grhw::testing
