#pragma once

// Runs a built program as its user would: in a folder of the test's choosing, with its own
// environment changes, capturing what it writes and how it ends.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace grhw::testing {

struct ProgramRun
{
    std::string out;
    std::string err;
    int status = -1; // the exit status; -1 when it did not exit (a crash)
};

// Everything `fd` gives until its end (or an error), a signal's interruption retried.
inline std::string readAll(int fd)
{
    std::string bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return bytes;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

// `unset` names environment variables the program must not see (DISPLAY, say); `set` gives
// others their values ("DISPLAY=:199").
inline ProgramRun runProgram(const std::string &program, const std::vector<std::string> &arguments,
                             const std::string &folder, const std::vector<std::string> &unset = {},
                             const std::vector<std::string> &set = {})
{
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (std::string &word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // Standard error goes to a file, so neither pipe can fill while the other is read.
    char errName[] = "/tmp/grhw-run-err-XXXXXX";
    const int errFd = mkstemp(errName);
    int outPipe[2];
    if (errFd < 0 || pipe(outPipe) != 0) {
        ADD_FAILURE() << "cannot set up the program's output";
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(outPipe[1], STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        close(outPipe[0]);
        close(outPipe[1]);
        for (const std::string &name : unset) {
            unsetenv(name.c_str());
        }
        for (const std::string &assignment : set) {
            const std::size_t equals = assignment.find('=');
            setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
        }
        if (chdir(folder.c_str()) == 0) {
            execv(program.c_str(), argv.data());
        }
        _exit(127);
    }
    close(outPipe[1]);
    ProgramRun run;
    run.out = readAll(outPipe[0]);
    close(outPipe[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    lseek(errFd, 0, SEEK_SET);
    run.err = readAll(errFd);
    close(errFd);
    unlink(errName);
    return run;
}

} // namespace grhw::testing
