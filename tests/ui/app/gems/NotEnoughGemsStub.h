#pragma once
// The not-enough-gems popup as a stand-in for the flows that push it (the popup itself is tested
// on its own): template "NotEnoughGemsStub", text "required" showing `RequiredAmount`, button
// "closeGems" (`OnClose`).
//
//   RegisterNotEnoughGemsStub();   // once the test's state registry is fresh

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"
#include "ui/app/gems/NotEnoughGemsWidget.h"

namespace BWK::Hollowmere::UI::Code::Testing {

class NotEnoughGemsStubState final : public hm::ui::ViewState<Widgets::NotEnoughGemsWidget> {
public:
    using ViewState::ViewState;
};

class NotEnoughGemsStubView final : public hm::ui::ViewOf<NotEnoughGemsStubState> {
protected:
    void Awake() override {
        Node("closeGems").OnClick().Subscribe([this] {
            // A copy: closing pops the popup's route.
            const std::function<void()> close = Current()->Widget().OnClose;
            if (close) close();
        });
    }
    void Render(NotEnoughGemsStubState& state) override {
        Node("required").SetText(std::to_string(state.Widget().RequiredAmount));
    }
};

inline constexpr const char* kNotEnoughGemsStub = "NotEnoughGemsStub";

inline void RegisterNotEnoughGemsStub() {
    const auto view = hm::ui::ViewTemplate::Parse(
        kNotEnoughGemsStub, R"({"root": {"type": "panel", "name": "notEnoughGems", "children": [
                                 {"type": "text", "name": "required"}, {"type": "button", "name": "closeGems"}]}})");
    hm::ui::StateProvider::Register<Widgets::NotEnoughGemsWidget>(
        [view] { return std::make_unique<NotEnoughGemsStubState>(hm::ui::ViewReference::Of<NotEnoughGemsStubView>(view)); });
}

}  // namespace BWK::Hollowmere::UI::Code::Testing
