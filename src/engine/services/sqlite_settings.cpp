#include "engine/services/sqlite_settings.h"

#include "host/bit_cast.h"
#include "host/file_read.h"
#include "host/log.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kMemoryPath = ":memory:";
// How long opening waits for another connection's lock before it fails.
// Commits during play do not wait: a frame must not freeze.
constexpr int kOpenBusyTimeoutMs = 1000;

// One table; `value` has no declared type on purpose, so that SQLite keeps
// every value in the storage class it was bound with (a REAL column would
// store whole floats as integers and lose -0.0; NUMERIC would turn the text
// "12" into a number). `type` says which getter reads the value back.
constexpr const char* kCreateSchema = "CREATE TABLE IF NOT EXISTS settings ("
                                      " key TEXT NOT NULL PRIMARY KEY,"
                                      " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
                                      " value"
                                      ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, type, value FROM settings";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM settings WHERE key = ?1";

std::string quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

[[noreturn]] void refuse(const fs::path& path, std::string_view why) {
    throw SettingsError(quoted(path) + " is not a triform settings database: " + std::string(why) +
                        "; it was left as it is");
}

[[noreturn]] void cannotOpen(const fs::path& path, std::string_view why) {
    throw SettingsError("cannot open the settings database " + quoted(path) + ": " + std::string(why));
}

[[noreturn]] void cannotWrite(const fs::path& path, std::string_view why) {
    throw SettingsError("cannot write to the settings database " + quoted(path) + ": " + std::string(why));
}

std::string hex32(std::int64_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(static_cast<std::uint32_t>(value)));
    return text;
}

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbPtr = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStmt {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

DbPtr openDb(const fs::path& path, std::string_view name, int flags) {
    sqlite3* raw = nullptr;
    std::string file(name);
    int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    DbPtr db(raw);
    if (rc != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(rc);
        cannotOpen(path, why);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    return db;
}

// Runs a query of one integer column and one row; sets rc to the first
// failing SQLite code (the primary code), or SQLITE_OK.
std::int64_t queryInt(sqlite3* db, const char* sql, int& rc) {
    rc = SQLITE_OK;
    sqlite3_stmt* raw = nullptr;
    int prc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    StmtPtr stmt(raw);
    if (prc != SQLITE_OK) {
        rc = prc & 0xff;
        return 0;
    }
    int src = sqlite3_step(stmt.get());
    if (src != SQLITE_ROW) {
        rc = src == SQLITE_DONE ? SQLITE_ERROR : (src & 0xff);
        return 0;
    }
    return sqlite3_column_int64(stmt.get(), 0);
}

// The mark a database carries, read through SQLite.
struct Mark {
    std::int64_t applicationId = 0;
    std::int64_t userVersion = 0;
    std::int64_t schemaEntries = 0;
};

// Throws the right SettingsError for a SQLite failure while inspecting.
[[noreturn]] void inspectFailed(const fs::path& path, sqlite3* db, int rc) {
    if (rc == SQLITE_NOTADB) refuse(path, "it is not a SQLite database");
    if (rc == SQLITE_CORRUPT)
        refuse(path, std::string("it is a damaged SQLite database (") + sqlite3_errmsg(db) + ")");
    cannotOpen(path, std::string("it cannot be read: ") + sqlite3_errmsg(db));
}

Mark readMark(const fs::path& path, sqlite3* db) {
    Mark mark;
    int rc = SQLITE_OK;
    mark.applicationId = queryInt(db, "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) inspectFailed(path, db, rc);
    mark.userVersion = queryInt(db, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK) inspectFailed(path, db, rc);
    mark.schemaEntries = queryInt(db, "SELECT count(*) FROM sqlite_master", rc);
    if (rc != SQLITE_OK) inspectFailed(path, db, rc);
    return mark;
}

// Refuses a database marked for another program or by a newer triform.
void checkApplicationMark(const fs::path& path, std::int64_t applicationId, std::int64_t userVersion) {
    if (applicationId != 0 && applicationId != SqliteSettings::kApplicationId)
        refuse(path,
               "it is a SQLite database of another program (application_id " + hex32(applicationId) + ")");
    if (applicationId == SqliteSettings::kApplicationId && userVersion > SqliteSettings::kSchemaVersion)
        cannotOpen(path, "it was written by a newer triform (settings layout " + std::to_string(userVersion) +
                             ", this build reads up to " + std::to_string(SqliteSettings::kSchemaVersion) +
                             "); it was left as it is");
}

// Whether the inspected database needs the schema written. Throws for a
// database that is not ours.
bool judge(const fs::path& path, const Mark& mark) {
    checkApplicationMark(path, mark.applicationId, mark.userVersion);
    if (mark.applicationId == 0 && mark.schemaEntries > 0)
        refuse(path, "it is a SQLite database of another program (it holds tables but no triform mark)");
    return mark.applicationId == 0 || mark.userVersion < SqliteSettings::kSchemaVersion;
}

std::uint32_t bigEndian32(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
}

// Looks at an existing file without SQLite, so that nothing can write to it:
// the 100-byte SQLite header carries the magic string, user_version (at 60)
// and application_id (at 68). An empty file passes (it is initialised).
void inspectFileHeader(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) cannotOpen(path, std::error_code(errno, std::generic_category()).message());
    std::array<unsigned char, 100> header{};
    std::size_t got = std::fread(header.data(), 1, header.size(), file);
    bool readError = std::ferror(file) != 0;
    int readErrno = errno;
    std::fclose(file);
    if (readError) cannotOpen(path, std::error_code(readErrno, std::generic_category()).message());
    if (got == 0) return;
    static constexpr char kMagic[] = "SQLite format 3"; // with its terminating NUL: 16 bytes
    if (got < header.size() || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0)
        refuse(path, "it is not a SQLite database");
    auto userVersion = static_cast<std::int32_t>(bigEndian32(header.data() + 60));
    auto applicationId = static_cast<std::int32_t>(bigEndian32(header.data() + 68));
    checkApplicationMark(path, applicationId, userVersion);
    if (applicationId == 0) {
        // Unmarked: ours only while it holds nothing. Ask SQLite, read-only.
        DbPtr db = openDb(path, path.string(), SQLITE_OPEN_READONLY);
        judge(path, readMark(path, db.get()));
    }
}

bool isNanBits(std::int64_t bits) {
    if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) return false;
    return std::isnan(host::bitCast<float>(static_cast<std::uint32_t>(bits)));
}

// Binds text by length; an empty view may have a null data() (SQLite would
// take that as NULL), so it binds "" instead.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text64(stmt, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC,
                               SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    int bytes = sqlite3_column_bytes(stmt, column);
    return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

} // namespace

