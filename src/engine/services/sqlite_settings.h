#pragma once
// The saved-settings store on SQLite: every value is kept in one table of a
// database file of our own, written through at once (one autocommitted
// statement per write) and read from an in-memory copy loaded at open.
//
// The file is marked as ours with PRAGMA application_id (kApplicationId) and
// versioned with PRAGMA user_version (kSchemaVersion). open() refuses, with
// one SettingsError naming the path, a file that is not a SQLite database, a
// SQLite database of another program, or one written by a newer triform; such
// a file is left byte-for-byte as it was.
//
// Not thread-safe: like host::MemorySettings, use one store from one thread
// (or guard it from outside).
#include "host/memory_settings.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A settings database that cannot be opened, is not ours, or cannot be
// written. The message names the path and what is wrong.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SqliteSettings final : public host::Settings {
public:
    // 'TRIF': PRAGMA application_id of every triform settings database.
    static constexpr std::int32_t kApplicationId = 0x54524946;
    // PRAGMA user_version of the layout this code writes.
    static constexpr std::int32_t kSchemaVersion = 1;

    // Opens the database at `path`, creating it (and any missing parent
    // folders) when it does not exist, and loads every value into memory.
    // ":memory:" opens a private database that lives as long as the store.
    // Throws SettingsError when the path cannot be opened or holds a file
    // that is not a triform settings database; such a file is not changed.
    static std::unique_ptr<SqliteSettings> open(const std::filesystem::path& path);

    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    // Reads come from memory; a key never written, or written with another
    // type, gives the fallback.
    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    bool hasKey(std::string_view key) const override;

    // Each write is committed to the file before it returns, then kept in
    // memory. A write the database refuses (disk full, file gone read-only…)
    // is logged as an error and still kept in memory, so the game goes on;
    // the next write tries the file again.
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;

    const std::filesystem::path& path() const { return path_; }

private:
    SqliteSettings(std::filesystem::path path, sqlite3* db);
    void prepareStatements();
    void load();
    using Bound = std::variant<int, float, std::string_view>;
    void save(std::string_view key, Bound value);
    [[noreturn]] void fail(std::string_view doing) const; // with SQLite's last message
    [[noreturn]] void fail(std::string_view doing, std::string_view why) const;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    host::MemorySettings cache_;
};

// Where the game keeps its settings: $XDG_DATA_HOME/triform/settings.db when
// XDG_DATA_HOME is set to an absolute path, else
// $HOME/.local/share/triform/settings.db (HOME falling back to the user's
// home folder from the password database). Throws SettingsError when no home
// folder can be found.
std::filesystem::path defaultSettingsPath();

} // namespace engine
