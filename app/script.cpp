/*
 * Turns the text of a runner script into a list of checked commands. readScript loads the file and
 * hands its text to parseScript, which cuts it into lines, has each one lexed and gives the words
 * of a line that has some to a fresh LineParser. That parser reads the words from left to right
 * through one cursor and looks up keys, component kinds, fields and operations on the way, so a
 * command carries pointers to the type information it needs. The first fault throws ScriptError,
 * so a caller gets the whole script or nothing.
 */
#include "script.h"

#include "host/file_read.h"
#include "script_lexer.h"

namespace app {

namespace {

// Reads one line. It keeps references to the lexed line and the file name, so it must not outlive
// either; parseScript uses it as a temporary within one statement.
class LineParser {
public:
    LineParser(const LexedLine& line, const std::string& file, int number)
        : line_(line), file_(file), number_(number) {}

    // Never returns, which is why callers can test an optional, call this on failure and
    // dereference the optional on the next line.
    [[noreturn]] void fail(const std::string& what) const {
        throw ScriptError(file_ + ":" + std::to_string(number_) + ": " + what);
    }

    bool more() const { return next_ < line_.words.size(); }
    // The only way the cursor moves forward. The returned word belongs to the lexed line, so it
    // stays valid while later words are taken; `what` serves only the message for a line that ends
    // too soon.
    const Word& take(const char* what) {
        if (!more()) fail("missing " + std::string(what));
        return line_.words[next_++];
    }
    void end() const {
        if (more()) fail("unexpected \"" + line_.words[next_].text + "\"");
    }
    // Has no bounds check: call it only once more() or left() has shown that a word remains.
    const Word& peek() const { return line_.words[next_]; }
    size_t left() const { return line_.words.size() - next_; }
    // What follows the word just taken, as written.
    std::string rest() const {
        // Needs at least one word taken, since it starts from the end of the previous one. It
        // copies from the line rather than joining words, so quotes survive: after the verb in `at
        // 2 probe active "Big Door"` it gives `active "Big Door"`.
        const size_t from = line_.text.find_first_not_of(" \t", line_.words[next_ - 1].end);
        return from == std::string::npos ? std::string() : line_.text.substr(from);
    }

