// Feeds arbitrary text to the markup document parser and the typed field
// readers, and checks what must hold for every input:
//  - nothing but the library's own FormatError escapes the readers;
//  - the written text grows at most linearly with the input;
//  - writing twice gives the same text;
//  - a written document, parsed and written again, gives the same text,
//    unless it holds a field name or data line that reads back as another
//    kind of line (the format's own quirks).
#include "markup/cml.h"
#include "markup/errors.h"
#include "markup/text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "markup property broken: %s\n", what);
    std::abort();
}

// A line that ParseFile reads as a field line or a node line.
bool looksLikeTaggedLine(std::string_view line) {
    if (line.empty()) return false;
    const char open = line[0];
    if (open != '[' && open != '<') return false;
    const std::size_t close = line.find(open == '[' ? ']' : '>');
    return close != std::string_view::npos && close >= 2;
}

// Whether every field and data line of the document is written in a form
// that reads back as the same field or data line.
bool readsBackAsWritten(const markup::CML& doc) {
    for (const auto& node : doc.Elements) {
        for (const auto [name, value] : node->defined)
            if (name.empty() || name.find(']') != std::string_view::npos) return false;
        for (const std::string& line : node->data)
            if (looksLikeTaggedLine(line)) return false;
    }
    return true;
}

template <class Read> void readAllowingFormatErrors(Read read) {
    try {
        read();
    } catch (const markup::FormatError&) {
    }
}

void exerciseReaders(const markup::cmlData& node) {
    readAllowingFormatErrors([&] { node.ID(); });
    for (const auto [name, value] : node.defined) {
        const std::string field(name);
        require(node.String(field) == value, "String gives the field text");
        const int i = node.Int(field);
        if (i != 0) require(markup::text::parseInt(markup::text::formatInt(i)) == i, "integers read back");
        const float f = node.Float(field);
        if (std::isfinite(f))
            require(markup::text::parseFloat(markup::text::formatFloat(f)) == f, "finite floats read back");
        node.Bool(field);
        readAllowingFormatErrors([&] { node.Vector(field); });
        readAllowingFormatErrors([&] { node.Vect2(field); });
        readAllowingFormatErrors([&] { node.Quat(field); });
        readAllowingFormatErrors([&] { node.Rect4(field); });
        readAllowingFormatErrors([&] { node.Color4(field); });
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(bytes), size);
    markup::CML doc;
    if (!doc.ParseFile(input)) {
        require(input.empty() && doc.Count() == 0, "only an empty text is refused");
        return 0;
    }
    require(doc.Node == doc.First(), "the cursor starts at the first node");
    for (const auto& node : doc.Elements)
        exerciseReaders(*node);

    const std::string written = doc.ToString(true);
    // Each node costs at least a 4-byte line of input and at most an identifier line more in the output.
    require(written.size() <= 6 * size + 64, "output grows linearly");
    require(doc.ToString(true) == written, "writing twice gives the same text");

    markup::CML again;
    require(again.ParseFile(written), "a written document parses");
    const std::string rewritten = again.ToString(true);
    if (readsBackAsWritten(doc)) {
        require(again.Count() == doc.Count(), "the same number of nodes reads back");
        require(rewritten == written, "parsed and written again gives the same text");
    }

    markup::CML withoutIds;
    withoutIds.ParseFile(doc.ToString(false));
    return 0;
}
