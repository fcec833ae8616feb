#pragma once
// One UI frame with 50 mounted view states of which 10 show counters that change every frame,
// shared by the steady-frame allocation test and the UI benchmark: update, the reactive
// recompute with the re-renders of what changed, late update.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reactive/Atom.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/views/TemplateLibrary.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"

namespace hm::test::frames {

namespace ui_frame {
using namespace hm::ui;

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

inline std::unique_ptr<State> Counter::CreateState() { return std::make_unique<CounterState>(); }

inline long long renders = 0;  // every counter render, to check that a frame renders what changed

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

struct UiFrame {
    static constexpr int kStates = 50;
    static constexpr int kChanging = 10;
    static constexpr float kFrame = 1.0f / 60.0f;  // seconds

    UiFrame() : templates([](std::string_view) { return std::optional<std::string>(); }) {
        const ViewReference view = ViewReference::Of<CounterView>(templates.Add("Counter", kCounterTemplate));
        std::vector<WidgetPtr> counters;
        for (int i = 0; i < kStates; ++i) {
            hm::reactive::Atom<int> amount("amount" + std::to_string(i), 0);
            if (i < kChanging) changing.push_back(amount);
            counters.push_back(Keyed<Counter>(Key("counter" + std::to_string(i)), view, amount));
        }
        ui.Panel().RunApp(std::make_shared<ScrollGrid>(Grid::Setup{.children = counters, .maxCrossAxisExtent = 1080}),
                          app.Lifetime());
        for (int i = 0; i < 3; ++i) Frame();  // mounted, laid out, every buffer at its size
    }
    ~UiFrame() {
        app.Dispose();
        hm::reactive::ResetForTests();
    }
    UiFrame(const UiFrame&) = delete;
    UiFrame& operator=(const UiFrame&) = delete;

    // The counters change, then the frame runs.
    void Frame() {
        ++tick;
        for (auto& amount : changing) amount.SetValue(tick);
        ui.Frame(kFrame);
    }

    TemplateLibrary templates;
    UiRuntime ui;
    hm::reactive::LifetimeController app;
    std::vector<hm::reactive::Atom<int>> changing;
    int tick = 0;
};

}  // namespace ui_frame

using ui_frame::UiFrame;

}  // namespace hm::test::frames
