#pragma once

#include "support/run_program.h" // readAll

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace grhw::testing {

// A test that would wait for ever (on a named pipe, say) is ended by SIGALRM after this many
// seconds, so a fault fails that test instead of hanging the run.
inline constexpr unsigned kHangSeconds = 20;

// Ends the test process if the scope takes longer than kHangSeconds.
class HangGuard
{
public:
    HangGuard() { ::alarm(kHangSeconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;
};

// The user id of `nobody` on Debian, whom tests that run as root become to see what a user sees.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// Runs `body` in a child process (for limits and user switches that must not touch the test
// process) and returns what it returned, or a description of how the child failed.
inline std::string runInChild(const std::function<std::string()> &body)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        return "cannot make a pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "cannot fork";
    }
    if (child == 0) {
        ::close(channel[0]);
        ::alarm(kHangSeconds);
        const std::string result = body();
        std::size_t sent = 0;
        while (sent < result.size()) {
            const ssize_t written = ::write(channel[1], result.data() + sent, result.size() - sent);
            if (written <= 0) {
                ::_exit(2);
            }
            sent += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string result = readAll(channel[0]);
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        return "the child process was ended by signal " + std::to_string(WTERMSIG(status));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "the child process failed";
    }
    return result;
}

// Runs `body` in a child process as `nobody` where the test runs as root, as the test's own user
// elsewhere: either way as a user whom file permissions bind.
inline std::string runAsAnOrdinaryUser(const std::function<std::string()> &body)
{
    return runInChild([&body]() -> std::string {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)) {
            return "cannot become nobody";
        }
        return body();
    });
}

} // namespace grhw::testing
