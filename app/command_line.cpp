/*
 * Turns the words after the program name into a CommandLine, or throws UsageError with what is
 * wrong. The first word picks the verb; play, run and demo then share one loop, sessionOptions,
 * which draws words from an Options cursor, offers them to playOption first when the verb is play,
 * and fills the session fields itself. Small converters check the text and range of each number as
 * it is read. The cml words are passed on unparsed.
 */
#include "command_line.h"

#include "script_values.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace app {

const char* const kDemoUsage =
    R"(  triform demo [--seed N] [--fps F] [--settings PATH] [--content DIR] [--sounds]
      the built-in scripted play-through, then a summary line
)";

const char* const kRunUsage = R"(  triform run [SCENE] [--script FILE] [--frames N] [--seconds S] [--fps F]
              [--settings PATH] [--content DIR] [--seed N] [--sounds]
      runs SCENE headless with a script (default: the scene of the script's
      first line "# scene: NAME", else the bootstrap scene);
      --sounds logs every clip played as "sound OBJECT CLIP"
)";

const char* const kPlayUsage =
    R"(  triform play [SCENE] [--settings PATH] [--seed N] [--width W --height H] [--script FILE]
               [--screenshot T:FILE ...] [--frames N] [--font FILE] [--stats] [--content DIR]
               [--record FILE] [--unpaced]
      the game in a window, paced to the game's target frame rate (else 60); with --script it
      runs on fixed frames and --screenshot writes the frame at unscaled time T to a PNG;
      --record writes live play to FILE as a script that replays it; --unpaced (benchmarks)
      runs live frames as fast as they come
)";

// Built from the three texts above, so the full usage and each verb's own `--help` cannot drift
// apart.
const std::string kUsage = std::string("usage:\n") + kDemoUsage + kRunUsage + kPlayUsage +
                           R"(  triform cml ...
      markup-document tools (triform cml --help)
  triform bake [--content DIR] [--check]
      bakes every scene's navigation mesh, or checks the bakes (triform bake --help)
  triform check [--content DIR]
      parses and checks every scene and its bake, as a run loads it (a run checks its
      start scene when it starts, the others when they load)
  triform content fmt [--check] [--content DIR] [FILE...]
      puts content JSON files in their canonical layout; --check only lists those that are not
  triform --help
)";

namespace {

// A cursor over the arguments. After name(), call value() or noValue() to settle whether an
// attached `=value` is used or refused. The argument list is held by reference and must outlive
// the cursor.
class Options {
public:
    Options(const std::vector<std::string>& args, size_t from) : args_(args), next_(from) {}

    bool done() const { return next_ >= args_.size(); }

