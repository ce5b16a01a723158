// `triform run` start-up as a whole process: a script that quits before the
// first frame, spawned and waited for. The shared libraries it loads are
// counted the way ldd does (LD_TRACE_LOADED_OBJECTS), beside those of
// `triform-play`, the only command that needs the window's.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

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
    waitpid(pid, &status, 0);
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

void BM_RunStartup(benchmark::State& state) {
    const std::string script = "/tmp/triform_startup_bench.txt";
    std::ofstream(script) << "before quit\n";
    const std::vector<std::string> args = {TRIFORM_EXE, "run", "--script", script, "--settings", ":memory:"};
    for (auto _ : state)
        if (spawnAndWait(args, environ) != 0) state.SkipWithError("triform run failed");
    state.counters["shared_libraries"] = sharedLibraries(TRIFORM_EXE);
    state.counters["play_shared_libraries"] = sharedLibraries(TRIFORM_PLAY_EXE);
    std::remove(script.c_str());
}
BENCHMARK(BM_RunStartup)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace

BENCHMARK_MAIN();
