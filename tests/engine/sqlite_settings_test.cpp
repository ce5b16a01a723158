/*
 * Checks the settings store that keeps typed keys in a SQLite file. Most tests write through one
 * store, let it go out of scope so that it saves and closes, then open a second store on the same
 * path and read back. Reads see a write at once, while the file changes at a commit, at close or
 * when the store is destroyed; a second, raw connection shows the difference and prepares foreign,
 * damaged or locked files. Files that must be refused are compared byte for byte before and after
 * the open. Limits that would harm the test process itself are set in a forked child.
 */
#include "engine/services/sqlite_settings.h"
#include "host/bit_cast.h"
#include "support/denied_access.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::SettingsError;
using engine::SqliteSettings;
using testing_support::readFile;
using testing_support::writeFile;

// A substring check for messages (the test program links GoogleTest alone, no gmock).
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
// The predicate form prints both strings when the check fails, where EXPECT_TRUE would show only
// "false".
#define EXPECT_CONTAINS(text, part) EXPECT_PRED2(contains, text, part)

// A set, so two listings compare equal whatever order the directory gives its entries in.
std::set<std::string> listFolder(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// A raw connection, to look at or prepare a file behind the store's back.
class RawDb {
public:
    // Creates the file when it is missing. A failed open is recorded but does not stop the test.
    explicit RawDb(const fs::path& path) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs one or more statements separated by semicolons. SQLite allocates the error text, so it
    // is released with sqlite3_free, which accepts null when there was no error.
    void exec(const std::string& sql) {
        char* error = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }

    // Gives the first column of the first row, or nothing when the SQL fails, no row comes back or
    // the value is NULL. An expected 0 therefore does not match a failed query.
    std::optional<std::int64_t> queryInt(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::optional<std::int64_t> result;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
            result = sqlite3_column_int64(stmt, 0);
        // Finalizing ends the read, so the connection keeps no shared lock that would block the
        // store's next commit.
        sqlite3_finalize(stmt);
        return result;
    }

private:
    // Closed by the destructor, which is why copying is deleted: two copies would close the same
    // handle.
    sqlite3* db_ = nullptr;
};

class SqliteSettingsTest : public ::testing::Test {
protected:
    // Expects open(path) to throw a SettingsError and returns its message.
    static std::string openError(const fs::path& path) {
        // Another exception type is not caught here and fails the test by itself. Without an
        // exception the empty result also fails the caller's check of the message.
        try {
            SqliteSettings::open(path);
        } catch (const SettingsError& e) {
            return e.what();
        }
        ADD_FAILURE() << "open(" << path << ") did not throw SettingsError";
        return {};
    }

    // Expects `path` to be refused and left byte-for-byte, with no file added
    // beside it.
    void expectRefusedUnchanged(const fs::path& path) {
        // Both snapshots are taken before the open. The folder listing would reveal a journal left
        // beside the file even if the file's own bytes stayed the same.
        const std::string before = readFile(path);
        const auto filesBefore = listFolder(path.parent_path());
        const std::string message = openError(path);
        EXPECT_CONTAINS(message, path.string());
        EXPECT_CONTAINS(message, "is not a triform settings database");
        EXPECT_EQ(readFile(path), before) << "the refused file was changed";
        EXPECT_EQ(listFolder(path.parent_path()), filesBefore);
    }

    // Declared first because the two paths below are derived from it. Stores local to a test are
    // destroyed before these members.
    testing_support::ScratchFolder folder_;
    const fs::path dir_ = folder_.path();
    const fs::path db_ = dir_ / "settings.db";
};

std::uint32_t bits(float f) { return host::bitCast<std::uint32_t>(f); }

TEST_F(SqliteSettingsTest, WriteThenReopenReadsTheSame) {
    // Both NaNs must return with the same bits. SQLite turns a NaN bound as a REAL into NULL, so a
    // plain REAL column would lose them.
    const float nanWithPayload = host::bitCast<float>(std::uint32_t{0x7fc12345});
    const float negativeNan = host::bitCast<float>(std::uint32_t{0xffa00001});
    // The length is given because construction from a plain C string would stop at the NUL and
    // yield "a".
    const std::string withNul("a\0b", 3);
    const std::string longText(100000, 'x');
    // Covers signed zeros, infinities, the smallest subnormal and both ends of the range. 3.0f has
    // no fraction and must still come back as a float; 16777217 does not fit a float, so the
    // literal is already 16777216 when it is stored.
    const std::vector<float> floats = {1.5f,
                                       0.1f,
                                       -0.0f,
                                       0.0f,
                                       3.0f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::epsilon(),
                                       16777217.0f,
                                       nanWithPayload,
                                       negativeNan};
    {
        // There is no commit in this block: destroying the store at its end has to save the
        // writes.
        auto store = SqliteSettings::open(db_);
        store->setInt("volume", 7);
        store->setInt("min", INT_MIN);
        store->setInt("max", INT_MAX);
        store->setInt("zero", 0);
        for (std::size_t i = 0; i < floats.size(); ++i)
            store->setFloat("f" + std::to_string(i), floats[i]);
        store->setString("name", "Ärger — 火");
        store->setString("empty", "");
        store->setString("nul", withNul);
        store->setString("long", longText);
        store->setString("number text", "12");
        store->setString(withNul, "key with a NUL");
        store->setString("", "empty key");
        store->setInt("volume", 9); // overwrite
    }
    auto store = SqliteSettings::open(db_);
    EXPECT_EQ(store->getInt("volume"), 9);
    EXPECT_EQ(store->getInt("min"), INT_MIN);
    EXPECT_EQ(store->getInt("max"), INT_MAX);
    EXPECT_TRUE(store->hasKey("zero"));
    // The fallback differs from the stored value, so a stored 0 can be told from a missing key.
    EXPECT_EQ(store->getInt("zero", 5), 0);
    // 42 is not in the list, so a lost key cannot pass for a stored value.
    for (std::size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(bits(store->getFloat("f" + std::to_string(i), 42.0f)), bits(floats[i])) << "float #" << i;
    EXPECT_EQ(store->getString("name"), "Ärger — 火");
    EXPECT_TRUE(store->hasKey("empty"));
    EXPECT_EQ(store->getString("empty", "fallback"), "");
    EXPECT_EQ(store->getString("nul"), withNul);
    EXPECT_EQ(store->getString("long"), longText);
    EXPECT_EQ(store->getString("number text"), "12");
    // Text that looks like a number is not converted; an int read of it gives the fallback.
    EXPECT_EQ(store->getInt("number text", -1), -1);
    EXPECT_EQ(store->getString(withNul), "key with a NUL");
    EXPECT_EQ(store->getString(""), "empty key");
    // Would be found if a key were cut at its first NUL when bound or read back.
    EXPECT_FALSE(store->hasKey("a")); // not confused with "a\0b"
}

TEST_F(SqliteSettingsTest, NeverWrittenKeysGiveTheFallback) {
    {
        auto store = SqliteSettings::open(db_);
        store->setInt("other", 1);
        // Checked on a live store and again after reopening: reading with a fallback must not
        // create the key.
        EXPECT_FALSE(store->hasKey("missing"));
        EXPECT_EQ(store->getInt("missing"), 0);
        EXPECT_EQ(store->getInt("missing", 7), 7);
        EXPECT_EQ(store->getFloat("missing"), 0.0f);
        EXPECT_EQ(store->getFloat("missing", 2.5f), 2.5f);
        EXPECT_EQ(store->getString("missing"), "");
        EXPECT_EQ(store->getString("missing", "dflt"), "dflt");
    }
    auto store = SqliteSettings::open(db_);
    EXPECT_FALSE(store->hasKey("missing"));
    EXPECT_EQ(store->getInt("missing", 7), 7);
    EXPECT_EQ(store->getFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->getString("missing", "dflt"), "dflt");
}

TEST_F(SqliteSettingsTest, WrongTypeReadsGiveTheFallback) {
    // The stored values would convert easily (2.0f to 2, "4" to 4), so a read that ignored the
    // stored type would show up here. It runs on the live store and then on a reopened one, since
    // the type has to be kept in the file too.
    auto check = [](const SqliteSettings& store) {
        EXPECT_EQ(store.getInt("i", 5), 3);
        EXPECT_EQ(store.getFloat("i", 1.25f), 1.25f);
        EXPECT_EQ(store.getString("i", "s"), "s");
        EXPECT_EQ(store.getInt("f", 5), 5);
        EXPECT_EQ(store.getFloat("f", 1.25f), 2.0f);
        EXPECT_EQ(store.getString("f", "s"), "s");
        EXPECT_EQ(store.getInt("s", 5), 5);
        EXPECT_EQ(store.getFloat("s", 1.25f), 1.25f);
        EXPECT_EQ(store.getString("s", "x"), "4");
        // A key rewritten with another type reads only as the new type.
        EXPECT_EQ(store.getInt("changed", -1), -1);
        EXPECT_EQ(store.getString("changed"), "now text");
    };
    {
        auto store = SqliteSettings::open(db_);
        store->setInt("i", 3);
        store->setFloat("f", 2.0f);
        store->setString("s", "4");
        store->setInt("changed", 10);
        store->setString("changed", "now text");
        check(*store);
    }
    // The temporary store lives until the end of the full expression, so the reference stays valid
    // throughout the check.
    check(*SqliteSettings::open(db_));
}

TEST_F(SqliteSettingsTest, DeleteKeyRemovesTheRow) {
    {
        auto store = SqliteSettings::open(db_);
        store->setInt("gone", 1);
        store->setString("kept", "yes");
        EXPECT_TRUE(store->hasKey("gone"));
        store->deleteKey("gone");
        store->deleteKey("never there"); // no effect, no error
        EXPECT_FALSE(store->hasKey("gone"));
        EXPECT_EQ(store->getInt("gone", 8), 8);
        RawDb raw(db_);
        EXPECT_EQ(raw.queryInt("SELECT count(*) FROM settings WHERE key = 'gone'"), 0);
    }
    // The reopened store must see the net result of the write and the delete, with the other key
    // untouched.
    auto store = SqliteSettings::open(db_);
    EXPECT_FALSE(store->hasKey("gone"));
    EXPECT_EQ(store->getString("kept"), "yes");
}

TEST_F(SqliteSettingsTest, WritesReachTheFileTogetherAtTheCommit) {
    auto store = SqliteSettings::open(db_);
    RawDb raw(db_); // another connection, as another program would look
    // Asks the file anew at each call, so the same lambda serves before and after a commit.
    const auto rows = [&] { return raw.queryInt("SELECT count(*) FROM settings"); };
    store->setInt("coins", 600);
    store->setInt("2", 1);
    EXPECT_EQ(store->getInt("coins"), 600) << "reads see a write at once";
    EXPECT_EQ(rows(), 0) << "the file sees it only at the commit";
    // Two keys are waiting; a commit that succeeds brings the count back to 0.
    EXPECT_EQ(store->unsaved(), 2u);
    EXPECT_TRUE(store->commit());
    EXPECT_EQ(raw.queryInt("SELECT value FROM settings WHERE key = 'coins'"), 600);
    EXPECT_EQ(raw.queryInt("SELECT value FROM settings WHERE key = '2'"), 1);
    EXPECT_EQ(store->unsaved(), 0u);

    // The last write of a key wins; a delete is a write too.
    store->setInt("coins", 1);
    store->setString("coins", "many");
    store->deleteKey("2");
    store->setInt("lock", 3);
    store->deleteKey("lock");
    EXPECT_TRUE(store->commit());
    // What remains is "coins", now as text. "2" was in the file and is deleted, and "lock" was
    // written and deleted between two commits, so it leaves no row.
    EXPECT_EQ(rows(), 1);
    // A second store can open the file while the first is alive, so a finished commit must leave
    // no lock behind.
    EXPECT_EQ(SqliteSettings::open(db_)->getString("coins"), "many");
}

TEST_F(SqliteSettingsTest, AFrameCommitsItsWritesAtItsEnd) {
    testing_support::TestContext context({.settings = testing_support::SettingsStore::File});
    const fs::path file = context.folder() / "settings.db";
    RawDb raw(file);
    context.world().settings().setInt("coins", 900); // outside a frame: saved with the next one
    // An empty result means the row is not there yet; the step below has to put it there.
    EXPECT_FALSE(raw.queryInt("SELECT value FROM settings WHERE key = 'coins'"));
    context.step();
    EXPECT_EQ(raw.queryInt("SELECT value FROM settings WHERE key = 'coins'"), 900);
}

TEST_F(SqliteSettingsTest, ALockedFileNeitherStallsCommitsNorLosesTheirWrites) {
    // Needed for its log, where the store's messages are looked up at the end.
    testing_support::TestContext context;
    auto store = SqliteSettings::open(db_);
    store->setInt("a", 1);
    ASSERT_TRUE(store->commit());
    {
        RawDb lock(db_);
        // With a rollback journal, an exclusive transaction keeps other connections from reading
        // as well as writing.
        lock.exec("BEGIN EXCLUSIVE"); // another program holds the file
        store->setInt("a", 2);
        store->setString("b", "x");
        const auto began = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 5; ++frame)
            EXPECT_FALSE(store->commit());
        // Each refused commit returns at once instead of waiting out a busy timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(1));
        EXPECT_EQ(store->getInt("a"), 2) << "the run goes on with the values";
        EXPECT_EQ(store->getString("b"), "x");
        EXPECT_EQ(store->unsaved(), 2u);
        lock.exec("COMMIT");
    }
    // The file still holds the value of the last successful commit, while 2 and "x" wait in the
    // first store.
    EXPECT_EQ(SqliteSettings::open(db_)->getInt("a"), 1) << "nothing reached the file while it was locked";
    EXPECT_TRUE(store->commit()) << "the kept writes go through once the lock is gone";
    auto again = SqliteSettings::open(db_);
    EXPECT_EQ(again->getInt("a"), 2);
    EXPECT_EQ(again->getString("b"), "x");

    std::vector<std::string> lines;
    // Errors get a prefix, so the comparison below also checks the level: the failure is an error
    // and the recovery is not.
    for (const auto& e : context.log().entries())
        lines.push_back((e.level == host::LogLevel::Error ? "error: " : "") + e.text);
    // Five refused commits give one error and not five, so a long lock does not flood the log once
    // per frame.
    ASSERT_EQ(lines.size(), 2u) << "one line when the saves start failing, one when they go through";
    EXPECT_CONTAINS(lines[0], "error: settings database \"" + db_.string() + "\": cannot save 2 settings");
    EXPECT_CONTAINS(lines[0], "locked");
    EXPECT_EQ(lines[1], "settings database \"" + db_.string() + "\": saved after 5 refused tries");
}

TEST_F(SqliteSettingsTest, CloseWaitsABoundedTimeForTheFile) {
    auto store = SqliteSettings::open(db_);
    RawDb lock(db_);

    // Released during the wait: everything is saved.
    lock.exec("BEGIN EXCLUSIVE");
    store->setInt("a", 1);
    // The thread borrows the connection while the main thread is inside close(). The join comes
    // before the connection is used again.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        lock.exec("COMMIT");
    });
    // The limit is far above the 100 ms the lock is held, so a slow machine does not fail the
    // test. An early release must end the wait.
    EXPECT_NO_THROW(store->close(std::chrono::seconds(20)));
    release.join();
    EXPECT_EQ(SqliteSettings::open(db_)->getInt("a"), 1);

    // Still held at the end of the wait: one error naming the file and the count.
    lock.exec("BEGIN EXCLUSIVE");
    // The store accepts writes again after a close(), which the second half relies on.
    store->setInt("a", 2);
    store->setInt("b", 3);
    std::string message;
    try {
        store->close(std::chrono::milliseconds(100));
    } catch (const engine::SettingsNotSaved& e) {
        message = e.what();
    }
    // Compares the text up to " not saved" exactly; the reason that follows is checked on its own.
    // Without that phrase the whole message is compared and the check fails.
    EXPECT_EQ(message.substr(0, message.find(" not saved")),
              "settings database \"" + db_.string() + "\": 2 settings were");
    EXPECT_CONTAINS(message, "locked");
    EXPECT_EQ(store->unsaved(), 0u) << "reported once, then dropped";
    lock.exec("COMMIT");
}

