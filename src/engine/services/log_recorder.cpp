/*
 * Stamps each log line with the frame and game time, echoes it if a stream was given, and keeps
 * the latest ones. A recorder becomes the installed log sink as soon as it is made.
 */
#include "engine/services/log_recorder.h"

#include "host/time.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {

LogRecorder::LogRecorder(const host::Time& time, std::ostream* echo, std::size_t kept)
    : time_(time), echo_(echo), kept_(kept) {
    host::installLogSink(this);
}

// A newer recorder may have taken over already; leave it in place.
LogRecorder::~LogRecorder() {
    if (host::installedLogSink() == this) host::installLogSink(nullptr);
}

void LogRecorder::write(host::LogLevel level, std::string_view text) {
    LogEntry entry{time_.frameCount(), time_.time(), level, std::string(text)};
    ++written_;
    if (echo_) *echo_ << format(entry) << '\n';
    // Comes after counting and echoing, so a recorder that keeps nothing still does both.
    if (kept_ == 0) return;
    // Makes room before adding: with a limit of 3, the fourth entry pushes out the first.
    if (entries_.size() >= kept_) entries_.pop_front();
    entries_.push_back(std::move(entry));
}

void LogRecorder::flush() {
    if (echo_) echo_->flush();
}

// Compares the whole text of a kept entry, not a part of it.
bool LogRecorder::contains(std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.text == text; });
}

std::string LogRecorder::format(const LogEntry& e) {
    // Holds only the frame and time; the text is appended afterwards, so its length is not limited
    // by this buffer.
    char head[64];
    std::snprintf(head, sizeof head, "[%d %.3f] ", e.frame, e.time);
    std::string line = head;
    if (e.level == host::LogLevel::Error) line += "error: ";
    if (e.level == host::LogLevel::Warning) line += "warning: ";
    return line + e.text;
}

} // namespace engine
