#pragma once
// For the modal faces' tests: a stand-in for the game under them (one button filling the root
// panel, counting its clicks) and taps through the drawing backend on a bare ImGui context (no
// window), so what a face covers is decided by what is drawn, as on the desktop.

#include <imgui.h>

#include <memory>

#include "platform/ui/backends/ImGuiBackend.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewInstance.h"
#include "platform/ui/views/ViewState.h"

namespace BWK::Hollowmere::UI::Code::Widgets::Testing {

class GameBelow final : public hm::ui::StatefulWidget {
public:
    explicit GameBelow(int& taps) : taps_(taps) {}
    std::unique_ptr<hm::ui::State> CreateState() override;
    int& Taps() const { return taps_; }

private:
    int& taps_;
};

class GameBelowState final : public hm::ui::ViewState<GameBelow> {
public:
    using ViewState::ViewState;
};

class GameBelowView final : public hm::ui::ViewOf<GameBelowState> {
protected:
    void Awake() override {
        Node("gameButton").OnClick().Subscribe([this] {
            if (Current()) ++Current()->Widget().Taps();
        });
    }
    void Render(GameBelowState&) override {}
};

inline std::unique_ptr<hm::ui::State> GameBelow::CreateState() {
    static const hm::ui::ViewTemplatePtr view =
        hm::ui::ViewTemplate::Parse("GameBelow", R"({"root": {"type": "button", "name": "gameButton", "text": "play"}})");
    return std::make_unique<GameBelowState>(hm::ui::ViewReference::Of<GameBelowView>(view));
}

class ImGuiTaps {
public:
    static constexpr float kWidth = 540, kHeight = 960;  // pixels: half the design canvas

    explicit ImGuiTaps(hm::ui::UiRuntime& ui) : ui_(ui), backend_(ui) {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(kWidth, kHeight);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~ImGuiTaps() { ImGui::DestroyContext(context_); }
    ImGuiTaps(const ImGuiTaps&) = delete;
    ImGuiTaps& operator=(const ImGuiTaps&) = delete;

    void Frame() {
        ui_.Frame(1.0f / 60.0f);
        ImGui::NewFrame();
        backend_.Render();
        ImGui::Render();
    }
    // A press and a release at `at` (pixels), a frame each.
    void Tap(ImVec2 at) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        Frame();
        io.MouseDown[0] = true;
        Frame();
        io.MouseDown[0] = false;
        Frame();
    }
    bool PointerOverUi() const { return backend_.IsPointerOverUi(); }
    // The centre of a node of the first app of `panel` in the last drawn frame, in pixels.
    ImVec2 Centre(const hm::ui::ViewPanel& panel, std::string_view node) const {
        const hm::ui::ViewNode& n = *panel.Apps().front()->DisplayChild()->DisplayView()->FindNode(node);
        const hm::ui::Vec2 p = backend_.ToPixels(
            hm::ui::Vec2{n.layoutRect.x + n.layoutRect.width / 2, n.layoutRect.y + n.layoutRect.height / 2});
        return ImVec2(p.x, p.y);
    }

private:
    hm::ui::UiRuntime& ui_;
    hm::ui::ImGuiBackend backend_;
    ImGuiContext* context_ = nullptr;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Testing