TEST_F(SqliteSettingsTest, KeysAndValuesAreBoundNotSpliced) {
    // Spliced into a statement, the quote would end the literal and the rest would drop the table.
    // The second key holds both kinds of quote and SQLite's own parameter marks.
    const std::string evil = "x'); DROP TABLE settings; --";
    const std::string quotes = "\"a\" 'b' ?1 :name";
    {
        auto store = SqliteSettings::open(db_);
        store->setString(evil, evil);
        store->setInt(quotes, 4);
        // Spliced in, this would become a condition true for each row and delete both keys. Bound,
        // it names a key that does not exist.
        store->deleteKey("' OR 1=1 --");
    }
    auto store = SqliteSettings::open(db_);
    EXPECT_EQ(store->getString(evil), evil);
    EXPECT_EQ(store->getInt(quotes), 4);
}

TEST_F(SqliteSettingsTest, MarksNewDatabasesAsOurs) {
    // The temporary store is destroyed at the semicolon, so the file is saved and closed before
    // the raw connection opens it.
    SqliteSettings::open(db_)->setInt("a", 1);
    RawDb raw(db_);
    EXPECT_EQ(raw.queryInt("PRAGMA application_id"), SqliteSettings::kApplicationId);
    EXPECT_EQ(raw.queryInt("PRAGMA user_version"), SqliteSettings::kSchemaVersion);
}

