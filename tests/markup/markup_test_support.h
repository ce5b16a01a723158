#pragma once
// Helpers shared by the markup tests: a scratch folder, a log recorder and a
// compact description of a document's nodes that does not touch the document.
#include "host/log.h"
#include "markup/cml.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace markup_test {

// A fresh folder per test, removed afterwards.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("markup_tests_" + std::string(info->test_suite_name()) + "_" + info->name());
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Records log entries while alive.
class LogRecorder : public host::LogSink {
public:
    LogRecorder() { host::installLogSink(this); }
    ~LogRecorder() override { host::installLogSink(nullptr); }
    void write(host::LogLevel level, std::string_view text) override {
        entries.push_back({level, std::string(text)});
    }
    struct Entry {
        host::LogLevel level;
        std::string text;
    };
    std::vector<Entry> entries;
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
