#pragma once
// A display for the window tests: the one in DISPLAY, else a private Xvfb
// that lives as long as this object.
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace window_test {

inline constexpr const char* kNoDisplay = "no display: DISPLAY is unset and Xvfb could not start";

class Display {
public:
    Display() {
        if (!given().empty()) {
            name_ = given();
            return;
        }
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes its display number once it accepts clients; nothing when it cannot start.
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~Display() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Empty when no display could be made.
    const std::optional<std::string>& name() const { return name_; }

    // Points the programs the test starts at this display, with SDL's silent sound driver; false when
    // there is no display.
    bool use() const {
        if (!name_) return false;
        ::setenv("DISPLAY", name_->c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The GL driver and D-Bus keep allocations to the end and are unloaded before the leak check,
        // so no suppression can name them; the program's own code is leak-checked by the other tests.
        ::setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        return true;
    }

private:
    // DISPLAY as the program started, before any test changed it.
    static const std::string& given() {
        static const std::string display = [] {
            const char* d = std::getenv("DISPLAY");
            return std::string(d ? d : "");
        }();
        return display;
    }

    pid_t pid_ = -1;
    std::optional<std::string> name_;
};

} // namespace window_test
