#pragma once
// The loading screen, shared by the flows that change worlds (the level start, the level
// completion, the time-over and the way back to the city): a bar that creeps on by itself and
// jumps ahead to the progress its flow reports.
//
//   auto progress = std::make_shared<hm::reactive::Atom<float>>("progress", 0.0f);
//   navigator.Push(route whose page is std::make_shared<LoadingWidget>(progress));
//   progress->SetValue(0.6f);   // the bar is at least at 0.6 from the next frame on
//
// `LoadingState` (made by GameMainModule's factory with the view template "LoadingView") reads
// the widget's progress, or 0 when it has none. `LoadingView` sets its slider "progressSlider" to
// 0 when it is shown; every frame it adds 5 % of the bar per second of real time and then takes the
// larger of that and the state's progress, so the bar never goes back; each render applies the
// preset "Default" of its style slot "style".

#include <memory>

#include "platform/reactive/Atom.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

using LoadingProgress = std::shared_ptr<hm::reactive::Atom<float>>;

class LoadingWidget final : public hm::ui::StatefulWidget {
public:
    explicit LoadingWidget(LoadingProgress progress = nullptr) : Progress(std::move(progress)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<LoadingWidget>(); }

    LoadingProgress Progress;  // 0 to 1; may be null
};

class ILoadingState {
public:
    virtual ~ILoadingState() = default;
    virtual float Progress() const = 0;
};

class LoadingState final : public hm::ui::ViewState<LoadingWidget>, public ILoadingState {
public:
    using ViewState::ViewState;
    // Read reactively: a render that reads it follows the flow's reports.
    float Progress() const override { return Widget().Progress ? Widget().Progress->Value() : 0.0f; }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

class LoadingView final : public hm::ui::ViewOf<Widgets::LoadingState> {
public:
    static constexpr const char* kTemplateName = "LoadingView";
    static constexpr float kCreepPerSecond = 0.05f;  // of the bar, per second of real time

    LoadingView();
    ~LoadingView() override;

protected:
    void Awake() override;
    void OnActivate() override;
    void Update(const hm::ui::UiFrame& frame) override;
    void Render(Widgets::LoadingState& state) override;

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
    hm::ui::ViewNode* slider_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Views
