#pragma once
// A fresh folder for one test's files, removed with all it holds afterwards,
// and whole-file reads and writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace testing_support {

inline std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates the folders on the way.
inline void writeFile(const std::filesystem::path& file, std::string_view bytes) {
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class ScratchFolder {
public:
    ScratchFolder() : path_(freshPath()) { clear(); }
    ~ScratchFolder() { remove(); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Leaves the folder empty.
    void clear() const {
        remove();
        std::filesystem::create_directories(path_);
    }

private:
    // The process and a serial keep parallel test programs and several folders of one test apart.
    static std::filesystem::path freshPath() {
        static int serial = 0;
        std::string name = "triform-" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
            name += "-" + std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '-';
        return std::filesystem::temp_directory_path() / name;
    }
    // A test may have taken the folder's permissions away.
    void remove() const {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }

    std::filesystem::path path_;
};

} // namespace testing_support
