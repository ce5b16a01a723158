#pragma once
// Collects the game's log with the frame and game time of each entry, and
// optionally prints each one as "[FRAME T] text". What is printed stays
// printed; only the latest entries are kept for reading back (the overlay,
// tests), so a long run's log costs no more memory than a short one's.
#include "host/log.h"

#include <cstddef>
#include <deque>
#include <ostream>
#include <string>

namespace host {
class Time;
}

namespace engine {

struct LogEntry {
    int frame;
    double time;
    host::LogLevel level;
    std::string text;
};

class LogRecorder final : public host::LogSink {
public:
    static constexpr std::size_t kKept = 1000;
    using Entries = std::deque<LogEntry>;

    explicit LogRecorder(const host::Time& time, std::ostream* echo = nullptr, std::size_t kept = kKept);
    ~LogRecorder() override;
    void write(host::LogLevel level, std::string_view text) override;

    // The latest entries, oldest first: at most the `kept` given at making.
    const Entries& entries() const { return entries_; }
    // Every entry written so far, kept or not.
    std::size_t written() const { return written_; }
    void clear() { entries_.clear(); }
    bool contains(std::string_view text) const;
    // Hands the printed lines on (each frame's, at its end), so that a pipe
    // or a terminal shows them as the run goes.
    void flush();
    static std::string format(const LogEntry& e);

private:
    const host::Time& time_;
    std::ostream* echo_;
    std::size_t kept_;
    std::size_t written_ = 0;
    Entries entries_;
};

} // namespace engine
