// OpenFile refuses what is not a document file of sane size with an IoError
// naming the path, before reading any of it.
#include "host/file_read.h"
#include "markup/cml.h"
#include "markup/errors.h"
#include "markup_test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using markup_test::ScratchDir;

TEST(CmlOpenFile, RefusesFoldersDevicesPipesAndOversizeFiles) {
    const struct {
        const char* name;
        std::function<fs::path(const ScratchDir&)> arrange;
        const char* reason;
    } cases[] = {
        {"folder", [](const ScratchDir& dir) { return dir.path(); }, "is a folder"},
        {"device", [](const ScratchDir&) { return fs::path("/dev/zero"); }, "is not a regular file"},
        {"pipe",
         [](const ScratchDir& dir) {
             EXPECT_EQ(::mkfifo((dir / "pipe.cml").c_str(), 0600), 0);
             return dir / "pipe.cml";
         },
         "is not a regular file"},
        {"oversize",
         [](const ScratchDir& dir) {
             markup_test::writeBytes(dir / "big.cml", "");
             fs::resize_file(dir / "big.cml", host::kMaxFileSize + 1);
             return dir / "big.cml";
         },
         "is larger than 32 MiB"},
    };
    for (const auto& c : cases) {
#ifdef __EMSCRIPTEN__
        // Node's file layer, under the browser build's tests, makes a named pipe a plain file.
        if (std::string_view(c.name) == "pipe") continue;
#endif
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const fs::path path = c.arrange(dir);
        markup::CML doc;
        try {
            doc.OpenFile(path);
            ADD_FAILURE() << "opened";
        } catch (const markup::IoError& e) {
            EXPECT_EQ(e.path(), path);
            EXPECT_EQ(std::string(e.what()), "cannot read '" + path.string() + "': " + c.reason);
        }
    }
}
