// What markup documents cost as they grow: memory per small node, fields whose
// names collide in a plain hash table, and node lines that hold millions of
// pieces. Each case runs at two sizes so the growth shows.
//
//   build/release/bench/markup_cost_bench
//
// Every allocation of the program is counted: "B/node" is the memory a parsed
// small node keeps, "peak/input" the most memory held during a parse against
// the input's size.
#include "markup/cml.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The size of each block sits in front of it so that freeing can count it off.
constexpr std::size_t kHeader = alignof(std::max_align_t);
std::atomic<std::int64_t> liveBytes{0};
std::atomic<std::int64_t> peakBytes{0};

void* countedAlloc(std::size_t size) {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) throw std::bad_alloc();
    *reinterpret_cast<std::size_t*>(block) = size;
    const std::int64_t now =
        liveBytes.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
    if (now > peakBytes.load(std::memory_order_relaxed)) peakBytes.store(now, std::memory_order_relaxed);
    return block + kHeader;
}

void countedFree(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    liveBytes.fetch_sub(static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block)));
    std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return countedAlloc(size); }
void* operator new[](std::size_t size) { return countedAlloc(size); }
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }

namespace {

// Memory held and the most held since the last reset.
struct MemoryWatch {
    std::int64_t start = liveBytes.load();
    MemoryWatch() { peakBytes.store(start); }
    std::int64_t held() const { return liveBytes.load() - start; }
    std::int64_t peak() const { return peakBytes.load() - start; }
};

// A node of type and one short field, as most nodes of a level or save are; parsing gives it its "id".
void BM_SmallNodeBytes(benchmark::State& state) {
    const auto nodes = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < nodes; ++i)
        text += "<Item>\n\t[name]Sword\n";
    double perNode = 0;
    for (auto _ : state) {
        markup::CML doc;
        const MemoryWatch watch;
        doc.ParseFile(text);
        perNode = static_cast<double>(watch.held()) / nodes;
        benchmark::DoNotOptimize(doc.Elements.data());
    }
    state.counters["B/node"] = perNode;
}

// Names whose hashes agree in their low `bits` bits, as a hash table of up to
// 2^bits slots indexed by std::hash sees them: all in the same place.
std::vector<std::string> collidingNames(std::size_t count, int bits) {
    static std::vector<std::string> found;
    const std::size_t mask = (std::size_t{1} << bits) - 1;
    const std::hash<std::string_view> hash;
    for (std::uint64_t i = found.size() * (mask + 1); found.size() < count; ++i) {
        std::string name = "field" + std::to_string(i);
        if ((hash(name) & mask) == 0) found.push_back(std::move(name));
    }
    return {found.begin(), found.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::vector<std::string> plainNames(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.push_back("field" + std::to_string(i));
    return names;
}

// One node holding a field line for each name.
void parseFieldLines(benchmark::State& state, const std::vector<std::string>& names) {
    std::string text = "<Many>\n";
    for (const std::string& name : names)
        text += "\t[" + name + "]1\n";
    for (auto _ : state) {
        markup::CML doc;
        doc.ParseFile(text);
        benchmark::DoNotOptimize(doc.Elements.data());
    }
    state.counters["names"] = static_cast<double>(names.size());
}

void BM_PlainNames(benchmark::State& state) {
    parseFieldLines(state, plainNames(static_cast<std::size_t>(state.range(0))));
}

void BM_CollidingNames(benchmark::State& state) {
    parseFieldLines(state, collidingNames(static_cast<std::size_t>(state.range(0)), 15));
}

void parseMeasured(benchmark::State& state, const std::string& text) {
    double peak = 0;
    for (auto _ : state) {
        markup::CML doc;
        const MemoryWatch watch;
        doc.ParseFile(text);
        peak = static_cast<double>(watch.peak());
        benchmark::DoNotOptimize(doc.Elements.data());
        state.PauseTiming();
        { markup::CML gone = std::move(doc); }
        state.ResumeTiming();
    }
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["peak/input"] = peak / static_cast<double>(text.size());
}

// A node line followed by megabytes of ';': as many empty data lines.
void BM_Semicolons(benchmark::State& state) {
    parseMeasured(state, "<A>" + std::string(static_cast<std::size_t>(state.range(0)) << 20, ';'));
}

// A node line whose combined fields define megabytes of distinct fields.
void BM_OneNodeManyFields(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    std::string text = "<A>";
    for (std::size_t i = 0; text.size() < bytes; ++i)
        text += "k" + std::to_string(i) + "=" + std::to_string(i % 1000) + ";";
    parseMeasured(state, text);
}

// The same kind of fields, each on a field line of its own.
void BM_OneNodeManyFieldLines(benchmark::State& state) {
    const std::size_t bytes = static_cast<std::size_t>(state.range(0)) << 20;
    std::string text = "<A>\n";
    for (std::size_t i = 0; text.size() < bytes; ++i)
        text += "[k" + std::to_string(i) + "]" + std::to_string(i % 1000) + "\n";
    parseMeasured(state, text);
}

BENCHMARK(BM_SmallNodeBytes)->Arg(100'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainNames)->Arg(4'000)->Arg(8'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CollidingNames)->Arg(4'000)->Arg(8'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Semicolons)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneNodeManyFields)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneNodeManyFieldLines)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