TEST_F(SqliteSettingsTest, ReopeningOurDatabaseChangesNothing) {
    SqliteSettings::open(db_)->setInt("a", 1);
    const std::string before = readFile(db_);
    // Opening also has to find out whether the file can be written, and that must leave no trace:
    // a committed transaction would already change the counter in SQLite's file header.
    SqliteSettings::open(db_);
    EXPECT_EQ(readFile(db_), before);
}

TEST_F(SqliteSettingsTest, CreatesMissingParentFolders) {
    const fs::path deep = dir_ / "a" / "b" / "c" / "settings.db";
    SqliteSettings::open(deep)->setString("k", "v");
    EXPECT_TRUE(fs::is_regular_file(deep));
    EXPECT_EQ(SqliteSettings::open(deep)->getString("k"), "v");
}

TEST_F(SqliteSettingsTest, InitialisesAnEmptyFile) {
    // SQLite takes a file of zero bytes for a new database, so this must not be refused as a
    // foreign file.
    writeFile(db_, "");
    SqliteSettings::open(db_)->setInt("a", 2);
    EXPECT_EQ(SqliteSettings::open(db_)->getInt("a"), 2);
}

TEST_F(SqliteSettingsTest, InitialisesAnEmptySqliteDatabase) {
    {
        RawDb raw(db_);
        raw.exec("PRAGMA page_size = 4096; VACUUM"); // writes a header, holds no tables
    }
    // Makes sure a header was really written; otherwise this would repeat the zero-byte case.
    ASSERT_GT(fs::file_size(db_), 0u);
    SqliteSettings::open(db_)->setInt("a", 2);
    EXPECT_EQ(SqliteSettings::open(db_)->getInt("a"), 2);
}

