// `triform` start-up as a whole process, spawned and waited for: `run` with a
// script that quits before the first frame (in the bootstrap scene, and in
// the largest scene, whose parse and bake check it waits for), and the quick
// path `play --help`. Each reports the largest peak resident size of its runs;
// the shared libraries are counted the way ldd does (LD_TRACE_LOADED_OBJECTS),
// beside those of `triform-play`, the only command that needs the window's.
// The time is wall time: the work is the child's. Instructions: valgrind --tool=callgrind
// build/release/app/triform run --script FILE
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

long peakKiB = 0; // of the runs waited for so far

int spawnAndWait(std::vector<std::string> args, char** env) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (error) return -1;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Libraries the loader maps for `exe`, the loader itself and the vDSO included.
int sharedLibraries(const std::string& exe) {
    const std::string command = "LD_TRACE_LOADED_OBJECTS=1 '" + exe + "'";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return -1;
    int lines = 0;
    for (int c; (c = std::fgetc(out)) != EOF;)
        lines += c == '\n';
    pclose(out);
    return lines;
}

void measure(benchmark::State& state, const std::vector<std::string>& args) {
    peakKiB = 0;
    for (auto _ : state)
        if (spawnAndWait(args, environ) != 0) state.SkipWithError("triform failed");
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
}

// A script that quits before the first frame, in `scene` (the bootstrap scene when empty).
void BM_RunStartup(benchmark::State& state, const std::string& scene) {
    const std::string script = "/tmp/triform_startup_bench.txt";
    std::ofstream(script) << (scene.empty() ? "" : "# scene: " + scene + "\n") << "before quit\n";
    measure(state, {TRIFORM_EXE, "run", "--script", script, "--settings", ":memory:"});
    state.counters["shared_libraries"] = sharedLibraries(TRIFORM_EXE);
    state.counters["play_shared_libraries"] = sharedLibraries(TRIFORM_PLAY_EXE);
    std::remove(script.c_str());
}
BENCHMARK_CAPTURE(BM_RunStartup, Bootstrap, std::string())
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RunStartup, GamePlay, std::string("GamePlay"))
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2)
    ->UseRealTime();

void BM_PlayHelp(benchmark::State& state) { measure(state, {TRIFORM_EXE, "play", "--help"}); }
BENCHMARK(BM_PlayHelp)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
