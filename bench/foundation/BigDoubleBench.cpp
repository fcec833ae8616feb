// Big-number arithmetic against plain doubles and long doubles on the same loop, and the
// display text. Targets: the BigDouble loop at most 5 ns per iteration and at most 8x the
// double loop; at least 5 million display texts per second; no allocation in arithmetic
// ("allocs" counter, from a counting operator new).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/numeric/BigDouble.h"
#include "foundation/numeric/BigString.h"

namespace {
std::atomic<long long> allocations{0};
}

// Counting allocations; the pairs match (malloc and free), which GCC cannot see through.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using Skerrow::Numeric::BigDouble;
using Skerrow::Numeric::BigString;

// x = x * rate + step, restarting once x passes the limit: one multiply, one add and one
// compare per iteration, each depending on the last.
template <typename T>
void ArithmeticLoop(benchmark::State& state, T start, T rate, T step, T limit) {
    // Opaque inputs, so nothing is folded; x stays in registers and is published once at the end.
    benchmark::DoNotOptimize(start);
    benchmark::DoNotOptimize(rate);
    benchmark::DoNotOptimize(step);
    benchmark::DoNotOptimize(limit);
    T x = start;
    const long long before = allocations.load();
    for (auto _ : state) {
        x = x * rate + step;
        if (x > limit) x = start;
    }
    T result = x;  // x itself never has its address taken, so it can live in registers
    benchmark::DoNotOptimize(result);
    state.counters["allocs"] = static_cast<double>(allocations.load() - before);
}

void BM_Loop_BigDouble(benchmark::State& state) {
    ArithmeticLoop<BigDouble>(state, BigDouble(1), BigDouble(1.01), BigDouble(3), BigDouble(1, 250));
}
void BM_Loop_Double(benchmark::State& state) { ArithmeticLoop<double>(state, 1.0, 1.01, 3.0, 1e250); }
void BM_Loop_LongDouble(benchmark::State& state) { ArithmeticLoop<long double>(state, 1.0L, 1.01L, 3.0L, 1e250L); }

BENCHMARK(BM_Loop_BigDouble);
BENCHMARK(BM_Loop_Double);
BENCHMARK(BM_Loop_LongDouble);

void BM_BigString_ToString(benchmark::State& state) {
    std::vector<BigDouble> values;
    BigDouble v(0.37);
    for (int i = 0; i < 1024; ++i) {
        values.push_back(v);
        v = v * BigDouble(1.37);
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BigString::ToString(values[i]));
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BigString_ToString);

void BM_BigDouble_StorageRoundTrip(benchmark::State& state) {
    const BigDouble value(1.2345678, 42);
    for (auto _ : state) benchmark::DoNotOptimize(BigDouble::Parse(value.ToString()));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BigDouble_StorageRoundTrip);

}  // namespace
