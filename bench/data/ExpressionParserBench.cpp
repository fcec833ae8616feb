// Our formula engine against muparser on the same formula, timed side by side. Targets:
// evaluation at least as fast as muparser ("ratio" ours / muparser at most 1), compilation at
// most 2x muparser's time (ratio at most 2), a cached formula-list read at most 10 ns.
// (muparser is linked into this benchmark only.)
//
// muparser computes in double, so the compared cases run our engine over double too (the same
// evaluator the game's float, int and big-number parsers use), on the levels a formula list
// reads: every result is finite, and both engines must sum to the same total.
#include <benchmark/benchmark.h>

#include <muParser.h>

#include <cmath>

#include "bench/support/Bench.h"
#include "data/expressions/ExpressionParserBase.h"
#include "data/expressions/FloatExpressionParser.h"
#include "data/formulas/FormulaLists.h"
#include "platform/core/NumberStyles.h"

namespace {

namespace bench = hm::bench;
using Velloran::ExpressionParser::ExpressionContext;
using Velloran::ExpressionParser::ExpressionParserBase;
using Velloran::ExpressionParser::FloatExpressionParser;

constexpr const char* kFormula = "100 * 1.15^n + 5*n";
constexpr int kLevels = 100;  // n = 0 ... 99: 1.15^99 is about 1e6

// The float parser's rules in double, for the comparison with muparser only.
class DoubleParser final : public ExpressionParserBase<DoubleParser, double> {
public:
    double False() const { return 0.0; }
    double True() const { return 1.0; }
    double Parse(std::string_view text) const {
        return hm::core::ParseDoubleOrThrow(text, hm::core::NumberStyles::Any);
    }
    double Negate(double v) const { return -v; }
    double Add(double a, double b) const { return a + b; }
    double Sub(double a, double b) const { return a - b; }
    double Mul(double a, double b) const { return a * b; }
    double Div(double a, double b) const { return a / b; }
    double Mod(double a, double b) const { return std::fmod(a, b); }
    double Pow(double a, double b) const { return std::pow(a, b); }
    double Equal(double a, double b) const { return a == b ? 1.0 : 0.0; }
    double NotEqual(double a, double b) const { return a != b ? 1.0 : 0.0; }
    double LessThan(double a, double b) const { return a < b ? 1.0 : 0.0; }
    double LessThanOrEqual(double a, double b) const { return a <= b ? 1.0 : 0.0; }
    double GreaterThan(double a, double b) const { return a > b ? 1.0 : 0.0; }
    double GreaterThanOrEqual(double a, double b) const { return a >= b ? 1.0 : 0.0; }
    bool IsTrue(double v) const { return v != 0.0; }
};

// One block of evaluations over every level, summed; the sum is the proof of the work.
template <class Evaluate>
long long Levels(double& n, double& sum, Evaluate&& evaluate) {
    for (int level = 0; level < kLevels; ++level) {
        n = level;
        sum += evaluate();
    }
    bench::Keep(sum);
    return kLevels;
}

// Our formula over double, compiled once; a block evaluates it at every level.
struct OurFormula {
    DoubleParser parser;
    double n = 0, sum = 0;
    ExpressionContext<double> context;
    Velloran::ExpressionParser::CompiledExpression<DoubleParser> compiled;

