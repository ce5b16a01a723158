// Parsing and writing a large markup document, against the same content as
// JSON (nlohmann::json) and TOML (toml++).
//
//   build/release/bench/markup_bench
//
// After the runs a summary gives the throughput figures and how much faster
// the document parses than the faster of the two peers.
#include "markup/cml.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <toml++/toml.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

// Number of nodes in the shared corpus. All three formats render the same nodes, so times per
// document compare fairly even though the texts differ in length.
constexpr int kNodes = 150'000;

struct Field {
    std::string name, value;
};

// Neutral form of one node, which corpus() renders three ways. Numbers are held as strings too, so
// JSON and TOML carry them quoted.
struct SourceNode {
    std::string type;
    std::vector<Field> fields;
    std::string data;
};

// A node of a level description; sizes vary a little from node to node.
SourceNode makeNode(int i) {
    static const char* const kTypes[] = {"Room", "Item", "Item", "Enemy", "Item", "Light"};
    SourceNode n;
    n.type = kTypes[i % 6];
    const std::string num = std::to_string(i);
    // Node 100, for example, is an Item at (3.5, -3.25, 9.125), since 100 % 97 is 3 and 100 % 13
    // is 9, with health 10 + 100 % 90 = 20.
    n.fields = {
        {"id", num},
        {"name", n.type + " " + num},
        {"position", "(" + std::to_string(i % 97) + ".5, -3.25, " + std::to_string(i % 13) + ".125)"},
        {"rotation", "(0, 0.7071, 0, 0.7071)"},
        {"health", std::to_string(10 + i % 90)},
    };
    n.data = "wave " + std::to_string(i % 12) + " near docks";
    return n;
}

struct Corpus {
    std::string cml, json, toml;
};

// Builds the three texts on the first call and returns the same object afterwards. The benchmarks
// call it ahead of their timed loops, so the building is not measured.
const Corpus& corpus() {
    static const Corpus c = [] {
        Corpus out;
        nlohmann::json array = nlohmann::json::array();
        for (int i = 0; i < kNodes; ++i) {
            const SourceNode n = makeNode(i);
            out.cml += "<" + n.type + ">\n";
            nlohmann::json fields = nlohmann::json::object();
            // In TOML, type and data must come before the [node.fields] header, because keys after
            // it belong to that sub-table. The header itself refers to the latest [[node]] entry.
            out.toml += "[[node]]\ntype = \"" + n.type + "\"\ndata = [\"" + n.data + "\"]\n[node.fields]\n";
            for (const Field& f : n.fields) {
                out.cml += "\t[" + f.name + "]" + f.value + "\n";
                fields[f.name] = f.value;
                // Values are pasted between quotes unescaped, which works because makeNode
                // produces no quotes or backslashes. New field values must keep to that.
                out.toml += f.name + " = \"" + f.value + "\"\n";
            }
            out.cml += "\t" + n.data + "\n";
            array.push_back({{"type", n.type}, {"fields", fields}, {"data", {n.data}}});
        }
        out.json = array.dump();
        return out;
    }();
    return c;
}

void BM_CmlParse(benchmark::State& state) {
    const std::string& text = corpus().cml;
    for (auto _ : state) {
        markup::CML doc;
        doc.ParseFile(text);
        benchmark::DoNotOptimize(doc.Elements.data());
        // The inner scope destroys gone before timing resumes, so whatever was moved into it is
        // freed off the clock.
        state.PauseTiming();
        // Freeing the nodes is not part of parsing.
        { markup::CML gone = std::move(doc); }
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// Here doc is destroyed inside the timed loop, as the JSON and TOML documents are, so this is the
// run that the summary compares with them.
void BM_CmlParseAndFree(benchmark::State& state) {
    const std::string& text = corpus().cml;
    for (auto _ : state) {
        markup::CML doc;
        doc.ParseFile(text);
        benchmark::DoNotOptimize(doc.Elements.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_CmlWrite(benchmark::State& state) {
    markup::CML doc;
    doc.ParseFile(corpus().cml);
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = doc.ToString(true);
        // Throughput counts the text written, which need not be as long as the corpus text it was
        // parsed from.
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_CmlSaveAndOpenFile(benchmark::State& state) {
    markup::CML doc;
    doc.ParseFile(corpus().cml);
    const auto path = std::filesystem::temp_directory_path() / "markup_bench.cml";
    for (auto _ : state) {
        doc.SaveFile(path, true);
        markup::CML back;
        back.OpenFile(path);
        benchmark::DoNotOptimize(back.Elements.data());
    }
    std::filesystem::remove(path);
    // A round trip counts the corpus size once, although it both writes and reads the file.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus().cml.size()));
}

void BM_JsonParse(benchmark::State& state) {
    const std::string& text = corpus().json;
    for (auto _ : state) {
        nlohmann::json doc = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

void BM_TomlParse(benchmark::State& state) {
    const std::string& text = corpus().toml;
    for (auto _ : state) {
        toml::table doc = toml::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// MinTime(2.0) adds "/min_time:2.000" to the reported name, and main looks results up by that
// suffix. Change both together.
BENCHMARK(BM_CmlParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CmlParseAndFree)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CmlWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CmlSaveAndOpenFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_JsonParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_TomlParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each run's time per iteration so the summary can compare them.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    // Aggregate rows such as means are skipped, and so are runs without iterations, which would
    // divide by zero. Accumulated time is in seconds: 2.1 s over 10 iterations stores 0.21. A
    // repeated name keeps its last run. The base call still prints the usual table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            seconds[run.benchmark_name()] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

} // namespace

// Written out in place of BENCHMARK_MAIN because the summary needs its own reporter, filled before
// it is read.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& s = reporter.seconds;
    // A command-line filter can leave runs out, and at() throws on a missing name, so each lookup
    // is guarded by has().
    const auto has = [&](const std::string& name) { return s.count(name + "/min_time:2.000") != 0; };
    const auto at = [&](const std::string& name) { return s.at(name + "/min_time:2.000"); };
    const double mb = static_cast<double>(corpus().cml.size()) / 1e6;
    std::printf("\ndocument: %d nodes, %.1f MB\n", kNodes, mb);
    if (has("BM_CmlParse")) std::printf("parse:  %.0f MB/s (goal 250)\n", mb / at("BM_CmlParse"));
    if (has("BM_CmlWrite")) std::printf("write:  %.0f MB/s (goal 600)\n", mb / at("BM_CmlWrite"));
    if (has("BM_CmlParseAndFree") && has("BM_JsonParse") && has("BM_TomlParse")) {
        // The smaller time is the faster peer. With peers at 1.2 s and 0.9 s and CML at 0.15 s,
        // the ratio printed is 0.9 / 0.15 = 6.0x.
        const double peer = std::min(at("BM_JsonParse"), at("BM_TomlParse"));
        std::printf("whole document (parse and free) %.1fx faster than the faster peer (goal 5x)\n",
                    peer / at("BM_CmlParseAndFree"));
    }
    return 0;
}
