// Runs whose settings file cannot take their saves end with a status and one
// message saying so, instead of playing on and losing the run's progress.
#include "engine/services/sqlite_settings.h"
#include "triform_process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <vector>

namespace {

class RunSaves : public ::testing::Test {
protected:
    RunSaves() {
        app_test::writeFile(content / "content.json", R"({"bootstrap": "Boot"})");
        app_test::writeFile(content / "scenes" / "boot.json", R"({"name": "Boot", "objects": []})");
        app_test::writeFile(script, "frame 2 setting coins 5\n");
        engine::SqliteSettings::open(db)->setInt("coins", 1);
    }

    std::vector<std::string> args() const {
        return {"run",      "--script", script.string(), "--content", content.string(),
                "--frames", "3",        "--settings",    db.string()};
    }

    int savedCoins() const { return engine::SqliteSettings::open(db)->getInt("coins"); }

    app_test::Scratch scratch;
    const std::filesystem::path content = scratch / "content";
    const std::filesystem::path script = scratch / "script.txt";
    const std::filesystem::path db = scratch / "settings.db";
};

TEST_F(RunSaves, AFileThatCannotBeWrittenStopsTheRunBeforePlay) {
    const std::string refusal = "cannot write to the settings database \"" + db.string() + "\": ";
    // A full disk: no file may grow past 4 KiB.
    const app_test::Outcome full = app_test::Running(args(), [] {
                                       std::signal(SIGXFSZ, SIG_IGN);
                                       const rlimit limit{4096, 4096};
                                       ::setrlimit(RLIMIT_FSIZE, &limit);
                                   }).finish();
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.out, "") << "nothing was played";
    EXPECT_EQ(full.err.rfind(refusal, 0), 0u) << full.err;
    EXPECT_EQ(full.err.find('\n'), full.err.size() - 1) << "one line: " << full.err;

    // An immutable file, where this user and file system can make one.
    const int fd = ::open(db.c_str(), O_RDONLY);
    int flags = 0;
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
        flags |= FS_IMMUTABLE_FL;
        if (::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0) {
            const app_test::Outcome immutable = app_test::Running(args()).finish();
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
            EXPECT_EQ(immutable.status, 2);
            EXPECT_EQ(immutable.out, "");
            EXPECT_EQ(immutable.err, refusal + "attempt to write a readonly database\n");
        }
    }
    if (fd >= 0) ::close(fd);
    EXPECT_EQ(savedCoins(), 1);
}

// Another program reads the file for the whole run: every commit is refused
// at once (no frame waits), and the end of the run gives up after its bounded
// wait, with status 3 and one line.
TEST_F(RunSaves, WritesStillRefusedAtTheEndAreReportedWithStatus3) {
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &reader), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM settings", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const app_test::Outcome o = app_test::Running(args()).finish();
    sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(reader);

    const std::string file = "settings database \"" + db.string() + "\": ";
    EXPECT_EQ(o.status, 3);
    EXPECT_EQ(o.out, "[2 0.033] error: " + file +
                         "cannot save 1 setting: database is locked; trying again every frame\n");
    EXPECT_EQ(o.err, file + "1 setting was not saved: database is locked (tried for 2000 ms)\n");
    EXPECT_EQ(savedCoins(), 1);
}

} // namespace
