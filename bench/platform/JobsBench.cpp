// A parallel-for over 1,000,000 rows in batches of 256: the same work on 1 and on 8 threads,
// timed side by side; "ratio" is the 8-thread time over the 1-thread time (1/8 at best).
// The per-row work is the movement blend of a battle unit (a velocity lerp and a rotation slerp).
//
// Every pass blends the same inputs into a separate output: blended in place, the rows converge
// to the blend's cheap path, so a case would do less work the longer it ran.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "bench/support/Bench.h"
#include "platform/jobs/JobScheduler.h"
#include "platform/jobs/NativeArray.h"

namespace {

using namespace hm;

struct MoveRow {
    float moveX, moveZ, speed;
    float velX, velZ;
    float rot[4];
    float lookX, lookZ;
};

constexpr int kRows = 1'000'000;
constexpr float kDt = 1.0f / 60.0f;  // seconds

// Returns whether the row took the slerp (the dear path) rather than the near-aligned lerp.
bool Blend(MoveRow& row, float t) {
    float len = std::sqrt(row.moveX * row.moveX + row.moveZ * row.moveZ);
    float mx = len > 0.01f ? row.moveX / len : row.moveX;
    float mz = len > 0.01f ? row.moveZ / len : row.moveZ;
    row.velX += (mx * row.speed - row.velX) * (t * 6.0f);
    row.velZ += (mz * row.speed - row.velZ) * (t * 6.0f);
    float ll = std::sqrt(row.lookX * row.lookX + row.lookZ * row.lookZ);
    if (ll <= 0.01f) return false;
    float half = std::atan2(row.lookX / ll, row.lookZ / ll) * 0.5f;
    float goal[4] = {0, std::sin(half), 0, std::cos(half)};
    float dot = 0;
    for (int k = 0; k < 4; ++k) dot += row.rot[k] * goal[k];
    if (dot < 0) {
        dot = -dot;
        for (float& g : goal) g = -g;
    }
    float s = t * 6.0f;
    if (dot < 0.9995f) {
        float a = std::acos(dot), sa = std::sin(a);
        float wa = std::sin((1 - s) * a) / sa, wb = std::sin(s * a) / sa;
        for (int k = 0; k < 4; ++k) row.rot[k] = row.rot[k] * wa + goal[k] * wb;
        return true;
    }
    float n = 0;
    for (int k = 0; k < 4; ++k) {
        row.rot[k] += (goal[k] - row.rot[k]) * s;
        n += row.rot[k] * row.rot[k];
    }
    n = std::sqrt(n);
    for (float& r : row.rot) r /= n;
    return false;
}

// One pass: every input row blended into its output row on `threads` threads.
long long Pass(const MoveRow* in, MoveRow* out, int threads) {
    jobs::ScopedThreadCount count(threads);
    jobs::ScheduleParallelFor(kRows, jobs::kDefaultBatchSize, [in, out](int i) {
        MoveRow row = in[i];
        Blend(row, kDt);
        out[i] = row;
    }).Complete();
    bench::Keep(*out);
    return kRows;
}

void BM_ParallelFor_8ThreadsVs1(benchmark::State& state) {
    jobs::NativeArray<MoveRow> in(kRows, jobs::Allocator::Persistent);
    jobs::NativeArray<MoveRow> outOne(kRows, jobs::Allocator::Persistent);
    jobs::NativeArray<MoveRow> outEight(kRows, jobs::Allocator::Persistent);
    for (int i = 0; i < kRows; ++i) {
        float a = static_cast<float>(i) * 0.001f;
        in[i] = MoveRow{std::cos(a), std::sin(a), 4, 0, 0, {0, 0, 0, 1}, std::sin(a * 3), std::cos(a * 2)};
    }
    Pass(in.Data(), outEight.Data(), 8);  // wakes the workers of both arenas
    Pass(in.Data(), outOne.Data(), 1);
    bench::Compare(
        state, "threads8", [&] { return Pass(in.Data(), outEight.Data(), 8); }, "threads1",
        [&] { return Pass(in.Data(), outOne.Data(), 1); });
    if (state.counters.count("ratio")) bench::Report(state, "speedup", 1 / state.counters["ratio"]);

    // Proof of the work: both outputs are the same blend of every row, and most rows slerp.
    long long slerped = 0;
    for (int i = 0; i < kRows; ++i) {
        MoveRow row = in[i];
        slerped += Blend(row, kDt);
    }
    bench::Report(state, "slerp_share", static_cast<double>(slerped) / kRows);
    bench::Require(state, std::memcmp(outOne.Data(), outEight.Data(), sizeof(MoveRow) * kRows) == 0,
                   "1 and 8 threads gave different rows");
    bench::Require(state, outOne[kRows - 1].velX != 0, "the rows were not blended");
}

}  // namespace

BENCHMARK(BM_ParallelFor_8ThreadsVs1)->Unit(benchmark::kMillisecond)->UseManualTime();