TEST_F(SqliteSettingsTest, RefusesATextFileAndLeavesItUnchanged) {
    writeFile(db_, "volume=7\nname=player\n");
    expectRefusedUnchanged(db_);
    const std::string message = openError(db_);
    // The message has to tell a file that is not SQLite at all from one that belongs to another
    // program.
    EXPECT_CONTAINS(message, "not a SQLite database");
}

TEST_F(SqliteSettingsTest, RefusesBinaryJunkAndLeavesItUnchanged) {
    std::string junk(8192, '\0');
    // A fixed pattern, the same in each run. It begins 7, 138, 13 and so does not match the text a
    // SQLite file starts with.
    for (std::size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 131 + 7) % 256);
    writeFile(db_, junk);
    expectRefusedUnchanged(db_);
    writeFile(db_, "x"); // shorter than a SQLite header
    expectRefusedUnchanged(db_);
}

TEST_F(SqliteSettingsTest, RefusesADamagedSqliteFileAndLeavesItUnchanged) {
    {
        RawDb raw(db_);
        raw.exec("CREATE TABLE t (x); INSERT INTO t VALUES (1)");
    }
    std::string bytes = readFile(db_);
    // The database header is 100 bytes long, so the two bytes changed below are certain to exist.
    ASSERT_GT(bytes.size(), 100u);
    // Bytes 16 and 17 hold the page size, high byte first. The leading signature stays intact, so
    // looking at that alone would not reveal the damage.
    bytes[16] = 0x00; // a page size of 3: invalid
    bytes[17] = 0x03;
    writeFile(db_, bytes);
    expectRefusedUnchanged(db_);
}

