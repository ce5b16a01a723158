#pragma once
// The saved-settings store on SQLite: every value is kept in one table of a
// database file of our own and read from an in-memory copy loaded at open.
//
// Writes change the copy at once and wait in a queue; commit(), called at the
// end of every frame, writes the whole queue in one transaction, so a kill
// keeps all of a frame's writes or none (a purchase's coins and robot, a
// completion's coins and lock). Another connection sees a frame's writes once
// it has ended. A commit never waits for a lock: one the file refuses (locked
// by another program, disk full, gone read-only) keeps the queue for the next
// frame's commit. close() gives the queue a bounded last wait.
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

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A settings database that cannot be opened, is not ours, or cannot be
// written. The message names the path and what is wrong.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes that were still not saved when the store closed. The message names
// the path and how many keys were lost.
class SettingsNotSaved : public SettingsError {
public:
    using SettingsError::SettingsError;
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
    // Throws SettingsError when the path cannot be opened or written, or
    // holds a file that is not a triform settings database; such a file is
    // not changed.
    static std::unique_ptr<SqliteSettings> open(const std::filesystem::path& path);

    // How long close() (and the destructor) keep trying a refused commit.
    static constexpr std::chrono::milliseconds kCloseWait{2000};

    // Commits what is still queued, as close() does; a failure then goes to
    // the log.
    ~SqliteSettings() override;
    SqliteSettings(const SqliteSettings&) = delete;
    SqliteSettings& operator=(const SqliteSettings&) = delete;

    // Reads come from memory; a key never written, or written with another
    // type, gives the fallback.
    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    bool hasKey(std::string_view key) const override;

    // Each write is kept in memory at once and queued for the next commit.
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    void deleteKey(std::string_view key) override;

    // Writes the queue in one transaction, without waiting for a lock. A
    // refused commit keeps the queue for the next one; the first refusal
    // after a good commit is one error in the log, the next good commit one
    // line saying so. True when nothing is left queued.
    bool commit();
    // Commits the queue, trying again for up to `wait` while it is refused.
    // Throws SettingsNotSaved when it still is; the queue is dropped then.
    void close(std::chrono::milliseconds wait = kCloseWait);
    // Keys written or deleted since the last good commit.
    std::size_t unsaved() const { return pending_.size(); }

    const std::filesystem::path& path() const { return path_; }

private:
    SqliteSettings(std::filesystem::path path, sqlite3* db);
    void prepareStatements();
    void load();
    // Each returns SQLite's message for a failure, or nothing.
    std::optional<std::string> save(std::string_view key, const host::MemorySettings::Value& value);
    std::optional<std::string> remove(std::string_view key);
    // Runs a statement whose binding gave `bound`, then resets and clears it.
    std::optional<std::string> step(sqlite3_stmt* stmt, int bound);
    std::optional<std::string> writeQueue();
    void savedAgain();                                    // after a good commit
    [[noreturn]] void fail(std::string_view doing) const; // with SQLite's last message

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    host::MemorySettings cache_;
    // Last write of each key since the last good commit; nothing: deleted.
    std::map<std::string, std::optional<host::MemorySettings::Value>, std::less<>> pending_;
    int refusals_ = 0; // commits refused in a row
};

// Where the game keeps its settings: $XDG_DATA_HOME/triform/settings.db when
// XDG_DATA_HOME is set to an absolute path, else
// $HOME/.local/share/triform/settings.db (HOME falling back to the user's
// home folder from the password database). Throws SettingsError when no home
// folder can be found.
std::filesystem::path defaultSettingsPath();

} // namespace engine