    // Reads the time prefix, then the verb, then the operands that verb takes. For example `at 1.5
    // mouse 0 hold 0.5` becomes When::At with at = 1.5, Op::MouseHold, mouse = 0 and seconds =
    // 0.5.
    Command parse() {
        Command c;
        c.line = number_;
        prefix(c);
        const std::string verb = take("command").text;
        if (verb == "press" || verb == "release") {
            c.op = verb == "press" ? Op::Press : Op::Release;
            c.key = key();
        } else if (verb == "down") {
            c.op = Op::Down;
            c.key = key();
        } else if (verb == "hold") {
            c.op = Op::Hold;
            c.key = key();
            c.seconds = seconds();
        } else if (verb == "mouse") {
            mouse(c);
        } else if (verb == "pointer") {
            c.op = Op::Pointer;
            c.point.x = number(take("pointer x").text, "pointer x");
            c.point.y = number(take("pointer y").text, "pointer y");
        } else if (verb == "axis") {
            c.op = Op::Axis;
            c.name = take("axis name").text;
            // Only the bare word is the keyword; a quoted "clear" falls through to the number
            // check and is refused there.
            if (more() && peek().text == "clear" && !peek().quoted) {
                take("clear");
                c.op = Op::ClearAxis;
            } else {
                c.amount = number(take("axis value").text, "axis value");
                // Without a duration, seconds keeps its default of -1, and the runner then plans
                // no release for the axis.
                if (more()) c.seconds = seconds();
            }
        } else if (verb == "length") {
            c.op = Op::FrameLength;
            c.seconds = number(take("frame length").text, "frame length");
            // Written as a negated comparison so that a NaN is refused along with zero and
            // negative lengths.
            if (!(c.seconds > 0)) fail("a frame length must be positive");
            if (c.when == When::Before) fail("a frame length belongs to a frame: use \"frame N length S\"");
        } else if (verb == "screen") {
            c.op = Op::Screen;
            c.point.x = number(take("screen width").text, "screen width");
            c.point.y = number(take("screen height").text, "screen height");
            if (c.point.x < 1 || c.point.y < 1) fail("a screen is at least one pixel each way");
        } else if (verb == "touch") {
            touch(c);
        } else if (verb == "type") {
            c.op = Op::Type;
            const Word& w = take("text to type");
            // A quoted word is typed as it stands, while a bare one must be a code point: `type
            // "U+41"` types four characters and `type U+41` types A.
            c.name = w.quoted ? w.text : codePoint(w.text);
        } else if (verb == "erase" || verb == "submit") {
            c.op = verb == "erase" ? Op::Erase : Op::Submit;
        } else if (verb == "call") {
            call(c);
        } else if (verb == "set") {
            set(c);
        } else if (verb == "setting") {
            c.op = Op::Setting;
            c.name = take("setting key").text;
            const Word& v = take("setting value");
            // Quotes force a string: "5" is stored as text, while a bare 5 is left to
            // parseSettingValue to give a type.
            c.setting = v.quoted ? host::Value(v.text) : parseSettingValue(v.text);
        } else if (verb == "click") {
            c.op = Op::Click;
            c.object = take("object").text;
        } else if (verb == "tap") {
            tap(c);
        } else if (verb == "load") {
            c.op = Op::Load;
            c.name = take("scene name").text;
        } else if (verb == "quit") {
            c.op = Op::Quit;
        } else if (verb == "probe") {
            // Must come before probe(c), which moves the cursor past the words that are to be
            // echoed in the output.
            c.probe = rest();
            probe(c);
        } else {
            fail("unknown command \"" + verb + "\"");
        }
        // Each verb takes just the words it knows, so a leftover word is caught here once for all
        // of them.
        end();
        // Commands before the first frame run while no scene is loaded, so no object can be found.
        if (c.when == When::Before && !c.object.empty())
            fail("\"" + c.object +
                 "\" is a scene object, and no scene is loaded before the first frame; "
                 "use \"frame 1\"");
        return c;
    }

private:
    // Fills in `when` together with the one field that goes with it, `at` or `frame`. It runs
    // before the verb is read because some verbs check `when`.
    void prefix(Command& c) {
        const std::string p = take("time prefix").text;
        if (p == "before") {
            c.when = When::Before;
        } else if (p == "at") {
            c.when = When::At;
            c.at = number(take("time after \"at\"").text, "time");
            if (c.at < 0) fail("a time must not be negative");
        } else if (p == "frame") {
            c.when = When::Frame;
            const std::string n = take("frame number").text;
            auto f = parseInt(n);
            // Frames count from 1; what should happen ahead of frame 1 is written with `before`.
            if (!f || *f < 1) fail("a frame number is an integer from 1, not \"" + n + "\"");
            c.frame = *f;
        } else {
            fail("expected a time prefix (before, at T or frame N), not \"" + p + "\"");
        }
    }

