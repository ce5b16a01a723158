#pragma once
// Saved settings: integer, float and string values by key. A key never
// written reads as 0 or the empty string. Every write is kept at once.
#include <string>
#include <string_view>

namespace host {

class Settings {
public:
    virtual ~Settings() = default;
    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
};

// The running host's store. Always usable: before a host installs its own,
// a process-wide in-memory store answers.
Settings& settings();
void installSettings(Settings* store);

} // namespace host
