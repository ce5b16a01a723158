#pragma once
// Collects the game's log with the frame and game time of each entry, and
// optionally prints each one as "[FRAME T] text".
#include "host/log.h"

#include <ostream>
#include <string>
#include <vector>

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
    explicit LogRecorder(const host::Time& time, std::ostream* echo = nullptr);
    ~LogRecorder() override;
    void write(host::LogLevel level, std::string_view text) override;

    const std::vector<LogEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }
    bool contains(std::string_view text) const;
    static std::string format(const LogEntry& e);

private:
    const host::Time& time_;
    std::ostream* echo_;
    std::vector<LogEntry> entries_;
};

} // namespace engine