    // "U+22": the one character a quoted word cannot hold, or any other, as UTF-8.
    std::string codePoint(const std::string& text) const {
        unsigned long v = 0;
        // The order of these tests matters: length and digits are checked first, so std::stoul
        // sees one to six hexadecimal digits and can neither throw nor overflow. The last test
        // stores the value in v and also holds it to the Unicode limit.
        if (text.size() < 3 || text.size() > 8 || text.compare(0, 2, "U+") != 0 ||
            text.find_first_not_of("0123456789ABCDEFabcdef", 2) != std::string::npos ||
            (v = std::stoul(text.substr(2), nullptr, 16)) > 0x10FFFF)
            fail("typed text is quoted, or a code point in hexadecimal such as U+22, not \"" + text + "\"");
        std::string out;
        const auto byte = [&](unsigned long b) { out += static_cast<char>(b); };
        if (v < 0x80) {
            byte(v);
        } else if (v < 0x800) {
            // Two bytes: U+E9 gives C3 A9, the top five bits in the first byte and the low six in
            // the second.
            byte(0xC0 | (v >> 6));
            byte(0x80 | (v & 0x3F));
        } else if (v < 0x10000) {
            // Three bytes: U+20AC gives E2 82 AC.
            byte(0xE0 | (v >> 12));
            byte(0x80 | ((v >> 6) & 0x3F));
            byte(0x80 | (v & 0x3F));
        } else {
            // Four bytes: U+1F600 gives F0 9F 98 80.
            byte(0xF0 | (v >> 18));
            byte(0x80 | ((v >> 12) & 0x3F));
            byte(0x80 | ((v >> 6) & 0x3F));
            byte(0x80 | (v & 0x3F));
        }
        return out;
    }

    // `what` names the operand in the message, so a bad second coordinate is reported as such and
    // not just as a bad number.
    float number(const std::string& text, const char* what) const {
        auto f = parseFloat(text);
        if (!f) fail("the " + std::string(what) + " must be a number, not \"" + text + "\"");
        return *f;
    }

    // Zero is allowed. A negative duration has to be refused because a negative Command::seconds
    // means that none was given.
    float seconds() {
        const float s = number(take("seconds").text, "duration");
        if (s < 0) fail("a duration must not be negative");
        return s;
    }

    host::Key key() {
        const std::string name = take("key name").text;
        auto k = host::keyFromName(name);
        // Key::None is refused as well as an unknown name, so a parsed key command holds a real
        // key.
        if (!k || *k == host::Key::None) fail("unknown key \"" + name + "\"");
        return *k;
    }

    // A press and release at once at screen pixel X, Y from the bottom-left corner.
    void tap(Command& c) {
        // The point is kept as written, counted from the bottom; the runner turns y over when it
        // knows the screen height.
        c.op = Op::Tap;
        c.point.x = number(take("tap x").text, "tap x");
        c.point.y = number(take("tap y").text, "tap y");
    }

    // The button comes before the action, as in `mouse 1 press`. Only `hold` reads a duration; the
    // other actions leave seconds negative, which for a press means release on the next frame.
    void mouse(Command& c) {
        const std::string n = take("mouse button").text;
        auto b = parseInt(n);
        if (!b || *b < 0 || *b > 2) fail("a mouse button is 0, 1 or 2, not \"" + n + "\"");
        c.mouse = *b;
        const std::string action = take("mouse action (press, hold, down or release)").text;
        if (action == "press") {
            c.op = Op::MousePress;
        } else if (action == "down") {
            c.op = Op::MouseDown;
        } else if (action == "hold") {
            c.op = Op::MouseHold;
            c.seconds = seconds();
        } else if (action == "release") {
            c.op = Op::MouseRelease;
        } else {
            fail("a mouse action is press, hold, down or release, not \"" + action + "\"");
        }
    }

    // A finger's press, drag or release on the widgets at a screen pixel from the top-left corner.
    // Lines recorded before fingers were told apart name none: theirs is finger 0.
    void touch(Command& c) {
        c.op = Op::Touch;
        // The finger is optional, so the word is only looked at until it proves to be an integer:
        // `touch 2 press 10 20` is finger 2, and `touch press 10 20` leaves finger at 0 with
        // `press` still to be taken.
        if (more() && !peek().quoted)
            if (const auto f = parseInt(peek().text)) {
                if (*f < 0 || *f >= kFingers)
                    fail("a finger is a number from 0 to " + std::to_string(kFingers - 1) + ", not \"" +
                         peek().text + "\"");
                c.finger = *f;
                take("finger");
            }
        // All three actions share Op::Touch, so the action travels as text in `name`.
        c.name = take("touch action (press, drag or release)").text;
        if (c.name != "press" && c.name != "drag" && c.name != "release")
            fail("a touch is a press, drag or release, not \"" + c.name + "\"");
        c.point.x = number(take("touch x").text, "touch x");
        c.point.y = number(take("touch y").text, "touch y");
    }

