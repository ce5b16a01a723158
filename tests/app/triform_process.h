#pragma once
// Runs the built triform program and collects what it printed, and writes
// small content folders for it to run.
#include "support/scratch_folder.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace app_test {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

using testing_support::readFile;
using testing_support::writeFile;

// A scratch folder per test, removed afterwards.
class Scratch : public testing_support::ScratchFolder {
public:
    const std::filesystem::path& dir() const { return path(); }
};

inline Outcome runTriform(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    const auto outFile = scratch / "stdout.txt";
    const auto errFile = scratch / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<std::string> words{TRIFORM_EXE};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        if (!std::freopen(outFile.c_str(), "w", stdout) || !std::freopen(errFile.c_str(), "w", stderr))
            ::_exit(126);
        ::execv(TRIFORM_EXE, argv.data());
        ::_exit(127);
    }
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    Outcome o;
    o.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    o.out = readFile(outFile);
    o.err = readFile(errFile);
    return o;
}

} // namespace app_test
