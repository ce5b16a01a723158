#pragma once
// Takes access to a file or folder away for a test's duration: its permission
// bits stop an ordinary user, and, since they do not stop root, the file
// layer's fault hook refuses it and all below it when the test runs as root.
#include "host/file_read.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace testing_support {

class DeniedAccess {
public:
    explicit DeniedAccess(std::filesystem::path path)
        : path_(std::filesystem::absolute(std::move(path)).lexically_normal()),
          before_(std::filesystem::status(path_).permissions()) {
        std::filesystem::permissions(path_, std::filesystem::perms::none);
        if (::geteuid() == 0)
            host::setFileFaultHook([root = path_](const std::filesystem::path& p) {
                return isWithin(root, std::filesystem::absolute(p).lexically_normal())
                           ? std::make_error_code(std::errc::permission_denied)
                           : std::error_code();
            });
    }
    ~DeniedAccess() {
        host::setFileFaultHook({});
        std::error_code ec;
        std::filesystem::permissions(path_, before_, ec);
    }
    DeniedAccess(const DeniedAccess&) = delete;
    DeniedAccess& operator=(const DeniedAccess&) = delete;

private:
    static bool isWithin(const std::filesystem::path& root, const std::filesystem::path& p) {
        auto r = root.begin(), q = p.begin();
        for (; r != root.end(); ++r, ++q)
            if (q == p.end() || *q != *r) return false;
        return true;
    }

    std::filesystem::path path_;
    std::filesystem::perms before_;
};

} // namespace testing_support