std::unique_ptr<SqliteSettings> SqliteSettings::open(const fs::path& path) {
    const bool inMemory = path.native() == kMemoryPath;
    fs::path where = path;
    int flags = SQLITE_OPEN_READWRITE;
    if (!inMemory) {
        if (path.empty()) throw SettingsError("cannot open the settings database: no path given");
        std::error_code ec;
        where = fs::absolute(path, ec); // absolute: a name starting "file:" is never taken as a URI
        if (ec) cannotOpen(path, ec.message());
        if (const std::error_code fault = host::fileFault(where)) cannotOpen(where, fault.message());
        fs::file_status status = fs::status(where, ec);
        if (ec && status.type() != fs::file_type::not_found) cannotOpen(where, ec.message());
        switch (status.type()) {
        case fs::file_type::not_found:
            fs::create_directories(where.parent_path(), ec);
            if (ec)
                cannotOpen(where,
                           "cannot create the folder " + quoted(where.parent_path()) + ": " + ec.message());
            flags |= SQLITE_OPEN_CREATE;
            break;
        case fs::file_type::regular:
            inspectFileHeader(where);
            break;
        case fs::file_type::directory:
            cannotOpen(where, "it is a folder, not a file");
        default:
            cannotOpen(where, "it is not a regular file");
        }
    } else {
        flags |= SQLITE_OPEN_CREATE;
    }

    DbPtr db = openDb(where, inMemory ? kMemoryPath : std::string_view(where.native()), flags);

    // Check again inside a write transaction, so that nothing is written
    // unless the file is (still) ours or empty.
    char* error = nullptr;
    auto exec = [&](const std::string& sql, bool writing) {
        int rc = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &error);
        if (rc == SQLITE_OK) return;
        std::string why = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        error = nullptr;
        if ((rc & 0xff) == SQLITE_NOTADB) refuse(where, "it is not a SQLite database");
        if (writing) cannotWrite(where, why);
        cannotOpen(where, why);
    };
    exec("BEGIN IMMEDIATE", false);
    try {
        // Fixed text made of our own constants: nothing from outside.
        const std::string mark = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        if (judge(where, readMark(where, db.get()))) {
            exec(kCreateSchema, true);
            exec("PRAGMA application_id = " + std::to_string(kApplicationId), true);
            exec(mark, true);
            exec("COMMIT", true);
        } else {
            // A file that cannot be written (read-only, immutable, disk full)
            // is found here, before play, not at the first save: the mark is
            // written again, which journals a page, and rolled back, which
            // leaves the file as it was.
            exec(mark, true);
            exec("ROLLBACK", false);
        }
    } catch (...) {
        sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }

    sqlite3_busy_timeout(db.get(), 0);
    std::unique_ptr<SqliteSettings> store(new SqliteSettings(where, db.release()));
    store->prepareStatements();
    store->load();
    return store;
}

