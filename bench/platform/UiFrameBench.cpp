// One UI frame with 50 mounted view states of which 10 show counters that change every frame.
// Target: at most 0.5 ms for the frame (update, reactive recompute with the re-renders, late update),
// which allocates nothing once mounted (tests/allocations checks it; "allocs_per_frame" shows it).
// The variants add the layout pass a backend runs, and the whole Dear ImGui draw (headless context).

#include <benchmark/benchmark.h>

#include <imgui.h>

#include "bench/support/Bench.h"
#include "platform/ui/backends/ImGuiBackend.h"
#include "platform/ui/layout/LayoutPass.h"
#include "tests/allocations/UiFrame.h"
#include "tests/support/AllocationCounter.h"

namespace {

using namespace hm::ui;
using hm::test::frames::UiFrame;
namespace counters = hm::test::frames::ui_frame;

void BM_UiFrame(benchmark::State& state) {
    UiFrame scene;
    const long long before = counters::renders;
    const long long allocations = hm::test::Allocations();
    for (auto _ : state) scene.Frame();
    const double frames = static_cast<double>(state.iterations());
    hm::bench::Report(state, "allocs_per_frame", static_cast<double>(hm::test::Allocations() - allocations) / frames);
    hm::bench::Report(state, "views", static_cast<double>(scene.ui.ActiveViewCount()));
    hm::bench::Report(state, "renders/frame", static_cast<double>(counters::renders - before) / frames);
    hm::bench::Require(state,
                       counters::renders - before == UiFrame::kChanging * static_cast<long long>(state.iterations()),
                       "a frame did not render exactly the counters that changed");
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_UiFrameWithLayout(benchmark::State& state) {
    UiFrame scene;
    EstimatingTextMeasurer measurer;
    const long long before = counters::renders;
    for (auto _ : state) {
        scene.Frame();
        LayoutPass pass(measurer);
        pass.Run(scene.ui, Size{kReferenceWidth, kReferenceHeight});
    }
    hm::bench::Require(state,
                       counters::renders - before == UiFrame::kChanging * static_cast<long long>(state.iterations()),
                       "a frame did not render exactly the counters that changed");
}
BENCHMARK(BM_UiFrameWithLayout)->Unit(benchmark::kMicrosecond);

void BM_UiFrameDrawnWithImGui(benchmark::State& state) {
    UiFrame scene;
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(540, 960);
    io.DeltaTime = UiFrame::kFrame;
    ImGuiBackend backend(scene.ui);
    backend.InstallFont();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    long long vertices = 0;
    for (auto _ : state) {
        scene.Frame();
        ImGui::NewFrame();
        backend.Render();
        ImGui::Render();
        vertices += ImGui::GetDrawData()->TotalVtxCount;
    }
    ImGui::DestroyContext(context);
    hm::bench::Report(state, "vertices_per_frame",
                      static_cast<double>(vertices) / static_cast<double>(state.iterations()));
    hm::bench::Require(state, vertices > 0, "nothing was drawn");
}
BENCHMARK(BM_UiFrameDrawnWithImGui)->Unit(benchmark::kMicrosecond);

}  // namespace
