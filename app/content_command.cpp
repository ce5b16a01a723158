/*
 * Rewrites content JSON in one fixed layout, or lists the files whose layout differs. The files
 * come from the arguments or, without any, from a sorted walk of the content folder; each is read,
 * parsed and turned back into text, and the result is compared with what was read. A differing
 * file is rewritten or only named, and the counts of differing and failed files settle the exit
 * status.
 */
#include "content_command.h"

#include "engine/content/content_error.h"
#include "engine/content/content_reader.h"
#include "engine/content/json_writer.h"
#include "host/file_read.h"

#include <algorithm>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: triform content fmt [--check] [--content DIR] [FILE...]\n";

struct Options {
    bool check = false;
    std::optional<fs::path> content;
    std::vector<fs::path> files;
};

// Every .json file under `root`, in a fixed order so runs list them alike.
std::vector<fs::path> contentFiles(const fs::path& root) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".json" && entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void writeText(const fs::path& file, const std::string& text) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (stream) stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so the test below also sees a failure of that last
    // write.
    stream.close();
    if (!stream) throw engine::ContentError(file.string(), 0, 0, "cannot be written");
}

} // namespace

int runContentCommand(const std::vector<std::string>& args, const fs::path& defaultContent, std::ostream& out,
                      std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "help")) {
        out << kUsage;
        return 0;
    }
    // Returns the status so that a bad argument can be reported and the function left in one
    // statement.
    auto usage = [&](const std::string& what) {
        err << "triform content: " << what << '\n' << kUsage;
        return 2;
    };
    if (args.empty()) return usage("missing sub-command");
    if (args[0] != "fmt") return usage("unknown sub-command \"" + args[0] + "\"");
    Options o;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--check") {
            o.check = true;
        } else if (args[i] == "--content") {
            if (i + 1 >= args.size()) return usage("--content needs a folder");
            o.content = args[++i];
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            return usage("unknown option \"" + args[i] + "\"");
        } else {
            o.files.push_back(args[i]);
        }
    }

    const fs::path root = o.content.value_or(defaultContent);
    // Noted before the list is filled, as it also picks the reader: listed files go through
    // readContentFile with the root, named ones are read by their plain path.
    const bool inContent = o.files.empty();
    if (inContent) {
        try {
            o.files = contentFiles(root);
        } catch (const fs::filesystem_error& e) {
            err << root.string() << ": the content folder cannot be listed: " << e.code().message() << '\n';
            return 2;
        }
    }
    int faults = 0;
    int notCanonical = 0;
    for (const fs::path& file : o.files) {
        // Caught per file, so one that fails is reported and counted and the rest are still
        // handled.
        try {
            const std::string text = inContent ? engine::readContentFile(root, file) : host::readFile(file);
            const std::string canonical =
                engine::json::write(engine::ContentReader(file.string()).parse(text));
            // An exact comparison, so blanks count; a file that already matches is neither written
            // nor named.
            if (canonical == text) continue;
            ++notCanonical;
            if (!o.check) writeText(file, canonical);
            out << (o.check ? "" : "formatted ") << file.string() << '\n';
        } catch (const std::runtime_error& e) {
            err << e.what() << '\n';
            ++faults;
        }
    }
    // A failed file outranks one out of layout, so 2 wins over 1 when both occur.
    if (faults) return 2;
    if (o.check && notCanonical) {
        err << "triform content: " << notCanonical << (notCanonical == 1 ? " file is" : " files are")
            << " not in the canonical layout; run `triform content fmt`\n";
        return 1;
    }
    return 0;
}
