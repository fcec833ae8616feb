// One UI frame with 50 mounted view states of which 10 show counters that change every frame.
// Target: at most 0.5 ms for the frame (update, reactive recompute with the re-renders, late update).
// The variants add the layout pass a backend runs, and the whole Dear ImGui draw (headless context).

#include <benchmark/benchmark.h>

#include <imgui.h>

#include "platform/reactive/Atom.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/backends/ImGuiBackend.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/LayoutPass.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"

namespace {

using namespace hm::ui;

constexpr int kStates = 50;
constexpr int kChanging = 10;
constexpr float kFrame = 1.0f / 60.0f;  // seconds

constexpr const char* kCounterTemplate = R"({
  "root": { "type": "panel", "size": [340, 160], "color": "#202830FF", "padding": 12, "spacing": 8,
    "variables": { "amount": "0", "limit": "100" },
    "children": [
      { "type": "text", "name": "value", "text": "{amount} / {limit}", "fontSize": 30 },
      { "type": "image", "name": "bar", "size": [null, 16], "color": "#8CF2B7FF" },
      { "type": "button", "name": "plus", "text": "+" }
    ] } })";

class Counter final : public StatefulWidget {
public:
    Counter(ViewReference view, hm::reactive::Atom<int> amount) : view(std::move(view)), amount(std::move(amount)) {}
    std::unique_ptr<State> CreateState() override;
    ViewReference view;
    hm::reactive::Atom<int> amount;
};

class CounterState final : public ViewState<Counter> {
public:
    ViewReference View() const override { return Widget().view; }
    int Amount() const { return Widget().amount.Value(); }
};

std::unique_ptr<State> Counter::CreateState() { return std::make_unique<CounterState>(); }

long long renders = 0;  // every counter render, to check that each frame renders what changed

class CounterView final : public ViewOf<CounterState> {
protected:
    void Awake() override { bar_ = &Node("bar"); }
    void Render(CounterState& state) override {
        ++renders;
        const int amount = state.Amount();
        Context().TrySetString("amount", std::to_string(amount));
        bar_->SetFillAmount(static_cast<float>(amount % 100) / 100.0f);
    }

private:
    ViewNode* bar_ = nullptr;
};

struct Scene {
    Scene() : templates([](std::string_view) { return std::optional<std::string>(); }) {
        const ViewReference view = ViewReference::Of<CounterView>(templates.Add("Counter", kCounterTemplate));
        std::vector<WidgetPtr> counters;
        for (int i = 0; i < kStates; ++i) {
            hm::reactive::Atom<int> amount("amount" + std::to_string(i), 0);
            if (i < kChanging) changing.push_back(amount);
            counters.push_back(Keyed<Counter>(Key("counter" + std::to_string(i)), view, amount));
        }
        ui.Panel().RunApp(std::make_shared<ScrollGrid>(Grid::Setup{.children = counters, .maxCrossAxisExtent = 1080}), app.Lifetime());
    }
    ~Scene() {
        app.Dispose();
        hm::reactive::ResetForTests();
    }
    void Change() {
        ++tick;
        for (auto& amount : changing) amount.SetValue(tick);
    }

    TemplateLibrary templates;
    UiRuntime ui;
    hm::reactive::LifetimeController app;
    std::vector<hm::reactive::Atom<int>> changing;
    int tick = 0;
};

void BM_UiFrame(benchmark::State& state) {
    Scene scene;
    const long long before = renders;
    for (auto _ : state) {
        scene.Change();
        scene.ui.Frame(kFrame);
    }
    state.counters["views"] = static_cast<double>(scene.ui.ActiveViewCount());
    state.counters["renders/frame"] = static_cast<double>(renders - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UiFrame)->Unit(benchmark::kMicrosecond);

void BM_UiFrameWithLayout(benchmark::State& state) {
    Scene scene;
    EstimatingTextMeasurer measurer;
    for (auto _ : state) {
        scene.Change();
        scene.ui.Frame(kFrame);
        LayoutPass pass(measurer);
        pass.Run(scene.ui, Size{kReferenceWidth, kReferenceHeight});
    }
}
BENCHMARK(BM_UiFrameWithLayout)->Unit(benchmark::kMicrosecond);

void BM_UiFrameDrawnWithImGui(benchmark::State& state) {
    Scene scene;
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(540, 960);
    io.DeltaTime = kFrame;
    ImGuiBackend backend(scene.ui);
    backend.InstallFont();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    for (auto _ : state) {
        scene.Change();
        scene.ui.Frame(kFrame);
        ImGui::NewFrame();
        backend.Render();
        ImGui::Render();
    }
    ImGui::DestroyContext(context);
}
BENCHMARK(BM_UiFrameDrawnWithImGui)->Unit(benchmark::kMicrosecond);

}  // namespace