TEST_F(SqliteSettingsTest, RefusesAForeignSqliteDatabaseAndLeavesItUnchanged) {
    {
        RawDb raw(db_);
        // The table has the name the store uses but the file lacks its application id. An unmarked
        // file is taken over only while it holds no tables; a familiar table name is not enough.
        raw.exec("CREATE TABLE settings (key TEXT PRIMARY KEY, value); INSERT INTO settings VALUES ('a', 1)");
    }
    expectRefusedUnchanged(db_);
    EXPECT_CONTAINS(openError(db_), "another program");
}

TEST_F(SqliteSettingsTest, RefusesADatabaseMarkedForAnotherProgram) {
    {
        RawDb raw(db_);
        // The id alone is reason enough to refuse: this file has no tables and would be
        // initialised if it were unmarked.
        raw.exec("PRAGMA application_id = 1234");
    }
    expectRefusedUnchanged(db_);
    // 1234 is 0x4d2, shown padded to eight hex digits.
    EXPECT_CONTAINS(openError(db_), "application_id 0x000004d2");

    const fs::path withTables = dir_ / "other.db";
    {
        RawDb raw(withTables);
        raw.exec("PRAGMA application_id = 1234; CREATE TABLE t (x)");
    }
    expectRefusedUnchanged(withTables);
}

