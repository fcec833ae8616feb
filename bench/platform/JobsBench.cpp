// A parallel-for over 1,000,000 rows in batches of 256: the same work on 1 and on 8 threads.
// The per-row work is the movement blend of a battle unit (a velocity lerp and a rotation slerp).

#include <benchmark/benchmark.h>

#include <cmath>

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

void Blend(MoveRow& row, float t) {
    float len = std::sqrt(row.moveX * row.moveX + row.moveZ * row.moveZ);
    float mx = len > 0.01f ? row.moveX / len : row.moveX;
    float mz = len > 0.01f ? row.moveZ / len : row.moveZ;
    row.velX += (mx * row.speed - row.velX) * (t * 6.0f);
    row.velZ += (mz * row.speed - row.velZ) * (t * 6.0f);
    float ll = std::sqrt(row.lookX * row.lookX + row.lookZ * row.lookZ);
    if (ll <= 0.01f) return;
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
    } else {
        float n = 0;
        for (int k = 0; k < 4; ++k) {
            row.rot[k] += (goal[k] - row.rot[k]) * s;
            n += row.rot[k] * row.rot[k];
        }
        n = std::sqrt(n);
        for (float& r : row.rot) r /= n;
    }
}

void ParallelFor(benchmark::State& state) {
    jobs::ScopedThreadCount threads(static_cast<int>(state.range(0)));
    jobs::NativeArray<MoveRow> rows(kRows, jobs::Allocator::Persistent);
    for (int i = 0; i < kRows; ++i) {
        float a = static_cast<float>(i) * 0.001f;
        rows[i] = MoveRow{std::cos(a), std::sin(a), 4, 0, 0, {0, 0, 0, 1}, std::sin(a * 3), std::cos(a * 2)};
    }
    MoveRow* data = rows.Data();
    jobs::ScheduleParallelFor(kRows, jobs::kDefaultBatchSize, [data](int i) { Blend(data[i], 1.0f / 60.0f); })
        .Complete();  // wakes the workers
    for (auto _ : state) {
        jobs::ScheduleParallelFor(kRows, jobs::kDefaultBatchSize, [data](int i) { Blend(data[i], 1.0f / 60.0f); })
            .Complete();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

BENCHMARK(ParallelFor)->ArgName("threads")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
