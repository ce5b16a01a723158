#pragma once
// The game's log: normal, warning and error entries.
#include <string>
#include <string_view>

namespace host {

enum class LogLevel { Normal, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view text) = 0;
};

// Entries go to the installed sink; with none installed they go to stderr.
void installLogSink(LogSink* sink);
LogSink* installedLogSink();
void logWrite(LogLevel level, std::string_view text);
inline void logInfo(std::string_view text) { logWrite(LogLevel::Normal, text); }
inline void logWarning(std::string_view text) { logWrite(LogLevel::Warning, text); }
inline void logError(std::string_view text) { logWrite(LogLevel::Error, text); }

} // namespace host
