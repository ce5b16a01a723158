// A kill at any moment of the game's saving leaves the settings as they were
// before a frame or as they are after it: never a purchase's coins without
// the robot, nor a completion's coins without the lock. The game runs in a
// child process whose storage kills it at its n-th change to the disk, for
// every n the run has.
#include "engine/engine.h"
#include "engine/services/sqlite_settings.h"
#include "host/reflect.h"
#include "host/world.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A VFS over the default one that counts changes to storage (writes, syncs,
// truncations, deletions of the database and its journal) and kills its
// process just before the change numbered `killAt`.
namespace seam {

sqlite3_vfs* real = nullptr;
long killAt = 0; // 0: never
long changes = 0;

void change() {
    if (++changes == killAt) std::raise(SIGKILL);
}

struct File {
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
sqlite3_file* inner(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner(); }
const sqlite3_io_methods* io(sqlite3_file* f) { return inner(f)->pMethods; }

int close(sqlite3_file* f) { return io(f)->xClose(inner(f)); }
int read(sqlite3_file* f, void* data, int n, sqlite3_int64 at) { return io(f)->xRead(inner(f), data, n, at); }
int write(sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
    change();
    return io(f)->xWrite(inner(f), data, n, at);
}
int truncate(sqlite3_file* f, sqlite3_int64 size) {
    change();
    return io(f)->xTruncate(inner(f), size);
}
// A kill loses nothing that reached the operating system, so a sync is only
// a seam here: skipping the wait for the disk keeps the test quick.
int sync(sqlite3_file*, int) {
    change();
    return SQLITE_OK;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return io(f)->xFileSize(inner(f), size); }
int lock(sqlite3_file* f, int level) { return io(f)->xLock(inner(f), level); }
int unlock(sqlite3_file* f, int level) { return io(f)->xUnlock(inner(f), level); }
int reserved(sqlite3_file* f, int* out) { return io(f)->xCheckReservedLock(inner(f), out); }
int control(sqlite3_file* f, int op, void* arg) { return io(f)->xFileControl(inner(f), op, arg); }
int sectorSize(sqlite3_file* f) { return io(f)->xSectorSize(inner(f)); }
int characteristics(sqlite3_file* f) { return io(f)->xDeviceCharacteristics(inner(f)); }

// Version 1: no shared memory or mapping, which a rollback journal does not use.
const sqlite3_io_methods kMethods = [] {
    sqlite3_io_methods m{};
    m.iVersion = 1;
    m.xClose = close;
    m.xRead = read;
    m.xWrite = write;
    m.xTruncate = truncate;
    m.xSync = sync;
    m.xFileSize = fileSize;
    m.xLock = lock;
    m.xUnlock = unlock;
    m.xCheckReservedLock = reserved;
    m.xFileControl = control;
    m.xSectorSize = sectorSize;
    m.xDeviceCharacteristics = characteristics;
    return m;
}();

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    const int rc = real->xOpen(real, name, inner(f), flags, outFlags);
    f->pMethods = inner(f)->pMethods ? &kMethods : nullptr;
    return rc;
}
int remove(sqlite3_vfs*, const char* name, int) {
    change();
    return real->xDelete(real, name, 0);
}
int access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return real->xAccess(real, name, flags, out);
}
int fullPath(sqlite3_vfs*, const char* name, int n, char* out) {
    return real->xFullPathname(real, name, n, out);
}
int randomness(sqlite3_vfs*, int n, char* out) { return real->xRandomness(real, n, out); }
int sleep(sqlite3_vfs*, int micros) { return real->xSleep(real, micros); }
int now(sqlite3_vfs*, double* out) { return real->xCurrentTime(real, out); }
int lastError(sqlite3_vfs*, int n, char* out) { return real->xGetLastError(real, n, out); }

sqlite3_vfs vfs{};

void install(long at) {
    real = sqlite3_vfs_find(nullptr);
    killAt = at;
    vfs.iVersion = 1;
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = "kill-seam";
    vfs.xOpen = open;
    vfs.xDelete = remove;
    vfs.xAccess = access;
    vfs.xFullPathname = fullPath;
    vfs.xRandomness = randomness;
    vfs.xSleep = sleep;
    vfs.xCurrentTime = now;
    vfs.xGetLastError = lastError;
    sqlite3_vfs_register(&vfs, 1);
}

} // namespace seam

// The shop and the level manager, as the menu and the level have them.
constexpr const char* kScene = R"({"name": "t", "objects": [
  {"name": "Shop", "components": [{"type": "ChangeRobot", "prices": [0, 400, 600, 800]}]},
  {"name": "Game Manager", "components": [{"type": "Level_manager"}]}]})";

// One frame of play: buy robot `number`, or complete level `number`.
struct Frame {
    bool buy;
    int number;
};
const std::vector<Frame> kPlay = {{true, 2},  {false, 1}, {true, 3},  {false, 2}, {true, 4},
                                  {false, 3}, {false, 4}, {false, 5}, {false, 6}};
constexpr int kPrices[] = {0, 0, 400, 600, 800};

