#pragma once
// The drawing backend: lays out and draws every view panel with Dear ImGui inside a frame that
// someone else begins and ends (the desktop engine owns the window, the GL context and the ImGui
// context, and calls `Render` from its render hook), and routes the mouse to the UI: a press and
// release on the same button clicks it, toggles flip, sliders follow a drag, a vertical drag or
// the wheel scrolls a scroll grid, a drag down on a dialog sheet or a tap above it dismisses it,
// and an input field takes typed text until Enter or a tap elsewhere.
//
// The layout canvas is the design canvas fitted to the display (CanvasScale.h): as wide as the
// reference on a tall display, as high as it on a wide one. Looks come
// from the templates (colours, font sizes, text colours); what a template leaves open uses the
// defaults below. Sprites are drawn through an optional resolver (a texture per sprite name);
// without one an image is its colour.
//
// Call `InstallFont` once after the ImGui context exists and before the renderer builds the font
// atlas; a missing font file is logged and the built-in font is used.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "platform/ui/layout/Geometry.h"

namespace hm::ui {

class UiRuntime;
class ViewNode;
class ScrollGridState;
class DismissibleDialogState;

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ImGuiBackend {
public:
    struct Setup {
        std::string fontPath = kDefaultFontPath;
        float fontPixels = 36;  // atlas size; texts are scaled from it (small ones from a second, smaller size)
        std::function<ImTextureID(std::string_view sprite)> sprites{};
    };
    explicit ImGuiBackend(UiRuntime& runtime);
    ImGuiBackend(UiRuntime& runtime, Setup setup);

    bool InstallFont();
    // Between ImGui::NewFrame and ImGui::Render.
    void Render();

    // After Render: the pointer is over something of the UI (a control, a coloured panel, a
    // dialog); touches there do not reach the world.
    bool IsPointerOverUi() const { return pointerOverUi_; }
    // Pixels per layout unit in the last frame.
    float Scale() const { return scale_; }
    // Layout units <-> pixels.
    Vec2 ToPixels(Vec2 layout) const { return Vec2{layout.x * scale_, layout.y * scale_}; }

    struct Target;  // something under the pointer that takes input (drawing side)

private:
    struct Press {
        const ViewNode* node = nullptr;
        ScrollGridState* scroller = nullptr;
        DismissibleDialogState* sheet = nullptr;
        DismissibleDialogState* barrier = nullptr;
        ImVec2 at{};
        ImVec2 last{};
        bool dragging = false;
    };

    void HandleInput(const std::vector<Target>& targets);
    void HandleTyping(const std::vector<Target>& targets);

    UiRuntime& runtime_;
    Setup setup_;
    ImFont* font_ = nullptr;
    ImFont* smallFont_ = nullptr;  // small texts, drawn sharper than shrunk from font_
    ImVector<ImWchar> glyphRanges_;
    float scale_ = 1;
    bool pointerOverUi_ = false;
    std::optional<Press> press_;
    const ViewNode* focused_ = nullptr;
    std::string editing_;
};

}  // namespace hm::ui