TEST_F(SqliteSettingsTest, RefusesADatabaseFromANewerTriform) {
    {
        RawDb raw(db_);
        // The id is the store's own, so the schema version decides. The message must say so
        // instead of calling the file foreign, and the extra column must survive.
        raw.exec("PRAGMA application_id = " + std::to_string(SqliteSettings::kApplicationId) +
                 "; PRAGMA user_version = 99; CREATE TABLE settings (key, type, value, extra)");
    }
    const std::string before = readFile(db_);
    const std::string message = openError(db_);
    EXPECT_CONTAINS(message, db_.string());
    EXPECT_CONTAINS(message, "newer triform");
    EXPECT_EQ(readFile(db_), before);
}

TEST_F(SqliteSettingsTest, IgnoresDamagedRowsAndKeepsTheRest) {
    SqliteSettings::open(db_)->setInt("good", 1);
    {
        RawDb raw(db_);
        // Each row has a declared type its value does not fit: text for an int, a number beyond
        // the int range (5000000000 against 2147483647), an integer for a float and a blob for a
        // string. One such row must not make the whole file unusable.
        raw.exec("INSERT INTO settings VALUES ('bad int', 'int', 'abc'), ('too big', 'int', 5000000000),"
                 " ('float as int', 'float', 3), ('text as blob', 'string', x'41')");
    }
    auto store = SqliteSettings::open(db_);
    EXPECT_EQ(store->getInt("good"), 1);
    EXPECT_FALSE(store->hasKey("bad int"));
    EXPECT_FALSE(store->hasKey("too big"));
    EXPECT_FALSE(store->hasKey("float as int"));
    EXPECT_FALSE(store->hasKey("text as blob"));
    store->setInt("bad int", 3); // a damaged row is overwritten by the next write
    // The store stays open until the end of the test, so the next open needs an explicit commit to
    // see the write.
    store->commit();
    EXPECT_EQ(SqliteSettings::open(db_)->getInt("bad int"), 3);
}

