#pragma once
// `triform play` driven by real X input events (XTest, through xdotool) while
// it runs, for the window tests of what a person's mouse does.
#include "app/triform_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace window_test {

inline bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// Started at once; its output is read when it has ended.
class LivePlay {
public:
    LivePlay(const std::vector<std::string>& args, const std::filesystem::path& scratch) : scratch_(scratch) {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (!std::freopen(file("stdout.txt").c_str(), "w", stdout) ||
                !std::freopen(file("stderr.txt").c_str(), "w", stderr))
                ::_exit(126);
            app_test::execTriform(args);
        }
    }
    ~LivePlay() {
        if (pid_ > 0) finish();
    }
    LivePlay(const LivePlay&) = delete;
    LivePlay& operator=(const LivePlay&) = delete;

    std::filesystem::path file(const std::string& name) const { return scratch_ / name; }

    // The program's window, once it is shown; empty when it did not show.
    const std::string& window() {
        if (window_.empty()) {
            const std::string command = "timeout 10 xdotool search --sync --onlyvisible --pid " +
                                        std::to_string(pid_) + " --name Triform 2>/dev/null";
            if (FILE* p = ::popen(command.c_str(), "r")) {
                char line[64] = {};
                if (std::fgets(line, sizeof line, p)) window_ = std::string(line, std::strcspn(line, "\n"));
                ::pclose(p);
            }
        }
        return window_;
    }

    // xdotool's commands, the pointer's places in the window's own pixels.
    bool xdo(const std::string& commands) {
        return std::system(("xdotool " + commands + " >/dev/null 2>&1").c_str()) == 0;
    }
    bool moveTo(float x, float y) {
        return xdo("mousemove --window " + window() + ' ' + std::to_string(static_cast<int>(x)) + ' ' +
                   std::to_string(static_cast<int>(y)));
    }
    // Moves in `steps` from (x0, y0) to (x1, y1), each a motion event of its own.
    bool glide(float x0, float y0, float x1, float y1, int steps = 8) {
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            if (!moveTo(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        return true;
    }
    bool click(float x, float y) { return moveTo(x, y) && xdo("click 1"); }

    // Waits until the run has written `name` (a screenshot due at a known time).
    bool waitFor(const std::string& name) {
        for (int i = 0; i < 400; ++i) {
            if (std::filesystem::exists(file(name))) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }

    app_test::Outcome finish() {
        int wstatus = 0;
        ::waitpid(pid_, &wstatus, 0);
        pid_ = -1;
        app_test::Outcome o;
        o.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
        o.out = app_test::readFile(file("stdout.txt"));
        o.err = app_test::readFile(file("stderr.txt"));
        return o;
    }

private:
    std::filesystem::path scratch_;
    pid_t pid_ = -1;
    std::string window_;
};

} // namespace window_test
