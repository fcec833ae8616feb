#pragma once
// What every benchmark here shares: inputs the compiler cannot see through, results it must keep,
// checks that a loop did its work, and two variants of one piece of work timed side by side.
//
//   double rate = hm::bench::Opaque(1.01);     // the compiler knows nothing of the value
//   for (auto _ : state) { x = x * rate + step; ... }
//   hm::bench::Keep(x);                        // x is read, so the loop stays
//   hm::bench::Require(state, resets > 0, "the loop never restarted");
//
// Why not benchmark::DoNotOptimize on the inputs: with g++ 12 its register-or-memory constraint
// lets the compiler take a small value from a stack slot it never wrote. Here the value's
// address goes to an empty asm that may read and write any memory, so the value is stored before
// and loaded again after, and nothing about it can be folded.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace hm::bench {

// The compiler must assume `value` was read and changed through its address.
template <class T>
inline void Hide(T& value) {
    asm volatile("" : : "r"(&value) : "memory");
}

// A copy of `value` the compiler cannot see through.
template <class T>
inline T Opaque(T value) {
    Hide(value);
    return value;
}

// `value` counts as read: the work that made it cannot be dropped.
template <class T>
inline void Keep(const T& value) {
    asm volatile("" : : "r"(&value) : "memory");
}

// Fails the case with `message` unless the loop did what it claims (a counter that is still
// zero, a sum that is not finite ...). A failed case prints the message instead of figures.
inline bool Require(benchmark::State& state, bool done, const char* message) {
    if (!done) state.SkipWithError(message);
    return done;
}

// A counter reported as a plain value (not a rate), as allocations and ratios are.
inline void Report(benchmark::State& state, const std::string& name, double value) {
    state.counters[name] = benchmark::Counter(value);
}

// Two variants of the same work, timed in alternating blocks within one case so that both see
// the same machine: whatever else loads it slows both alike, and their ratio holds where their
// times do not. Each block function runs one block and returns how many items it did.
//
// Reports "<first>_ns" and "<second>_ns" per item and "ratio" = first / second, the figure the
// pair is judged by. Register the case with ->UseManualTime(): its own time is the first
// variant's block.
template <class First, class Second>
void Compare(benchmark::State& state, const std::string& firstName, First&& first, const std::string& secondName,
             Second&& second) {
    using Clock = std::chrono::steady_clock;
    double firstSeconds = 0, secondSeconds = 0;
    double firstItems = 0, secondItems = 0;
    auto timed = [](auto& block, double& seconds, double& items) {
        const auto start = Clock::now();
        items += static_cast<double>(block());
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        seconds += elapsed;
        return elapsed;
    };
    bool firstGoesFirst = true;
    for (auto _ : state) {
        double elapsed = 0;
        // Alternating the order, so neither variant always runs on the other's warm caches.
        if (firstGoesFirst) {
            elapsed = timed(first, firstSeconds, firstItems);
            timed(second, secondSeconds, secondItems);
        } else {
            timed(second, secondSeconds, secondItems);
            elapsed = timed(first, firstSeconds, firstItems);
        }
        firstGoesFirst = !firstGoesFirst;
        state.SetIterationTime(elapsed);
    }
    if (!Require(state, firstItems > 0 && secondItems > 0, "a variant did no work")) return;
    const double firstNs = firstSeconds * 1e9 / firstItems;
    const double secondNs = secondSeconds * 1e9 / secondItems;
    Report(state, firstName + "_ns", firstNs);
    Report(state, secondName + "_ns", secondNs);
    Report(state, "ratio", firstNs / secondNs);
}

// A program's own main for benchmarks that keep a battle across cases: `release` runs after the
// last case and before any static goes, so the battle's worlds and jobs end while their
// engine still stands (left to the exit handlers, a world's dispose waited forever on a job lock).
inline int RunThenRelease(int argc, char** argv, void (*release)()) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    release();
    benchmark::Shutdown();
    return 0;
}

}  // namespace hm::bench
