#pragma once
// Helpers shared by the markup tests: a scratch folder, a log recorder and a
// compact description of a document's nodes that does not touch the document.
#include "markup/cml.h"
#include "support/world_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace markup_test {

using ScratchDir = testing_support::ScratchFolder;

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    testing_support::writeFile(path, bytes);
}

inline std::string readBytes(const std::filesystem::path& path) { return testing_support::readFile(path); }

// Records log entries while alive.
class LogRecorder {
    testing_support::TestContext context_;

public:
    const engine::LogRecorder::Entries& entries = context_.log().entries();
};

// "Type{name=value,...}|data|data" per node, nodes separated by a space.
inline std::string describe(const markup::cmlData& node) {
    std::string out = node.data_type + "{";
    bool first = true;
    for (const auto [name, value] : node.defined) {
        if (!first) out += ',';
        first = false;
        out += name;
        out += '=';
        out += value;
    }
    out += "}";
    for (const std::string& line : node.data)
        out += "|" + line;
    return out;
}

inline std::string describe(const markup::CML& doc) {
    std::string out;
    for (const auto& node : doc.Elements) {
        if (!out.empty()) out += ' ';
        out += describe(*node);
    }
    return out;
}

inline std::vector<std::string> types(const markup::CML& doc) {
    std::vector<std::string> out;
    for (const auto& node : doc.Elements)
        out.push_back(node->data_type);
    return out;
}

inline std::vector<int> ids(const markup::CML& doc) {
    std::vector<int> out;
    for (const auto& node : doc.Elements)
        out.push_back(node->ID());
    return out;
}

// A document of nodes with the given types and no fields besides their identifiers.
inline markup::CML docOfTypes(const std::vector<std::string>& nodeTypes) {
    markup::CML doc;
    for (const std::string& t : nodeTypes)
        doc.AddNode(t);
    return doc;
}

} // namespace markup_test