    // "Kind.member" with a registered kind.
    std::string member(Command& c) {
        // Splits at the first dot and needs text on both sides of it: "A.b.c" is kind A with
        // member "b.c", while ".b" and "A." are refused.
        const std::string text = take("Component.member").text;
        const size_t dot = text.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
            fail("expected Component.member, not \"" + text + "\"");
        // Leaves the kind in c.type, where field() and call() look the returned member name up.
        c.type = host::findType(text.substr(0, dot));
        if (!c.type) fail("unknown component kind \"" + text.substr(0, dot) + "\"");
        return text.substr(dot + 1);
    }

    // Sets both c.type and c.field, which value() and the runner rely on.
    const host::FieldInfo& field(Command& c) {
        const std::string name = member(c);
        c.field = c.type->field(name);
        if (!c.field) fail(c.type->name + " has no field \"" + name + "\"");
        return *c.field;
    }

    // The runner passes no component when it reads or writes a static field, so a field that needs
    // an object has to be stopped here.
    void staticField(Command& c) {
        if (!field(c).isStatic)
            fail(c.type->name + "." + c.field->name + " is not a static field; name an object");
    }

    // Call only after field() or staticField(), because c.field decides how the word is parsed and
    // which range applies.
    void value(Command& c) {
        std::string error;
        auto v = parseFieldValue(c.field->type, take("value").text, error);
        if (!v) fail(error);
        // A reference is resolved only during the run, so just a literal can be held against the
        // field's range at this point.
        if (c.field->range && !v->isReference)
            if (auto outside = c.field->range->firstOutside(v->literal))
                fail(c.field->range->fault(c.type->name + "." + c.field->name, *outside));
        c.value = std::move(*v);
        c.hasValue = true;
    }

    // With no argument given, hasValue stays false and the runner passes an empty value; that is
    // accepted only for an operation declared to take none.
    void call(Command& c) {
        c.op = Op::Call;
        c.object = take("object").text;
        const std::string name = member(c);
        c.operation = c.type->operation(name);
        if (!c.operation) fail(c.type->name + " has no operation \"" + name + "\"");
        if (!more()) {
            if (c.operation->arg != host::ArgKind::None)
                fail(c.type->name + "." + name + " needs an argument");
            return;
        }
        std::string error;
        auto v = parseArgument(c.operation->arg, take("argument").text, error);
        if (!v) fail(error);
        c.value = std::move(*v);
        c.hasValue = true;
    }

    // With kind Lamp, `set Door Lamp.on true` has three words and names an object, and `set
    // Lamp.on true` has two and is static. `set Door true` has no dot in its first word, so it is
    // read as an object and then fails on "true" with the message that Component.member was
    // expected.
    void set(Command& c) {
        // Two words are a static field and its value, unless the first names no member.
        if (left() >= 3 || (left() == 2 && peek().text.find('.') == std::string::npos)) {
            c.op = Op::Set;
            c.object = take("object").text;
            field(c);
        } else {
            c.op = Op::SetStatic;
            staticField(c);
        }
        value(c);
    }