SqliteSettings::SqliteSettings(fs::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqliteSettings::~SqliteSettings() {
    try {
        close();
    } catch (const SettingsError& e) {
        host::logError(e.what());
    }
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close_v2(db_);
}

void SqliteSettings::fail(std::string_view doing) const {
    throw SettingsError("settings database " + quoted(path_) + ": cannot " + std::string(doing) + ": " +
                        sqlite3_errmsg(db_));
}

void SqliteSettings::prepareStatements() {
    if (sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v3(db_, kDelete, -1, SQLITE_PREPARE_PERSISTENT, &delete_, nullptr) != SQLITE_OK)
        fail("prepare its statements");
}

void SqliteSettings::load() {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_, kSelectAll, -1, &raw, nullptr) != SQLITE_OK) fail("read the settings");
    StmtPtr stmt(raw);
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        std::string key = columnText(stmt.get(), 0);
        std::string type = columnText(stmt.get(), 1);
        int storage = sqlite3_column_type(stmt.get(), 2);
        bool kept = false;
        if (type == "int" && storage == SQLITE_INTEGER) {
            std::int64_t v = sqlite3_column_int64(stmt.get(), 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                cache_.setInt(key, static_cast<int>(v));
                kept = true;
            }
        } else if (type == "float" && storage == SQLITE_FLOAT) {
            cache_.setFloat(key, static_cast<float>(sqlite3_column_double(stmt.get(), 2)));
            kept = true;
        } else if (type == "float" && storage == SQLITE_INTEGER) {
            // A NaN, kept as its bit pattern (SQLite stores a NaN REAL as NULL).
            std::int64_t bits = sqlite3_column_int64(stmt.get(), 2);
            if (isNanBits(bits)) {
                cache_.setFloat(key, host::bitCast<float>(static_cast<std::uint32_t>(bits)));
                kept = true;
            }
        } else if (type == "string" && storage == SQLITE_TEXT) {
            cache_.setString(key, columnText(stmt.get(), 2));
            kept = true;
        }
        if (!kept)
            host::logWarning("settings database " + quoted(path_) + ": ignoring the damaged setting \"" +
                             key + "\" (type \"" + type + "\")");
    }
    if (rc != SQLITE_DONE) fail("read the settings");
}

std::optional<std::string> SqliteSettings::save(std::string_view key,
                                                const host::MemorySettings::Value& value) {
    // Bindings point into the caller's memory: reset and clear them before
    // returning, on every path.
    int rc = bindText(upsert_, 1, key);
    if (const int* i = std::get_if<int>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
        // A float converts to double exactly; a NaN (which SQLite would store
        // as NULL) is kept as its bit pattern.
        if (rc == SQLITE_OK)
            rc = std::isnan(*f) ? sqlite3_bind_int64(upsert_, 3, host::bitCast<std::uint32_t>(*f))
                                : sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = bindText(upsert_, 3, std::get<std::string>(value));
    }
    return step(upsert_, rc);
}

std::optional<std::string> SqliteSettings::remove(std::string_view key) {
    return step(delete_, bindText(delete_, 1, key));
}

std::optional<std::string> SqliteSettings::step(sqlite3_stmt* stmt, int bound) {
    const int rc = bound == SQLITE_OK ? sqlite3_step(stmt) : bound;
    std::optional<std::string> why;
    if (rc != SQLITE_DONE) why = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return why;
}

