/*
 * Parses the arguments, opens the content and prints what its check of the scenes warns about,
 * then the number of scenes. Warnings leave the status at 0, and nothing is caught here, so an
 * exception from loading reaches the caller.
 */
#include "check_command.h"

#include "engine/content/content.h"
#include "host/printable.h"

namespace {

constexpr const char* kCheckUsage = "usage: triform check [--content DIR]\n";

} // namespace

int runCheckCommand(const std::vector<std::string>& args, const std::filesystem::path& defaultContent,
                    std::ostream& out, std::ostream& err) {
    std::filesystem::path root = defaultContent;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--content" && i + 1 < args.size()) {
            // Steps past the folder name so the loop does not read it as an argument of its own.
            root = args[++i];
        } else if (args[i] == "--help") {
            out << kCheckUsage;
            return 0;
        } else {
            err << "triform check: unexpected \"" << host::printable(args[i]) << "\"\n" << kCheckUsage;
            return 2;
        }
    }
    const auto content = engine::Content::open(root);
    for (const std::string& w : content->checkAll())
        out << "warning: " << host::printable(w) << '\n';
    out << "checked " << content->scenes().size()
        << (content->scenes().size() == 1 ? " scene\n" : " scenes\n");
    return 0;
}
