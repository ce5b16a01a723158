#pragma once
// Runs the built triform program and collects what it printed, and writes
// small content folders for it to run.
#include "support/scratch_folder.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace app_test {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

using testing_support::readFile;
using testing_support::writeFile;

// A scratch folder per test, removed afterwards.
class Scratch : public testing_support::ScratchFolder {
public:
    const std::filesystem::path& dir() const { return path(); }
};

// In a child process: becomes triform with `args`.
[[noreturn]] inline void execTriform(const std::vector<std::string>& args) {
    std::vector<std::string> words{TRIFORM_EXE};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(TRIFORM_EXE, argv.data());
    ::_exit(127);
}

inline Outcome runTriform(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    const auto outFile = scratch / "stdout.txt";
    const auto errFile = scratch / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen(outFile.c_str(), "w", stdout) || !std::freopen(errFile.c_str(), "w", stderr))
            ::_exit(126);
        execTriform(args);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    Outcome o;
    o.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    o.out = readFile(outFile);
    o.err = readFile(errFile);
    return o;
}

// A triform started with its output on pipes, read as it runs. `setUp`
// runs in the child just before the program starts (limits, signals).
class Running {
public:
    Running(const std::vector<std::string>& args, const std::function<void()>& setUp = {}) {
        int out[2], err[2];
        if (::pipe(out) != 0 || ::pipe(err) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            for (int fd : {out[0], out[1], err[0], err[1]})
                ::close(fd);
            if (setUp) setUp();
            execTriform(args);
        }
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Running() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int fd : {out_, err_})
            if (fd >= 0) ::close(fd);
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    // The first line printed, if one comes within `wait` while the program runs.
    std::optional<std::string> firstLine(std::chrono::milliseconds wait) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        std::string text;
        while (text.find('\n') == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
            char buffer[256];
            const ssize_t got = ::read(out_, buffer, sizeof buffer);
            if (got <= 0) return std::nullopt;
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text.substr(0, text.find('\n'));
    }

    // Waits for the end and collects the rest of what was printed.
    Outcome finish() {
        Outcome o;
        o.out = drain(out_);
        o.err = drain(err_);
        int wstatus = 0;
        ::waitpid(pid_, &wstatus, 0);
        waited_ = true;
        o.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        return o;
    }

private:
    static std::string drain(int fd) {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        return text;
    }

    pid_t pid_ = -1;
    int out_ = -1, err_ = -1;
    bool waited_ = false;
};

} // namespace app_test
