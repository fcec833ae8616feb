// Big-number arithmetic against plain doubles on the same loop, and the display text.
// Targets: the BigDouble loop at most 5 ns per iteration and at most 8x the double loop
// ("ratio"); at least 5 million display texts per second; no allocation in arithmetic.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/Bench.h"
#include "foundation/numeric/BigDouble.h"
#include "foundation/numeric/BigString.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace bench = hm::bench;
using Skerrow::Numeric::BigDouble;
using Skerrow::Numeric::BigString;

// x = x * rate + step, starting again once x passes the limit: a multiply, an add and a compare
// per iteration, each depending on the last. From 1 at a rate of 1.01 plus 3 the limit 1e250 is
// passed every 57,279 iterations, so the restart is a well-predicted branch in both number types,
// and both follow the same values.
template <typename T>
class GrowthLoop {
public:
    GrowthLoop(T start, T rate, T step, T limit)
        : x_(start),
          start_(bench::Opaque(start)),
          rate_(bench::Opaque(rate)),
          step_(bench::Opaque(step)),
          limit_(bench::Opaque(limit)) {}

    // One block of iterations; returns how many.
    long long Run() {
        T x = x_;
        const T start = start_, rate = rate_, step = step_, limit = limit_;
        long long restarts = 0;
        for (int i = 0; i < kBlock; ++i) {
            x = x * rate + step;
            // A branch, as a careful engineer writes it and as BigDouble's compare is: written as
            // a select, g++ puts the compare on the chain and doubles the floor's time.
            if (x > limit) [[unlikely]] {
                x = start;
                ++restarts;
            }
        }
        x_ = x;
        bench::Keep(x_);
        restarts_ += restarts;
        return kBlock;
    }
    long long Restarts() const { return restarts_; }

    static constexpr int kBlock = 4096;

private:
    T x_, start_, rate_, step_, limit_;
    long long restarts_ = 0;
};

constexpr double kPeriod = 57279;  // iterations from one restart to the next

// Whether a loop restarted as often as its values say: proof that it ran on its inputs. BigDouble
// rounds a little differently, so its period may differ by an iteration.
bool RestartedAsExpected(long long restarts, double iterations) {
    return std::fabs(static_cast<double>(restarts) - iterations / kPeriod) <= 1 + iterations / kPeriod / 1000;
}

void BM_Loop_BigDoubleVsDouble(benchmark::State& state) {
    GrowthLoop<BigDouble> big(BigDouble(1), BigDouble(1.01), BigDouble(3), BigDouble(1, 250));
    GrowthLoop<double> plain(1.0, 1.01, 3.0, 1e250);
    long long allocations = 0;
    auto bigBlock = [&] {
        const long long before = hm::test::Allocations();
        const long long done = big.Run();
        allocations += hm::test::Allocations() - before;
        return done;
    };
    bench::Compare(state, "bigdouble", bigBlock, "double", [&] { return plain.Run(); });
    bench::Report(state, "allocs", static_cast<double>(allocations));
    const double iterations = static_cast<double>(state.iterations()) * GrowthLoop<double>::kBlock;
    bench::Report(state, "bigdouble_restarts", static_cast<double>(big.Restarts()));
    bench::Report(state, "double_restarts", static_cast<double>(plain.Restarts()));
    bench::Require(state,
                   RestartedAsExpected(big.Restarts(), iterations) && RestartedAsExpected(plain.Restarts(), iterations),
                   "a loop did not restart as its values say");
}
BENCHMARK(BM_Loop_BigDoubleVsDouble)->UseManualTime();

// For reference: the same loop in the x87 type.
void BM_Loop_LongDouble(benchmark::State& state) {
    GrowthLoop<long double> loop(1.0L, 1.01L, 3.0L, 1e250L);
    long long iterations = 0;
    for (auto _ : state) iterations += loop.Run();
    state.SetItemsProcessed(iterations);
    bench::Report(state, "restarts", static_cast<double>(loop.Restarts()));
    bench::Require(state, RestartedAsExpected(loop.Restarts(), static_cast<double>(iterations)),
                   "the loop did not restart as its values say");
}
BENCHMARK(BM_Loop_LongDouble);

void BM_BigString_ToString(benchmark::State& state) {
    std::vector<BigDouble> values;
    BigDouble v(0.37);
    for (int i = 0; i < 1024; ++i) {
        values.push_back(v);
        v = v * BigDouble(1.37);
    }
    size_t i = 0;
    long long characters = 0;
    for (auto _ : state) {
        const std::string text = BigString::ToString(values[i]);
        characters += static_cast<long long>(text.size());
        bench::Keep(text);
        i = (i + 1) & 1023;
    }
    state.SetItemsProcessed(state.iterations());
    bench::Report(state, "chars_per_text", static_cast<double>(characters) / static_cast<double>(state.iterations()));
    bench::Require(state, characters >= state.iterations(), "a text was empty");
}
BENCHMARK(BM_BigString_ToString);

void BM_BigDouble_StorageRoundTrip(benchmark::State& state) {
    const BigDouble value = bench::Opaque(BigDouble(1.2345678, 42));
    long long same = 0;
    for (auto _ : state) {
        const BigDouble back = BigDouble::Parse(value.ToString());
        same += back == value;
        bench::Keep(back);
    }
    state.SetItemsProcessed(state.iterations());
    bench::Require(state, same == static_cast<long long>(state.iterations()), "a round trip changed the value");
}
BENCHMARK(BM_BigDouble_StorageRoundTrip);

}  // namespace
