#pragma once
// A settings store that lives in memory only: the default before a host
// installs its database, and the cache behind the database.
#include "host/settings.h"

#include <map>
#include <variant>

namespace host {

class MemorySettings : public Settings {
public:
    using Value = std::variant<int, float, std::string>;

    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;

    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    void clear() { values_.clear(); }

private:
    std::map<std::string, Value, std::less<>> values_;
};

} // namespace host
