// The float formula engine against muparser on the same formula. Targets: evaluation at least
// as fast as muparser, compilation at most 2x muparser's time, a cached formula-list read at
// most 10 ns. (muparser is linked into this benchmark only.)
#include <benchmark/benchmark.h>

#include <muParser.h>

#include "data/expressions/FloatExpressionParser.h"
#include "data/formulas/FormulaLists.h"

namespace {

using Velloran::ExpressionParser::ExpressionContext;
using Velloran::ExpressionParser::FloatExpressionParser;

constexpr const char* kFormula = "100 * 1.15^n + 5*n";
constexpr int kValues = 1'000'000;

void BM_Evaluate_Ours(benchmark::State& state) {
    FloatExpressionParser parser;
    float n = 0;
    ExpressionContext<float> context;
    context.RegisterVariable("n", [&n] { return n; });
    const auto compiled = parser.Compile(kFormula, context);
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) {
            n = static_cast<float>(i);
            benchmark::DoNotOptimize(compiled.Evaluate());
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Evaluate_Ours)->Unit(benchmark::kMillisecond);

void BM_Evaluate_Muparser(benchmark::State& state) {
    double n = 0;
    mu::Parser parser;
    parser.DefineVar("n", &n);
    parser.SetExpr(kFormula);
    for (auto _ : state) {
        for (int i = 0; i < kValues; ++i) {
            n = i;
            benchmark::DoNotOptimize(parser.Eval());
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Evaluate_Muparser)->Unit(benchmark::kMillisecond);

// Text to first value, without any cache of parsed texts.
void BM_Compile_Ours(benchmark::State& state) {
    FloatExpressionParser parser;
    float n = 3;
    ExpressionContext<float> context;
    context.RegisterVariable("n", [&n] { return n; });
    for (auto _ : state) benchmark::DoNotOptimize(parser.Compile(kFormula, context, false).Evaluate());
}
BENCHMARK(BM_Compile_Ours);

void BM_Compile_Muparser(benchmark::State& state) {
    double n = 3;
    mu::Parser parser;
    parser.DefineVar("n", &n);
    for (auto _ : state) {
        parser.SetExpr(kFormula);  // parsed and compiled by the first Eval
        benchmark::DoNotOptimize(parser.Eval());
    }
}
BENCHMARK(BM_Compile_Muparser);

void BM_FormulaList_CachedRead(benchmark::State& state) {
    Brindlewick::QVF::FormulaFloatList list({kFormula});
    for (int level = 0; level < 100; ++level) (void)list[level];
    int level = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(list[level]);
        level = level == 99 ? 0 : level + 1;
    }
}
BENCHMARK(BM_FormulaList_CachedRead);

}  // namespace
