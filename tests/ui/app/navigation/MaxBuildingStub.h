#pragma once
// The all-builders-busy popup as a stand-in (its screen is built elsewhere): template
// "MaxBuildingStub" with the buttons "closeMaxButton" (`OnClose`) and "finishButton" (`OnFinish`).
//
//   RegisterMaxBuildingStub();   // once the test's state registry is fresh

#include <memory>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"
#include "ui/features/constructions/MaxBuildingWidget.h"

namespace BWK::Hollowmere::UI::Code::Testing {

class MaxBuildingStubState final : public hm::ui::ViewState<Widgets::MaxBuildingWidget> {
public:
    using ViewState::ViewState;
};

class MaxBuildingStubView final : public hm::ui::ViewOf<MaxBuildingStubState> {
protected:
    void Awake() override {
        Node("closeMaxButton").OnClick().Subscribe([this] { Current()->Widget().OnClose(); });
        Node("finishButton").OnClick().Subscribe([this] { Current()->Widget().OnFinish(); });
    }
    void Render(MaxBuildingStubState&) override {}
};

inline constexpr const char* kMaxBuildingStub = "MaxBuildingStub";

inline void RegisterMaxBuildingStub() {
    const auto view = hm::ui::ViewTemplate::Parse(
        kMaxBuildingStub, R"({"root": {"type": "panel", "name": "maxBuilding", "children": [
                               {"type": "button", "name": "closeMaxButton"}, {"type": "button", "name": "finishButton"}]}})");
    hm::ui::StateProvider::Register<Widgets::MaxBuildingWidget>(
        [view] { return std::make_unique<MaxBuildingStubState>(hm::ui::ViewReference::Of<MaxBuildingStubView>(view)); });
}

}  // namespace BWK::Hollowmere::UI::Code::Testing
