// The document's text format and the places it is loaded from and saved to.
#include "markup/cml.h"

#include "host/file_read.h"
#include "host/resources.h"
#include "host/settings.h"
#include "markup/errors.h"
#include "markup/text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <typeinfo>

namespace markup {

namespace {

constexpr std::string_view kHeaderType = "CML Header";
constexpr std::string_view kVersionField = "Version";
constexpr std::string_view kVersionText = "2";

std::string reason() { return errno ? std::strerror(errno) : "unknown error"; }

// Cuts the line at the first "//" that does not belong to a "://".
std::string_view withoutComment(std::string_view line) {
    for (std::size_t from = 0;;) {
        const std::size_t c = line.find("//", from);
        if (c == std::string_view::npos) return line;
        if (c == 0 || line[c - 1] != ':') return line.substr(0, c);
        from = c + 1;
    }
}

// Any line terminator becomes "\n", and the last line gets one too.
std::string normalizeLines(std::string raw) {
    const std::size_t start = raw.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string out;
    out.reserve(raw.size() - start + 1);
    for (std::size_t i = start; i < raw.size(); ++i) {
        std::size_t cr = raw.find('\r', i);
        const std::size_t end = cr == std::string::npos ? raw.size() : cr;
        out.append(raw, i, end - i);
        if (cr == std::string::npos) break;
        out += '\n';
        if (cr + 1 < raw.size() && raw[cr + 1] == '\n') ++cr;
        i = cr;
    }
    if (!out.empty() && out.back() != '\n') out += '\n';
    return out;
}

// Header nodes never carry their identifier. Plain records are written straight into the
// output; a record type of its own is asked for its text.
void appendNode(std::string& out, const cmlData& node, bool include_id) {
    const bool withId = node.data_type == kHeaderType ? false : include_id;
    if (typeid(node) == typeid(cmlData))
        node.AppendTo(out, withId);
    else
        out += node.ToString(withId);
}

} // namespace

float CML::DocumentCMLVersion() {
    return PositionAtFirstNodeOfType(kHeaderType) ? Node->Float(kVersionField) : 0.0f;
}

void CML::ImbedCMLData() {
    if (PositionAtFirstNodeOfType(kHeaderType))
        Node->Set(kVersionField, kVersionText);
    else
        AddNode(kHeaderType, "Version=2");
}

std::string CML::ToString(bool include_id) {
    ImbedCMLData();
    std::string out;
    for (const cmlDataRef& node : Elements) {
        appendNode(out, *node, include_id);
        out += '\n';
    }
    return out;
}

bool CML::ParseFile(std::string_view data) {
    if (data.empty()) return false;
    Initialize();
    // Node lines mostly start a line of their own; sizing the list once keeps it from moving.
    std::size_t nodeLines = data[0] == '<';
    for (const char *p = data.data(), *end = p + data.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) &&
         ++p < end;)
        nodeLines += *p == '<';
    // Every node needs at least four bytes ("<A>" and a line break), which bounds the guess.
    Elements.reserve(std::min(nodeLines, data.size() / 4 + 1));
    // A node's field and data lines are gathered until the node ends, so that a small node's storage is
    // sized once; a node of many lines takes them in chunks.
    constexpr std::size_t kChunk = 256;
    std::vector<std::pair<std::string_view, std::string_view>> fields;
    std::vector<std::string_view> lines;
    std::size_t fieldBytes = 0, lineBytes = 0;
    const auto flush = [&] {
        if (Elements.empty()) return;
        cmlData& node = *Elements.back();
        if (!fields.empty())
            node.defined.reserve(node.defined.size() + fields.size(), node.defined.textBytes() + fieldBytes);
        for (const auto& [name, value] : fields)
            node.Set(name, value);
        node.data.reserve(lines.size(), lineBytes);
        for (std::string_view line : lines)
            node.AddToData(line);
        fields.clear();
        lines.clear();
        fieldBytes = lineBytes = 0;
    };
    for (std::size_t pos = 0;;) {
        const std::size_t nl = data.find('\n', pos);
        const std::string_view line =
            text::trim(withoutComment(data.substr(pos, nl == std::string_view::npos ? nl : nl - pos)));
        if (!line.empty()) {
            const char open = line[0];
            const std::size_t close = open == '[' ? line.find(']') : open == '<' ? line.find('>') : 0;
            if (close >= 2 && close != std::string_view::npos) {
                const std::string_view inner = text::trim(line.substr(1, close - 1));
                const std::string_view rest = line.substr(close + 1);
                if (open == '[') {
                    if (!Elements.empty()) {
                        fields.emplace_back(inner, text::trim(rest));
                        fieldBytes += inner.size() + fields.back().second.size();
                        if (fields.size() == kChunk) flush();
                    }
                } else if (!inner.empty()) {
                    flush();
                    AddNode(inner, rest);
                }
            } else if (!Elements.empty()) {
                lines.push_back(line);
                lineBytes += line.size();
                if (lines.size() == kChunk) flush();
            }
        }
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    flush();
    Node = First();
    return true;
}

bool CML::OpenFile(const std::filesystem::path& FileName) {
    std::string raw;
    try {
        raw = host::readFile(FileName);
    } catch (const host::FileReadError& e) {
        throw IoError("cannot read '" + FileName.string() + "': " + e.reason(), FileName);
    }
    return ParseFile(normalizeLines(std::move(raw)));
}

bool CML::LoadFile(std::string_view filename) {
    const auto text = host::textResources().loadText(filename);
    return text && ParseFile(*text);
}

bool CML::Load(std::string_view PrefName) {
    const std::string text = host::settings().getString(PrefName);
    if (text.empty()) return false;
    ParseFile(text);
    return true;
}

bool CML::Save(std::string_view PrefName, bool include_id) {
    host::settings().setString(PrefName, ToString(include_id));
    return true;
}

bool CML::SaveFile(const std::filesystem::path& FileName, bool include_id) {
    errno = 0;
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out) throw IoError("cannot write '" + FileName.string() + "': " + reason(), FileName);
    ImbedCMLData();
    // Nodes are separated by an empty line; the text goes out in large pieces.
    std::string buffer;
    for (const cmlDataRef& node : Elements) {
        appendNode(buffer, *node, include_id);
        buffer += "\n\n";
        if (buffer.size() >= (1u << 16)) {
            out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            buffer.clear();
        }
    }
    out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    out.close();
    if (!out) throw IoError("cannot write '" + FileName.string() + "': " + reason(), FileName);
    return true;
}

} // namespace markup
