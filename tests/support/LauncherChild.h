// The real launcher (BLOCKRISE_BINARY) as a child process of a test: started
// with its output in a file, waited for with a deadline, its exit status, peak
// memory and output read back. Header-only: BLOCKRISE_BINARY is set per test
// program. Depends on POSIX (fork, exec, wait4) and support/FileText.h.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/FileText.h"

struct Child {
    pid_t pid = -1;
    std::filesystem::path output;
};

struct Ended {
    int status = -1;  // exit status; -1 when it did not end in time (then killed); 1000 + N when killed by signal N
    long peakKb = 0;
    std::string out;
};

// Starts the launcher with `args`; its stdout and stderr go to `output`.
// `env` entries "NAME=value" are set and "-NAME" unset, `cwd` is where it runs.
inline Child start(const std::vector<std::string>& args, const std::filesystem::path& output,
                   const std::vector<std::string>& env = {}, const std::filesystem::path& cwd = {}) {
    Child c;
    c.output = output;
    c.pid = fork();
    if (c.pid == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        for (const std::string& e : env) {
            if (e[0] == '-')
                unsetenv(e.c_str() + 1);
            else
                putenv(const_cast<char*>(e.c_str()));
        }
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(BLOCKRISE_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(BLOCKRISE_BINARY, argv.data());
        _exit(127);
    }
    return c;
}

// Waits at most `seconds` for the child, then kills it.
inline Ended wait(const Child& c, int seconds = 60) {
    Ended e;
    rusage usage{};
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pid_t done = 0;
    while ((done = wait4(c.pid, &status, WNOHANG, &usage)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (done == 0) {
        kill(c.pid, SIGKILL);
        wait4(c.pid, &status, 0, &usage);
    } else {
        e.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    e.peakKb = usage.ru_maxrss;
    e.out = fileText(c.output);
    return e;
}