TEST_F(SqliteSettingsTest, UnopenablePathsGiveOneClearError) {
    // A parent "folder" that is a file cannot be created.
    const fs::path blocker = dir_ / "blocker";
    writeFile(blocker, "not a folder");
    // The path runs through a regular file, so creating its parent folders has to fail, and the
    // error must still name the full path that was asked for.
    const fs::path underFile = blocker / "sub" / "settings.db";
    std::string message = openError(underFile);
    EXPECT_CONTAINS(message, underFile.string());
    EXPECT_EQ(readFile(blocker), "not a folder");

    // A folder where the file should be.
    const fs::path folder = dir_ / "folder.db";
    fs::create_directories(folder);
    message = openError(folder);
    EXPECT_CONTAINS(message, folder.string());
    EXPECT_CONTAINS(message, "folder");

    // An empty path is an error of its own; SQLite would take it for a private temporary database
    // and the settings would vanish at close.
    EXPECT_CONTAINS(openError(""), "no path");
}

TEST_F(SqliteSettingsTest, FoldersAndFilesWithoutPermissionGiveOneClearError) {
    const fs::path locked = dir_ / "locked";
    fs::create_directories(locked);
    {
        const testing_support::DeniedAccess denied(locked);
        EXPECT_CONTAINS(openError(locked / "settings.db"), (locked / "settings.db").string());
        // Here a missing folder would have to be made inside the locked one; the error names the
        // settings file, not the folder.
        EXPECT_CONTAINS(openError(locked / "deeper" / "settings.db"),
                        (locked / "deeper" / "settings.db").string());
    }
    EXPECT_FALSE(fs::exists(locked / "deeper")) << "nothing is made where access is refused";

    const fs::path unreadable = dir_ / "unreadable.db";
    // Created and closed before access is taken away, so the failure comes from opening an
    // existing file.
    SqliteSettings::open(unreadable)->setInt("a", 1);
    const testing_support::DeniedAccess denied(unreadable);
    EXPECT_CONTAINS(openError(unreadable), unreadable.string());
}

// Sets the file's immutable flag (root only, where the file system has it)
// and clears it again when it goes.
class Immutable {
public:
    // The flags are changed by ioctl on a descriptor opened for reading. The current flags are
    // read first so that setting one bit keeps the others. If a step fails, set_ stays false and
    // the caller skips its case.
    explicit Immutable(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY)) {
        int flags = 0;
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            set_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // Clears the bit only if this object set it. Left in place, it would stop the file from being
    // written or removed, even by root.
    ~Immutable() {
        int flags = 0;
        if (set_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) ::close(fd_);
    }
    Immutable(const Immutable&) = delete;
    Immutable& operator=(const Immutable&) = delete;
    // Must be asked before relying on the flag: construction reports no error when the user or the
    // file system does not allow it.
    bool set() const { return set_; }

private:
    int fd_;
    bool set_ = false;
};