    OurFormula() : compiled(Compiled()) {}
    OurFormula(const OurFormula&) = delete;
    OurFormula& operator=(const OurFormula&) = delete;
    long long Block() {
        return Levels(n, sum, [&] { return compiled.Evaluate(); });
    }

private:
    Velloran::ExpressionParser::CompiledExpression<DoubleParser> Compiled() {
        context.RegisterVariable("n", [this] { return n; });
        return parser.Compile(kFormula, context);
    }
};

void BM_Evaluate_OursVsMuparser(benchmark::State& state) {
    OurFormula ours;
    double theirN = 0, theirSum = 0;
    mu::Parser muparser;
    muparser.DefineVar("n", &theirN);
    muparser.SetExpr(kFormula);

    bench::Compare(
        state, "ours", [&] { return ours.Block(); }, "muparser",
        [&] { return Levels(theirN, theirSum, [&] { return muparser.Eval(); }); });
    bench::Require(state, std::isfinite(ours.sum) && ours.sum > 0, "our results were not finite");
    bench::Require(state, std::fabs(ours.sum - theirSum) <= 1e-9 * ours.sum,
                   "the two engines computed different values");
}
BENCHMARK(BM_Evaluate_OursVsMuparser)->UseManualTime();

// The floor both engines stand on: the formula written in C++, on the same levels, timed side by
// side with ours ("ratio" = ours / C++).
void BM_Evaluate_OursVsFormulaInCpp(benchmark::State& state) {
    OurFormula ours;
    const double base = bench::Opaque(1.15), scale = bench::Opaque(100.0), step = bench::Opaque(5.0);
    double n = 0, sum = 0;
    bench::Compare(
        state, "ours", [&] { return ours.Block(); }, "cpp",
        [&] { return Levels(n, sum, [&] { return scale * std::pow(base, n) + step * n; }); });
    bench::Require(state, std::isfinite(sum) && std::fabs(ours.sum - sum) <= 1e-9 * sum,
                   "the formula and C++ computed different values");
}
BENCHMARK(BM_Evaluate_OursVsFormulaInCpp)->UseManualTime();

// The game's float formulas on the same levels, for reference.
void BM_Evaluate_OursFloat(benchmark::State& state) {
    FloatExpressionParser parser;
    float n = 0;
    ExpressionContext<float> context;
    context.RegisterVariable("n", [&n] { return n; });
    const auto compiled = parser.Compile(kFormula, context);
    double sum = 0;
    for (auto _ : state) {
        for (int level = 0; level < kLevels; ++level) {
            n = static_cast<float>(level);
            sum += compiled.Evaluate();
        }
        bench::Keep(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLevels);
    bench::Require(state, std::isfinite(sum) && sum > 0, "the results were not finite");
}
BENCHMARK(BM_Evaluate_OursFloat);

// Text to first value, without any cache of parsed texts.
void BM_Compile_OursVsMuparser(benchmark::State& state) {
    constexpr int kBlock = 16;
    DoubleParser ours;
    double ourN = 3, ourSum = 0;
    ExpressionContext<double> context;
    context.RegisterVariable("n", [&ourN] { return ourN; });

    double theirN = 3, theirSum = 0;
    mu::Parser muparser;
    muparser.DefineVar("n", &theirN);

    bench::Compare(
        state, "ours",
        [&] {
            for (int i = 0; i < kBlock; ++i) ourSum += ours.Compile(kFormula, context, false).Evaluate();
            bench::Keep(ourSum);
            return kBlock;
        },
        "muparser",
        [&] {
            for (int i = 0; i < kBlock; ++i) {
                muparser.SetExpr(kFormula);  // parsed and compiled by the first Eval
                theirSum += muparser.Eval();
            }
            bench::Keep(theirSum);
            return kBlock;
        });
    bench::Require(state, ourSum > 0 && std::fabs(ourSum - theirSum) <= 1e-9 * ourSum,
                   "the two engines computed different values");
}
BENCHMARK(BM_Compile_OursVsMuparser)->UseManualTime();

void BM_FormulaList_CachedRead(benchmark::State& state) {
    Brindlewick::QVF::FormulaFloatList list({kFormula});
    for (int level = 0; level < kLevels; ++level) (void)list[level];
    int level = 0;
    double sum = 0;
    for (auto _ : state) {
        sum += list[level];
        level = level == kLevels - 1 ? 0 : level + 1;
    }
    bench::Keep(sum);
    bench::Require(state, std::isfinite(sum) && sum > 0, "the reads were not finite");
}
BENCHMARK(BM_FormulaList_CachedRead);

}  // namespace