struct Saved {
    int coins = 5000, lock = 1, robots = 0b10; // robot n owned: bit n
    bool operator==(const Saved&) const = default;
};

std::string text(const Saved& s) {
    std::string out = "coins " + std::to_string(s.coins) + ", lock " + std::to_string(s.lock) + ", robots";
    for (int robot = 1; robot <= 4; ++robot)
        if (s.robots & (1 << robot)) out += " " + std::to_string(robot);
    return out;
}

Saved after(Saved s, const Frame& f) {
    if (f.buy) {
        s.coins -= kPrices[f.number];
        s.robots |= 1 << f.number;
    } else {
        s.coins += 500;
        s.lock = std::max(s.lock, f.number + 1);
    }
    return s;
}

Saved savedIn(const fs::path& db) {
    auto store = engine::SqliteSettings::open(db);
    Saved s{store->getInt("coins"), store->getInt("lock"), 0};
    for (int robot = 1; robot <= 4; ++robot)
        if (store->getInt(std::to_string(robot)) == 1) s.robots |= 1 << robot;
    return s;
}

host::Component* component(host::World& world, const char* object, const char* kind) {
    host::GameObject* o = world.findPath(object);
    host::Component* c = o ? o->getComponent(*host::findType(kind)) : nullptr;
    if (!c) std::abort();
    return c;
}

void call(host::World& world, const char* object, const char* kind, const char* op, host::Value arg = {}) {
    host::Component* c = component(world, object, kind);
    c->type().operation(op)->call(c, arg);
}

// The child: plays kPlay one frame each through the game's own shop and
// level manager, and writes to `report` how many changes storage had seen
// at the end of each frame. Never returns.
[[noreturn]] void play(const fs::path& db, long killAt, int report) {
    seam::install(killAt);
    engine::EngineOptions options;
    options.settings = db.string();
    engine::Engine engine(options);
    engine.loadJson(kScene);
    host::World& world = engine.world();
    engine.step(); // start hooks
    std::vector<long> ends{seam::changes};
    for (const Frame& f : kPlay) {
        if (f.buy) {
            host::Component* shop = component(world, "Shop", "ChangeRobot");
            shop->type().field("RobotNumber")->set(shop, host::Value(f.number));
            shop->type().field("CurrentPrice")->set(shop, host::Value(kPrices[f.number]));
            call(world, "Shop", "ChangeRobot", "UnlockRobot");
        } else {
            call(world, "Game Manager", "Level_manager", "setLevel", host::Value(f.number));
            call(world, "Game Manager", "Level_manager", "GameCompleted");
        }
        engine.step();
        ends.push_back(seam::changes);
    }
    const auto bytes = static_cast<ssize_t>(ends.size() * sizeof(long));
    ::_exit(::write(report, ends.data(), static_cast<std::size_t>(bytes)) == bytes ? 0 : 1);
}

struct Child {
    bool killed = false;
    std::vector<long> ends;
};

Child run(const fs::path& db, long killAt) {
    int fds[2];
    if (::pipe(fds) != 0) std::abort();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        play(db, killAt, fds[1]);
    }
    ::close(fds[1]);
    Child child;
    long end = 0;
    while (::read(fds[0], &end, sizeof end) == static_cast<ssize_t>(sizeof end))
        child.ends.push_back(end);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    child.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return child;
}

TEST(SettingsKill, EverySavedStateIsOneAWholeFrameExplains) {
    testing_support::ScratchFolder folder;
    const fs::path db = folder / "settings.db";
    const fs::path journal = folder / "settings.db-journal";
    {
        auto store = engine::SqliteSettings::open(db);
        const Saved start;
        store->setInt("coins", start.coins);
        store->setInt("lock", start.lock);
        store->setInt("1", 1);
        store->setInt("robotNumber", 1);
    }
    const std::string pristine = testing_support::readFile(db);
    const auto reset = [&] {
        testing_support::writeFile(db, pristine);
        fs::remove(journal);
    };

    std::vector<Saved> states{Saved{}};
    for (const Frame& f : kPlay)
        states.push_back(after(states.back(), f));
    reset();
    const Child whole = run(db, 0);
    ASSERT_FALSE(whole.killed);
    ASSERT_EQ(whole.ends.size(), kPlay.size() + 1);
    ASSERT_EQ(savedIn(db), states.back()) << text(savedIn(db));

    int kills = 0;
    for (long at = 1; at <= whole.ends.back(); ++at) {
        reset();
        const Child child = run(db, at);
        ASSERT_TRUE(child.killed) << "change " << at;
        ++kills;
        // Killed in frame j (0: while starting): its state before or after.
        std::size_t j = 0;
        while (whole.ends[j] < at)
            ++j;
        const Saved saved = savedIn(db);
        const Saved& before = states[j == 0 ? 0 : j - 1];
        EXPECT_TRUE(saved == before || saved == states[j])
            << "killed at change " << at << " in frame " << j << ": " << text(saved)
            << ", but the frame goes from " << text(before) << " to " << text(states[j]);
    }
    EXPECT_GE(kills, 100);
}

} // namespace