// Runs `body` in a child process and returns what it gave back.
std::string inChild(const std::function<std::string()>& body) {
    // The child's text comes back through this pipe. Limits and signal settings changed in the
    // body end with the child and do not touch the tests that follow.
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string result = body();
        // The child leaves through _exit, so it runs neither the destructors of its copy of the
        // fixture nor the test program's exit handlers.
        const ssize_t wrote = ::write(fds[1], result.data(), result.size());
        ::_exit(wrote == static_cast<ssize_t>(result.size()) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[512];
    // Reads until end of file, which comes only when no write end is open; that is why the parent
    // closes its own copy first. Reading before waitpid also keeps a long result from blocking the
    // child on a full pipe.
    for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return result;
}

// A file that opens for reading but cannot take a write is refused at open,
// before anything is played, and left as it was.
TEST_F(SqliteSettingsTest, AFileThatCannotBeWrittenIsRefusedAtOpen) {
    SqliteSettings::open(db_)->setInt("coins", 100);
    const std::string before = readFile(db_);
    // Each case must give this same opening text, whatever the reason the write failed.
    const std::string refusal = "cannot write to the settings database \"" + db_.string() + "\"";
    int cases = 0;

    // A full disk: no file may grow past 4 KiB, so the journal cannot be written.
    const std::string full = inChild([&] {
        // By default this signal would kill the child at the first write past the limit. Ignored,
        // the write fails with an error the store can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            SqliteSettings::open(db_);
        } catch (const SettingsError& e) {
            return std::string(e.what());
        }
        return std::string("opened");
    });
    EXPECT_CONTAINS(full, refusal);
    ++cases;

    // The object lives until the end of the if, so the flag is cleared before the next case.
    if (Immutable immutable(db_); immutable.set()) {
        EXPECT_CONTAINS(openError(db_), refusal) << "an immutable file";
        ++cases;
    }
    // Root is not held back by permission bits, so the case would prove nothing there.
    if (::geteuid() != 0) {
        fs::permissions(db_, fs::perms::owner_read);
        EXPECT_CONTAINS(openError(db_), refusal) << "a read-only file";
        fs::permissions(db_, fs::perms::owner_read | fs::perms::owner_write);
        ++cases;
    }
    // The size limit counts for one case; a second comes from the immutable flag as root or from
    // the permissions as another user.
    EXPECT_GE(cases, 2) << "neither an immutable nor a read-only file could be made here";
    EXPECT_EQ(readFile(db_), before);
    EXPECT_EQ(SqliteSettings::open(db_)->getInt("coins"), 100);
}

TEST_F(SqliteSettingsTest, MemoryDatabaseWorks) {
    // If the special name were taken for an ordinary path, a file called ":memory:" would appear
    // in the current folder, and the listing at the end would show it.
    const auto before = listFolder(fs::current_path());
    auto store = SqliteSettings::open(":memory:");
    store->setInt("i", 1);
    store->setFloat("f", -0.0f);
    store->setString("s", "text");
    EXPECT_EQ(store->getInt("i"), 1);
    EXPECT_EQ(bits(store->getFloat("f", 1.0f)), bits(-0.0f));
    EXPECT_EQ(store->getString("s"), "text");
    store->deleteKey("i");
    EXPECT_FALSE(store->hasKey("i"));
    // Each in-memory store is its own.
    EXPECT_FALSE(SqliteSettings::open(":memory:")->hasKey("s"));
    EXPECT_EQ(listFolder(fs::current_path()), before);
}

TEST_F(SqliteSettingsTest, WorksThroughTheHostInterface) {
    std::unique_ptr<host::Settings> store = SqliteSettings::open(db_);
    store->setFloat("gamma", 2.2f);
    // Destroys the store through a pointer to the interface, which must still run the store's own
    // saving and closing.
    store.reset();
    std::unique_ptr<host::Settings> again = SqliteSettings::open(db_);
    EXPECT_EQ(again->getFloat("gamma"), 2.2f);
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied, because the pointer from getenv may not survive the setenv below. A
    // null value unsets the variable. The name is kept as a pointer and must outlive the object,
    // as a literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left empty; the optional keeps the two
    // apart.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultSettingsPath, UsesXdgDataHomeThenHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/here");
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(engine::defaultSettingsPath(), fs::path("/data/here/triform/settings.db"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(engine::defaultSettingsPath(), fs::path("/home/player/.local/share/triform/settings.db"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", ""); // empty or relative: ignored, as the XDG base-directory rules say
        ScopedEnv home("HOME", "/home/player");
        EXPECT_EQ(engine::defaultSettingsPath(), fs::path("/home/player/.local/share/triform/settings.db"));
        // Laid over xdg in the same scope. Destruction runs in reverse, so this restores the empty
        // value first and xdg then restores the original one.
        ScopedEnv relative("XDG_DATA_HOME", "relative/dir");
        EXPECT_EQ(engine::defaultSettingsPath(), fs::path("/home/player/.local/share/triform/settings.db"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", nullptr); // falls back to the password database
        const fs::path path = engine::defaultSettingsPath();
        // The folder depends on the account running the test, so only what holds for any account
        // is checked.
        EXPECT_TRUE(path.is_absolute());
        EXPECT_EQ(path.filename(), "settings.db");
    }
}

} // namespace