    // An option's name, with an "--name=value" value kept for value().
    std::string name() {
        std::string word = args_[next_++];
        // Clears a value left from the word before, so it cannot be taken for this option's.
        pending_.reset();
        const size_t eq = word.find('=');
        // Only words with `--` are split: `--fps=30` gives the name `--fps` and the value `30`,
        // while a scene name holding `=` stays whole.
        if (word.rfind("--", 0) == 0 && eq != std::string::npos) {
            pending_ = word.substr(eq + 1);
            word.resize(eq);
        }
        return word;
    }
    std::string value(const std::string& option) {
        // An attached value wins over the next word, even when empty: `--settings=` yields an
        // empty text and does not swallow what follows.
        if (pending_) return *std::exchange(pending_, std::nullopt);
        if (done()) throw UsageError(option + " needs a value");
        return args_[next_++];
    }
    void noValue(const std::string& option) const {
        if (pending_) throw UsageError(option + " takes no value");
    }

private:
    const std::vector<std::string>& args_;
    size_t next_;
    std::optional<std::string> pending_;
};

int count(const std::string& option, const std::string& text) {
    auto n = parseInt(text);
    if (!n || *n < 0) throw UsageError(option + " needs a whole number of frames, not \"" + text + "\"");
    return *n;
}

float positive(const std::string& option, const std::string& text) {
    auto f = parseFloat(text);
    if (!f || *f <= 0) throw UsageError(option + " needs a positive number, not \"" + text + "\"");
    return *f;
}

std::uint64_t seed(const std::string& text) {
    std::uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    // from_chars into an unsigned type takes no sign or leading blank, and stopping short of the
    // end is refused, so `-1`, ` 7` and `7x` all fail. A number past 64 bits comes back as an
    // error in `ec`.
    if (text.empty() || ec != std::errc() || p != end)
        throw UsageError("--seed needs a non-negative whole number, not \"" + text + "\"");
    return v;
}

int pixels(const std::string& option, const std::string& text) {
    auto n = parseInt(text);
    if (!n || *n < 64 || *n > 8192)
        throw UsageError(option + " needs 64 to 8192 pixels, not \"" + text + "\"");
    return *n;
}

PlayOptions::Screenshot screenshot(const std::string& text) {
    const size_t colon = text.find(':');
    // Splits at the first colon, so the path may hold more: `1.5:a:b.png` is time 1.5 and file
    // `a:b.png`.
    const auto at = colon == std::string::npos ? std::nullopt : parseFloat(text.substr(0, colon));
    // The order matters: without a colon `at` is empty and the test ends before `colon + 1` could
    // wrap to 0.
    if (!at || *at < 0 || colon + 1 >= text.size())
        throw UsageError("--screenshot needs T:FILE (unscaled seconds, then a PNG path), not \"" + text +
                         "\"");
    return {*at, text.substr(colon + 1)};
}

// Options only a window takes; false for any other.
bool playOption(PlayOptions& p, const std::string& opt, Options& o) {
    if (opt == "--width") {
        p.width = pixels(opt, o.value(opt));
    } else if (opt == "--height") {
        p.height = pixels(opt, o.value(opt));
    } else if (opt == "--screenshot") {
        p.screenshots.push_back(screenshot(o.value(opt)));
    } else if (opt == "--font") {
        p.font = o.value(opt);
    } else if (opt == "--stats") {
        o.noValue(opt);
        p.stats = true;
    } else if (opt == "--unpaced") {
        o.noValue(opt);
        p.unpaced = true;
    } else if (opt == "--record") {
        p.record = o.value(opt);
    } else {
        return false;
    }
    return true;
}

// `isRun` is true for play as well, which takes run's scene, script and limit options; with demo
// they fall through to the errors at the end.
void sessionOptions(CommandLine& cl, Options& o, bool isRun) {
    const bool isPlay = cl.verb == Verb::Play;
    while (!o.done()) {
        const std::string opt = o.name();
        SessionOptions& s = cl.session;
        // playOption takes the value too when it knows the option and touches nothing when it does
        // not, so the tests below still find the value waiting.
        if (isPlay && playOption(cl.play, opt, o)) {
            continue;
        } else if (opt == "--seed") {
            s.seed = seed(o.value(opt));
        } else if (opt == "--fps") {
            s.fps = positive(opt, o.value(opt));
        } else if (opt == "--settings") {
            s.settings = o.value(opt);
            if (s.settings.empty()) throw UsageError("--settings needs a path");
            cl.settingsGiven = true;
        } else if (opt == "--content") {
            s.content = o.value(opt);
            cl.contentGiven = true;
        } else if (opt == "--sounds") {
            o.noValue(opt);
            s.logSounds = true;
        } else if (isRun && opt == "--script") {
            s.script = o.value(opt);
        } else if (isRun && opt == "--frames") {
            s.limits.frames = count(opt, o.value(opt));
        } else if (isRun && opt == "--seconds") {
            s.limits.seconds = positive(opt, o.value(opt));
        } else if (opt.rfind("-", 0) == 0) {
            // Tested before the scene name, so a mistyped option is reported instead of being
            // taken for a scene.
            throw UsageError("unknown option \"" + opt + "\"");
        } else if (isRun && !s.scene) {
            o.noValue(opt);
            // Only the first free word becomes the scene; a second one meets the error below.
            s.scene = opt;
        } else {
            throw UsageError("unexpected argument \"" + opt + "\"");
        }
    }
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    if (args.empty()) throw UsageError("no command given");
    const std::string& verb = args[0];
    if (verb == "--help" || verb == "-h" || verb == "help") {
        if (args.size() > 1) throw UsageError("--help takes no arguments");
        cl.verb = Verb::Help;
    } else if (verb == "cml") {
        cl.verb = Verb::Cml;
        // Passed on before the help test below, so `triform cml --help` reaches the help of that
        // tool.
        cl.cmlArgs.assign(args.begin() + 1, args.end());
    } else if (verb != "cml" && args.size() > 1 &&
               std::any_of(args.begin() + 1, args.end(),
                           [](const std::string& a) { return a == "--help" || a == "-h"; })) {
        // Help anywhere after the verb wins over mistakes in the other words, as those are not
        // parsed. A verb without a text of its own leaves just the heading, which the test below
        // reports as unknown.
        cl.verb = Verb::Help;
        cl.help = std::string("usage:\n") + (verb == "play"   ? kPlayUsage
                                             : verb == "run"  ? kRunUsage
                                             : verb == "demo" ? kDemoUsage
                                                              : "");
        if (cl.help == "usage:\n") throw UsageError("unknown command \"" + verb + "\"");
    } else if (verb == "play") {
        cl.verb = Verb::Play;
        Options o(args, 1);
        sessionOptions(cl, o, true);
        if (cl.play.record && cl.session.script)
            throw UsageError("--record writes down live play; it takes no --script");
    } else if (verb == "demo" || verb == "run") {
        cl.verb = verb == "demo" ? Verb::Demo : Verb::Run;
        Options o(args, 1);
        sessionOptions(cl, o, cl.verb == Verb::Run);
    } else {
        throw UsageError("unknown command \"" + verb + "\"");
    }
    return cl;
}

} // namespace app