std::optional<std::string> SqliteSettings::writeQueue() {
    auto exec = [&](const char* sql) -> std::optional<std::string> {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return std::nullopt;
        return std::string(sqlite3_errmsg(db_));
    };
    std::optional<std::string> why = exec("BEGIN IMMEDIATE");
    if (why) return why;
    for (const auto& [key, value] : pending_) {
        why = value ? save(key, *value) : remove(key);
        if (why) break;
    }
    if (!why) why = exec("COMMIT");
    // A refused COMMIT may leave the transaction open (a reader's lock) or
    // SQLite may have rolled it back already (an I/O error).
    if (why && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!why) pending_.clear();
    return why;
}

bool SqliteSettings::commit() {
    if (pending_.empty()) return true;
    const std::size_t queued = pending_.size();
    if (const std::optional<std::string> why = writeQueue()) {
        if (refusals_++ == 0)
            host::logError("settings database " + quoted(path_) + ": cannot save " + std::to_string(queued) +
                           (queued == 1 ? " setting: " : " settings: ") + *why +
                           "; trying again every frame");
        return false;
    }
    savedAgain();
    return true;
}

void SqliteSettings::savedAgain() {
    if (refusals_ > 0)
        host::logInfo("settings database " + quoted(path_) + ": saved after " + std::to_string(refusals_) +
                      (refusals_ == 1 ? " refused try" : " refused tries"));
    refusals_ = 0;
}

namespace {
using Clock = std::chrono::steady_clock;
// SQLite's busy handler while closing: another connection's lock is waited
// for until the deadline.
int waitUntil(void* deadline, int) {
    if (Clock::now() >= *static_cast<const Clock::time_point*>(deadline)) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 1;
}
} // namespace

void SqliteSettings::close(std::chrono::milliseconds wait) {
    if (pending_.empty()) return;
    Clock::time_point deadline = Clock::now() + wait;
    sqlite3_busy_handler(db_, waitUntil, &deadline);
    std::optional<std::string> why;
    // Other refusals (a full disk, say) are tried again until the deadline.
    while ((why = writeQueue()) && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    sqlite3_busy_handler(db_, nullptr, nullptr);
    if (!why) {
        savedAgain();
        return;
    }
    const std::size_t lost = pending_.size();
    pending_.clear();
    throw SettingsNotSaved("settings database " + quoted(path_) + ": " + std::to_string(lost) +
                           (lost == 1 ? " setting was" : " settings were") + " not saved: " + *why +
                           " (tried for " + std::to_string(wait.count()) + " ms)");
}

int SqliteSettings::getInt(std::string_view key, int fallback) const { return cache_.getInt(key, fallback); }

float SqliteSettings::getFloat(std::string_view key, float fallback) const {
    return cache_.getFloat(key, fallback);
}

std::string SqliteSettings::getString(std::string_view key, std::string_view fallback) const {
    return cache_.getString(key, fallback);
}

bool SqliteSettings::hasKey(std::string_view key) const { return cache_.hasKey(key); }

void SqliteSettings::setInt(std::string_view key, int value) {
    cache_.setInt(key, value);
    pending_.insert_or_assign(std::string(key), value);
}

void SqliteSettings::setFloat(std::string_view key, float value) {
    cache_.setFloat(key, value);
    pending_.insert_or_assign(std::string(key), value);
}

void SqliteSettings::setString(std::string_view key, std::string_view value) {
    cache_.setString(key, value);
    pending_.insert_or_assign(std::string(key), std::string(value));
}

void SqliteSettings::deleteKey(std::string_view key) {
    cache_.deleteKey(key);
    pending_.insert_or_assign(std::string(key), std::nullopt);
}

fs::path defaultSettingsPath() {
#ifdef __EMSCRIPTEN__
    // The browser's page keeps this folder in its IndexedDB (web/page.js).
    return "/save/settings.db";
#endif
    const fs::path tail = fs::path("triform") / "settings.db";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / tail;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / tail;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return fs::path(found->pw_dir) / ".local" / "share" / tail;
    throw SettingsError(
        "cannot find a folder for the settings database: neither XDG_DATA_HOME nor HOME is set");
}

} // namespace engine
