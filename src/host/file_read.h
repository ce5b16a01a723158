#pragma once
// The one way the program reads a whole file: regular files only, never more
// than kMaxFileSize bytes, and, for content, never outside its folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace host {

// Larger files are refused before any of them is read, so a device or a
// runaway file cannot exhaust memory.
inline constexpr std::uintmax_t kMaxFileSize = 32u << 20;

class FileReadError : public std::runtime_error {
public:
    FileReadError(std::filesystem::path file, const std::string& reason);
    const std::filesystem::path& file() const { return file_; }
    // What is wrong, without the file name: "is a folder", "does not exist", ...
    const std::string& reason() const { return reason_; }

private:
    std::filesystem::path file_;
    std::string reason_;
};

// The bytes of `file`, unchanged. Throws FileReadError naming it.
std::string readFile(const std::filesystem::path& file);

// As readFile, but also refuses a file that, with links resolved, lies
// outside `folder`; the refusal happens before anything is read.
std::string readFileInside(const std::filesystem::path& folder, const std::filesystem::path& file);

// True when `path`, with links resolved, lies strictly inside `folder`.
bool isInsideFolder(const std::filesystem::path& folder, const std::filesystem::path& path);

// A test's stand-in for the system refusing a file: permission bits do not stop
// root, as which tests may run. While a hook is set, the program's file opens
// and folder listings ask it first and fail with the error it returns for the
// path, if any. Empty: no hook.
using FileFaultHook = std::function<std::error_code(const std::filesystem::path&)>;
void setFileFaultHook(FileFaultHook hook);
// The hook's error for opening or listing `path`; none without a hook.
std::error_code fileFault(const std::filesystem::path& path);

} // namespace host
