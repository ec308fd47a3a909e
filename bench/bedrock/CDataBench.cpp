// CData grows to exactly the size it needs, so appending one character at a
// time past its capacity reallocates every time; these cases show that cost
// and the search cost against std::string.

#include <string>

#include <benchmark/benchmark.h>

#include "bedrock/CData.h"

namespace {

void BM_CDataAppend(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CData text;
        for (int i = 0; i < n; ++i) {
            text += static_cast<char>('a' + i % 26);
        }
        benchmark::DoNotOptimize(text.c_str());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_CDataAppend_Baseline(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            text += static_cast<char>('a' + i % 26);
        }
        benchmark::DoNotOptimize(text.c_str());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// A header-sized text searched for a field near its end.
std::string sampleText(int n) {
    std::string text;
    while (static_cast<int>(text.size()) < n) {
        text += "X-Field-" + std::to_string(text.size()) + ": value\r\n";
    }
    return text + "Content-Length: 42\r\n\r\n";
}

void BM_CDataFind(benchmark::State& state) {
    const CData text(sampleText(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.find("Content-Length:", 0));
    }
}

void BM_CDataFind_Baseline(benchmark::State& state) {
    const std::string text = sampleText(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.find("Content-Length:", 0));
    }
}

}  // namespace

BENCHMARK(BM_CDataAppend)->Arg(100)->Arg(4096);
BENCHMARK(BM_CDataAppend_Baseline)->Arg(100)->Arg(4096);
BENCHMARK(BM_CDataFind)->Arg(1024)->Arg(16384);
BENCHMARK(BM_CDataFind_Baseline)->Arg(1024)->Arg(16384);

BENCHMARK_MAIN();
