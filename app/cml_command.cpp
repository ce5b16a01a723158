/*
 * Reads a markup document and reports on it, prints it back as text, or picks nodes out of it.
 * runCmlCommand answers help first, then parses the options its sub-command allows, loads the file
 * and hands both to check, fmt or query, whose return value is the exit status. Mistakes in the
 * arguments travel as UsageError to one handler that prints the usage, and they are found before
 * the document is opened.
 */
#include "cml_command.h"

#include "markup/cml.h"
#include "markup/errors.h"
#include "markup/text.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>

namespace {

constexpr const char* kUsage = "usage: triform cml check FILE\n"
                               "       triform cml fmt FILE [-o OUT] [--ids]\n"
                               "       triform cml query FILE --type T [--field F [--value V]]\n"
                               "status: 0 done, 1 a query without matches, 2 a bad document, file or usage\n";

// Kept apart from the markup errors so that only a wrong command line gets the usage text printed
// after it.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    std::string file;
    std::optional<std::string> output, type, field, value;
    bool ids = false;
};

// Reads FILE and the options a sub-command allows; `valued` lists the options that take a value.
Options parseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                     const std::vector<std::string>& flags) {
    Options o;
    bool haveFile = false;
    auto contains = [](const std::vector<std::string>& list, const std::string& word) {
        for (const std::string& w : list)
            if (w == word) return true;
        return false;
    };
    // Starts at 1, as args[0] is the sub-command; the caller must pass at least that word.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (contains(valued, word)) {
            if (i + 1 >= args.size()) throw UsageError(word + " needs a value");
            // The next word is taken whatever it looks like, so `--value -5` searches for the text
            // `-5`.
            const std::string& v = args[++i];
            if (word == "-o") o.output = v;
            if (word == "--type") o.type = v;
            if (word == "--field") o.field = v;
            if (word == "--value") o.value = v;
        } else if (contains(flags, word)) {
            // Only fmt passes a flag, `--ids`, so a hit can mean nothing else; a second flag would
            // have to be told apart here.
            o.ids = true;
        } else if (word.size() > 1 && word[0] == '-') {
            throw UsageError("unknown option '" + word + "' for " + args[0]);
        } else if (haveFile) {
            throw UsageError("more than one FILE given to " + args[0]);
        } else {
            // A lone `-` also lands here, as a plain file name.
            o.file = word;
            haveFile = true;
        }
    }
    if (!haveFile) throw UsageError(args[0] + " needs a FILE");
    return o;
}

int check(const Options& o, markup::CML& doc, std::ostream& out, std::ostream& err) {
    // Types in the order they first appear.
    std::vector<std::pair<std::string, int>> types;
    // Maps a type to its index in `types`: for nodes A, B, A the third finds index 0 again, giving
    // A: 2 and B: 1 in order of appearance.
    std::map<std::string, std::size_t> seen;
    int faults = 0;
    for (int i = 0; i < doc.Count(); ++i) {
        const markup::cmlData& node = *doc[i];
        auto [it, fresh] = seen.try_emplace(node.data_type, types.size());
        if (fresh) types.emplace_back(node.data_type, 0);
        ++types[it->second].second;
        try {
            // The result is dropped: the call is made for the FormatError it may throw, caught per
            // node so that the count goes on.
            node.ID();
        } catch (const markup::FormatError& e) {
            err << o.file << ": node " << i << " <" << node.data_type << ">: " << e.what() << '\n';
            ++faults;
        }
    }
    const bool hasHeader = doc.ContainsANodeOfType("CML Header");
    const float version = doc.DocumentCMLVersion();
    out << o.file << ": " << doc.Count() << (doc.Count() == 1 ? " node" : " nodes") << '\n';
    out << "version: " << (hasHeader ? markup::text::formatFloat(version) : "none (no header)") << '\n';
    out << "types:\n";
    for (const auto& [type, count] : types)
        out << "  " << type << ": " << count << '\n';
    if (version > markup::CML::CMLVersion) {
        err << o.file << ": document version " << markup::text::formatFloat(version)
            << " is newer than this library's " << markup::text::formatFloat(markup::CML::CMLVersion) << '\n';
        ++faults;
    }
    return faults ? 2 : 0;
}

int fmt(const Options& o, markup::CML& doc, std::ostream& out, std::ostream& err) {
    const std::string text = doc.ToString(o.ids);
    if (!o.output) {
        out << text;
        return 0;
    }
    std::ofstream file(*o.output, std::ios::binary | std::ios::trunc);
    if (file) file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the test below.
    file.close();
    if (!file) {
        err << "triform cml: cannot write '" << *o.output << "'\n";
        return 2;
    }
    return 0;
}

int query(const Options& o, markup::CML& doc, std::ostream& out, std::ostream& err) {
    int matches = 0;
    // The type is dereferenced without a test, as runCmlCommand has refused a query without
    // `--type`.
    for (const markup::cmlDataRef& node : doc.AllDataOfType(*o.type)) {
        if (o.field) {
            const auto text = node->defined.find(*o.field);
            // A node lacking the field is passed over; without `--value`, having the field is
            // enough.
            if (!text || (o.value && *text != *o.value)) continue;
        }
        out << node->ToString(true) << '\n';
        ++matches;
    }
    if (matches == 0) {
        err << o.file << ": no matching nodes\n";
        return 1;
    }
    return 0;
}

} // namespace

int runCmlCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const auto isHelp = [](const std::string& a) { return a == "--help" || a == "-h"; };
    // Any word may ask for help, even one standing where an option's value belongs, and this is
    // settled before parsing can object.
    if ((!args.empty() && args[0] == "help") || std::any_of(args.begin(), args.end(), isHelp)) {
        out << kUsage;
        return 0;
    }
    try {
        if (args.empty()) throw UsageError("missing sub-command");
        const std::string& command = args[0];
        Options o;
        if (command == "check") {
            o = parseOptions(args, {}, {});
        } else if (command == "fmt") {
            o = parseOptions(args, {"-o"}, {"--ids"});
        } else if (command == "query") {
            o = parseOptions(args, {"--type", "--field", "--value"}, {});
            if (!o.type) throw UsageError("query needs --type T");
            if (o.value && !o.field) throw UsageError("--value needs --field");
        } else {
            throw UsageError("unknown sub-command '" + command + "'");
        }

        markup::CML doc;
        try {
            // A file that cannot be read is no usage mistake, so it is handled here, without the
            // usage text.
            doc.OpenFile(o.file);
        } catch (const markup::IoError& e) {
            err << "triform cml: " << e.what() << '\n';
            return 2;
        }
        if (command == "check") return check(o, doc, out, err);
        if (command == "fmt") return fmt(o, doc, out, err);
        return query(o, doc, out, err);
    } catch (const UsageError& e) {
        err << "triform cml: " << e.what() << '\n' << kUsage;
        return 2;
    }
}