    // A first word acts as a keyword only when it is bare. An object whose name is one of the
    // keywords can therefore be probed by quoting it, as in `probe "active" Lamp.on`.
    void probe(Command& c) {
        const Word& first = take("what to probe");
        const bool keyword = !first.quoted && more();
        // These four stand alone. If another word follows, as in `probe volume Lamp.on`, the first
        // is taken as an object's name instead.
        if (!first.quoted && !more() &&
            (first.text == "timescale" || first.text == "volume" || first.text == "banner" ||
             first.text == "advert")) {
            c.op = first.text == "timescale" ? Op::ProbeTimeScale
                   : first.text == "volume"  ? Op::ProbeVolume
                   : first.text == "banner"  ? Op::ProbeBanner
                                             : Op::ProbeAdvert;
        } else if (keyword && first.text == "setting") {
            c.op = Op::ProbeSetting;
            c.name = take("setting key").text;
        } else if (keyword && first.text == "animator") {
            c.op = Op::ProbeAnimator;
            c.object = take("object").text;
            c.name = take("animator parameter").text;
        } else if (keyword && (first.text == "active" || first.text == "position" || first.text == "text" ||
                               first.text == "velocity")) {
            c.op = first.text == "active"     ? Op::ProbeActive
                   : first.text == "position" ? Op::ProbePosition
                   : first.text == "text"     ? Op::ProbeText
                                              : Op::ProbeVelocity;
            c.object = take("object").text;
        } else if (more()) {
            c.op = Op::ProbeField;
            c.object = first.text;
            field(c);
        } else {
            // The single word is itself the Kind.member, so the cursor steps back for staticField
            // to take it again.
            --next_;
            c.op = Op::ProbeStatic;
            staticField(c);
        }
    }

    const LexedLine& line_;
    const std::string& file_;
    int number_;
    // Index of the next word to take; it equals the word count once the line is used up.
    size_t next_ = 0;
};

// The NAME of a line "# scene: NAME", which is still a comment to the lexer.
std::optional<std::string> sceneLine(std::string_view line, const std::string& file) {
    // The prefix must match exactly from the first column; a line that differs is left as an
    // ordinary comment.
    constexpr std::string_view kPrefix = "# scene:";
    if (!line.starts_with(kPrefix)) return std::nullopt;
    const std::string_view blanks = " \t\r";
    const size_t from = line.find_first_not_of(blanks, kPrefix.size());
    // The line number is fixed at 1 because parseScript asks about the first line only.
    if (from == std::string_view::npos) throw ScriptError(file + ":1: \"# scene:\" needs a scene name");
    // Trims blanks at both ends but keeps inner ones: in "# scene: Main Hall  " the name runs from
    // offset 9 to 17, so 17 + 1 - 9 = 9 characters are copied.
    return std::string(line.substr(from, line.find_last_not_of(blanks) + 1 - from));
}

} // namespace

bool Script::touches() const {
    for (const Command& c : commands)
        if (c.op == Op::Touch) return true;
    return false;
}

Script parseScript(std::string_view text, const std::string& file) {
    Script script;
    int number = 0;
    while (!text.empty() || number == 0) {
        // Lines end in LF, CRLF or a lone CR, as whichever editor wrote the script left them.
        const size_t nl = text.find_first_of("\r\n");
        const std::string_view raw = text.substr(0, nl);
        // CRLF counts as one ending of two characters. Taken as two endings, it would add an empty
        // line each time and put the line numbers in messages out.
        const size_t endLength = nl == std::string_view::npos ? 0 : text.substr(nl, 2) == "\r\n" ? 2 : 1;
        // The last line is handled apart because substr throws when it starts at npos.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + endLength);
        ++number;
        // Works on the raw line, since the lexer drops comments and the scene name sits in one.
        if (number == 1) script.scene = sceneLine(raw, file);
        std::string error;
        auto lexed = lexLine(raw, error);
        if (!lexed) throw ScriptError(file + ":" + std::to_string(number) + ": " + error);
        // Blank and comment lines give no command but have been counted, so later messages still
        // name the right line.
        if (lexed->words.empty()) continue;
        script.commands.push_back(LineParser(*lexed, file, number).parse());
    }
    return script;
}

Script readScript(const std::filesystem::path& file) {
    std::string text;
    try {
        text = host::readFile(file);
    } catch (const host::FileReadError& e) {
        // Passes a read failure on as ScriptError, so a caller can handle an unreadable file and a
        // bad line in one place.
        throw ScriptError(e.what());
    }
    // A view into `text`, which must stay alive until parseScript has returned.
    std::string_view body = text;
    // Editors on some systems start UTF-8 text with a byte-order mark.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    return parseScript(body, file.string());
}

} // namespace app
