#include "host/file_read.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace host {

namespace fs = std::filesystem;

namespace {

FileFaultHook& faultHook() {
    static FileFaultHook hook;
    return hook;
}

std::string sizeLimit() { return std::to_string(kMaxFileSize >> 20) + " MiB"; }

std::string failure(const std::error_code& ec) { return "cannot be read: " + ec.message(); }

// errno after a failed open; streams do not promise it, so keep a fallback.
std::string openFailure() {
    if (errno == 0) return "cannot be read";
    return failure(std::error_code(errno, std::generic_category()));
}

// Reads `path`, naming `file` in errors (they differ once links are resolved).
std::string read(const fs::path& path, const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) throw FileReadError(file, "does not exist");
    if (ec) throw FileReadError(file, failure(ec));
    if (fs::is_directory(status)) throw FileReadError(file, "is a folder");
    if (!fs::is_regular_file(status)) throw FileReadError(file, "is not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) throw FileReadError(file, failure(ec));
    if (size > kMaxFileSize) throw FileReadError(file, "is larger than " + sizeLimit());
    if (const std::error_code fault = fileFault(path)) throw FileReadError(file, failure(fault));
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FileReadError(file, openFailure());
    // The size seen above may be stale (or 0, as for files the kernel makes up),
    // so the limit also holds while reading.
    std::string text;
    // Read at its size in one allocation: growing by chunks copies a large scene several times over.
    text.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxFileSize) throw FileReadError(file, "is larger than " + sizeLimit());
    }
    if (in.bad()) throw FileReadError(file, "cannot be read");
    return text;
}

// `path` with links resolved, or empty when it cannot be resolved.
fs::path resolved(const fs::path& path) {
    std::error_code ec;
    fs::path out = fs::weakly_canonical(path, ec);
    return ec ? fs::path() : out;
}

} // namespace

FileReadError::FileReadError(fs::path file, const std::string& reason)
    : std::runtime_error(file.string() + ": " + reason), file_(std::move(file)), reason_(reason) {}

std::string readFile(const fs::path& file) { return read(file, file); }

void setFileFaultHook(FileFaultHook hook) { faultHook() = std::move(hook); }

std::error_code fileFault(const fs::path& path) {
    const FileFaultHook& hook = faultHook();
    return hook ? hook(path) : std::error_code();
}

bool isInsideFolder(const fs::path& folder, const fs::path& path) {
    const fs::path root = resolved(folder);
    const fs::path target = resolved(path);
    if (root.empty() || target.empty()) return false;
    auto r = root.begin(), p = target.begin();
    for (; r != root.end() && !r->empty(); ++r, ++p)
        if (p == target.end() || *p != *r) return false;
    return p != target.end();
}

std::string readFileInside(const fs::path& folder, const fs::path& file) {
    if (!isInsideFolder(folder, file)) throw FileReadError(file, "leads outside " + folder.string());
    // The resolved path is what was checked, so that is what gets opened.
    return read(resolved(file), file);
}

} // namespace host
