/*
 * Keeps a node as named texts plus free lines and turns them into typed values on request. Numbers
 * and the identifier are stored as text and parsed again at each read. The vector, rectangle and
 * color readers share one splitter, which drops the outer characters and cuts at commas. AppendTo
 * writes the form the document parser reads, while ProcessCombinedFields takes the compact
 * one-line form apart. The identifier is an ordinary field, so clearing the fields takes it away
 * too.
 */
#include "markup/cml_data.h"

#include "markup/errors.h"
#include "markup/text.h"

#include <array>
#include <optional>

namespace markup {

namespace {

constexpr std::string_view kIdField = "id";

// The parts of a vector-like text: at least `minChars` characters, the first
// and last dropped whatever they are, exactly N parts separated by ','.
template <std::size_t N>
std::optional<std::array<float, N>> readParts(std::string_view text, std::size_t minChars,
                                              std::string_view fieldText) {
    // The length includes the outer characters: "(1,2,3)" has 7, the minimum for three parts.
    if (text::charCount(text) < minChars) return std::nullopt;
    const std::string_view inner = text::dropFirstAndLast(text);
    std::array<std::string_view, N> parts;
    std::size_t count = 0, start = 0;
    for (;;) {
        const std::size_t comma = inner.find(',', start);
        // Checked before the store, so a part too many ends the read instead of running past the
        // array.
        if (count == N) return std::nullopt;
        parts[count++] = inner.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // The count is settled before parsing, so "(abc,def)" read as three parts gives none, not an
    // error.
    if (count != N) return std::nullopt;
    std::array<float, N> values;
    for (std::size_t i = 0; i < N; ++i) {
        const auto v = text::parseFloat(parts[i]);
        if (!v)
            throw FormatError("'" + std::string(parts[i]) + "' in '" + std::string(fieldText) +
                              "' is not a number");
        values[i] = *v;
    }
    return values;
}

template <std::size_t N>
std::optional<std::array<float, N>> readParts(std::optional<std::string_view> text, std::size_t minChars) {
    if (!text) return std::nullopt;
    return readParts<N>(*text, minChars, *text);
}

// Calls `visit` with each piece between ';', empty ones included.
template <class Visit> void forEachPiece(std::string_view combined, Visit visit) {
    for (std::size_t start = 0;;) {
        const std::size_t semi = combined.find(';', start);
        // Without a ';' the length is npos, which runs to the end of the text; a final ';' yields
        // one more, empty piece.
        visit(combined.substr(start, semi == std::string_view::npos ? semi : semi - start));
        if (semi == std::string_view::npos) return;
        start = semi + 1;
    }
}

} // namespace

// Even 0 is stored as field text. During construction the virtual Set resolves to this class's
// version, not to a derived record's override.
cmlData::cmlData(int id) { ID(id); }

int cmlData::ID() const {
    const auto text = defined.find(kIdField);
    if (!text) return 0;
    const auto id = text::parseInt(*text);
    // Int would give 0 here; raising an error keeps a bad identifier from passing for an absent
    // one.
    if (!id) throw FormatError("identifier '" + std::string(*text) + "' is not an integer");
    return *id;
}

void cmlData::ID(int id) { Set(kIdField, text::formatInt(id)); }

void cmlData::Clear() {
    defined.clear();
    data.clear();
}

bool cmlData::Remove(std::string_view name) { return defined.remove(name); }

void cmlData::AppendTo(std::string& out, bool include_id) const {
    out += '<';
    out += data_type;
    out += '>';
    for (const auto [name, text] : defined) {
        if (!include_id && name == kIdField) continue;
        out += "\n\t[";
        out += name;
        out += ']';
        out += text;
    }
    for (const std::string_view line : data) {
        // Empty lines stay in the record but are not written, so a saved and reloaded node lacks
        // them.
        if (line.empty()) continue;
        out += "\n\t";
        out += line;
    }
}

std::string cmlData::ToString(bool include_id) const {
    std::string out;
    AppendTo(out, include_id);
    return out;
}

void cmlData::Set(std::string_view name, std::string_view text) { defined.set(name, text); }

int cmlData::Int(std::string_view named) const {
    const auto text = defined.find(named);
    return text ? text::parseInt(*text).value_or(0) : 0;
}

float cmlData::Float(std::string_view named) const {
    const auto text = defined.find(named);
    return text ? text::parseFloat(*text).value_or(0.0f) : 0.0f;
}

std::string cmlData::String(std::string_view named) const {
    const auto text = defined.find(named);
    return text ? std::string(*text) : std::string();
}

bool cmlData::Bool(std::string_view named) const {
    const auto text = defined.find(named);
    if (!text) return false;
    const std::string_view t = text::trim(*text);
    // Setting bit 0x20 turns an ASCII capital into its small letter, so "TRUE" and "True" both
    // match.
    if (t.size() == 4 && (t[0] | 0x20) == 't' && (t[1] | 0x20) == 'r' && (t[2] | 0x20) == 'u' &&
        (t[3] | 0x20) == 'e')
        return true;
    // Other texts count as integers: "2" is true, "0" and "-1" are false.
    return text::parseInt(t).value_or(0) > 0;
}

Vector3 cmlData::Vector(std::string_view named) const {
    const auto p = readParts<3>(defined.find(named), 7);
    return p ? Vector3{(*p)[0], (*p)[1], (*p)[2]} : Vector3{};
}

Vector2 cmlData::Vect2(std::string_view named) const {
    const auto p = readParts<2>(defined.find(named), 5);
    return p ? Vector2{(*p)[0], (*p)[1]} : Vector2{};
}

Quaternion cmlData::Quat(std::string_view named) const {
    const auto p = readParts<4>(defined.find(named), 9);
    return p ? Quaternion{(*p)[0], (*p)[1], (*p)[2], (*p)[3]} : Quaternion{};
}

Rect cmlData::Rect4(std::string_view named) const {
    const auto p = readParts<4>(defined.find(named), 9);
    return p ? Rect{(*p)[0], (*p)[1], (*p)[2], (*p)[3]} : Rect{};
}

Color cmlData::Color4(std::string_view named) const {
    const auto text = defined.find(named);
    if (!text) return Color{};
    // "RGBA(r, g, b, a)" and "(r, g, b, a)" read alike: a prefix before the first '(' is dropped.
    std::string_view from = *text;
    const std::size_t paren = from.find('(');
    if (paren != std::string_view::npos && paren > 0) from.remove_prefix(paren);
    // The minimum of 9 applies to what is left after the cut, while an error message quotes the
    // whole field.
    const auto p = readParts<4>(from, 9, *text);
    return p ? Color{(*p)[0], (*p)[1], (*p)[2], (*p)[3]} : Color{};
}

void cmlData::AddToData(std::string_view value) { data.emplace_back(value); }

void cmlData::ProcessCombinedFields(std::string_view combined) {
    if (combined.empty()) return;
    // One pass to size the record for all pieces keeps a line of millions of them at a few bytes a piece.
    std::size_t sets = 0, setBytes = 0, lines = 0, lineBytes = 0;
    forEachPiece(combined, [&](std::string_view piece) {
        if (piece.find('=') == std::string_view::npos) {
            ++lines;
            lineBytes += piece.size();
        } else {
            ++sets;
            setBytes += piece.size();
        }
    });
    // The bytes of a piece include its '=' and blanks, so the estimate is never too small: "a = 1"
    // counts 5 for 2 stored.
    if (sets) defined.reserve(defined.size() + sets, defined.textBytes() + setBytes);
    data.reserve(lines, lineBytes);
    forEachPiece(combined, [&](std::string_view piece) {
        const std::size_t eq = piece.find('=');
        if (eq == std::string_view::npos) {
            // An empty piece becomes an empty data line: "x=1;" sets x and adds one.
            AddToData(text::trim(piece));
            return;
        }
        // Only the text up to a second '=' is the value: "a=b=c" sets a to b.
        const std::size_t eq2 = piece.find('=', eq + 1);
        const std::string_view value =
            piece.substr(eq + 1, eq2 == std::string_view::npos ? eq2 : eq2 - eq - 1);
        Set(text::trim(piece.substr(0, eq)), text::trim(value));
    });
}

cmlDataRef cmlData::Copy(CMLCopyMode mode, std::string_view id_value) const {
    // The result is a plain cmlData even when the source is a derived record.
    auto copy = std::make_shared<cmlData>(0);
    copy->data_type = data_type;
    // The extra field and three bytes make room for "id" with the text "0", which the constructor
    // has already set.
    copy->defined.reserve(defined.size() + 1, defined.textBytes() + id_value.size() + 3);
    for (const auto [name, text] : defined) {
        if (name != kIdField) {
            copy->Set(name, text);
            continue;
        }
        switch (mode) {
        case CMLCopyMode::new_id:
            copy->Set(kIdField, id_value);
            break;
        case CMLCopyMode::old_id:
            copy->Set(kIdField, text);
            break;
        case CMLCopyMode::no_id:
            // Skipping the source's field would not be enough, since the copy was made with an
            // "id" of its own.
            copy->Remove(kIdField);
            break;
        }
    }
    copy->data = data;
    return copy;
}

} // namespace markup
