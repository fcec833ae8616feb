/*
 * Draws the debug console and the live overlays as ImGui windows and handles the key that opens
 * the console. DrawDebugWindows runs once per frame inside an open ImGui frame: it clears the
 * shared g_hovered flag, draws the windows, and publishes the flag at the end. The console and the
 * debugger windows raise the flag through NoteHover; the frame-rate boxes take no input and leave
 * it alone. Nothing else is kept here between frames, as values, lists and reports are read afresh
 * for each drawing.
 */
#include "platform/engine/desktop/DebugConsoleWindow.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "platform/core/DebugConsole.h"
#include "platform/core/Log.h"
#include "platform/engine/debug/DebugOverlays.h"

namespace hm::engine {
namespace {

using core::DebugConsole;

constexpr size_t kTextFieldBytes = 256;  // the longest string a field edits, with its terminator
constexpr float kMargin = 10.0f;         // points from the window's edge

// Whether the pointer is over a window drawn this frame.
bool g_hovered = false;

// Must be called between Begin and End, since ImGui answers for the current window. The flags also
// count child windows, and keep the hover while a widget is held, as during a drag. It only ever
// raises the flag, so one window cannot undo another's hover.
void NoteHover() {
    if (ImGui::IsWindowHovered(ImGuiHoveredFlags_RootAndChildWindows | ImGuiHoveredFlags_AllowWhenBlockedByActiveItem))
        g_hovered = true;
}

// The casts are unchecked: Type() has to agree with the variable's concrete class. Each field
// edits a copy, and SetValue is called only when ImGui reports an edit.
void DrawVariable(DebugConsole::Variable& variable) {
    const char* label = variable.Name().c_str();
    switch (variable.Type()) {
        case DebugConsole::VariableType::Bool: {
            auto& typed = static_cast<DebugConsole::BoolConsoleVariable&>(variable);
            bool value = typed.Value();
            if (ImGui::Checkbox(label, &value)) typed.SetValue(value);
            break;
        }
        case DebugConsole::VariableType::Int: {
            auto& typed = static_cast<DebugConsole::IntConsoleVariable&>(variable);
            int value = typed.Value();
            if (ImGui::InputInt(label, &value)) typed.SetValue(value);
            break;
        }
        case DebugConsole::VariableType::Float: {
            auto& typed = static_cast<DebugConsole::FloatConsoleVariable&>(variable);
            float value = typed.Value();
            // Infinity and NaN are dropped, so the field shows the variable's old value again.
            if (ImGui::InputFloat(label, &value, 0.1f, 1.0f, "%.3f") && std::isfinite(value)) typed.SetValue(value);
            break;
        }
        case DebugConsole::VariableType::String: {
            auto& typed = static_cast<DebugConsole::StringConsoleVariable&>(variable);
            std::array<char, kTextFieldBytes> buffer{};
            // At most 255 bytes are copied into the zeroed 256-byte buffer, so the text stays
            // terminated. Refilling it each frame does not disturb typing, as ImGui keeps its own
            // copy of the active field's text.
            const size_t length = std::min(typed.Value().size(), buffer.size() - 1);
            std::memcpy(buffer.data(), typed.Value().data(), length);
            if (ImGui::InputText(label, buffer.data(), buffer.size(), ImGuiInputTextFlags_EnterReturnsTrue))
                typed.SetValue(buffer.data());
            break;
        }
    }
}

void DrawConsole() {
    ImGui::SetNextWindowPos(ImVec2(kMargin, kMargin), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380.0f, 520.0f), ImGuiCond_FirstUseEver);
    bool open = true;
    std::optional<std::string> clicked;
    // End must be called even when Begin returns false for a collapsed window, so it stands
    // outside this block.
    if (ImGui::Begin("Debug console", &open)) {
        NoteHover();
        if (ImGui::CollapsingHeader("Actions", ImGuiTreeNodeFlags_DefaultOpen)) {
            // The name is copied rather than run here, because an action could change the list
            // this loop is walking.
            for (const std::string& name : DebugConsole::ActionNames())
                if (ImGui::Button(name.c_str(), ImVec2(-1.0f, 0.0f))) clicked = name;
        }
        if (ImGui::CollapsingHeader("Variables", ImGuiTreeNodeFlags_DefaultOpen)) {
            ImGui::PushItemWidth(ImGui::GetContentRegionAvail().x * 0.45f);
            for (DebugConsole::Variable* variable : DebugConsole::Variables()) DrawVariable(*variable);
            ImGui::PopItemWidth();
        }
    }
    ImGui::End();
    if (!open) DebugConsole::SetOpen(false);
    // After the window is closed off: an action may take long, or change what the window lists.
    if (clicked) {
        try {
            DebugConsole::Click(*clicked);
        } catch (const std::exception& error) {
            core::Log::Error("DebugConsole", "'" + *clicked + "' failed: " + error.what());
        }
    }
}

void DrawFpsOverlay(const FpsOverlay& overlay, int index) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // The pivot (1, 0) pins the box's top right corner, so it grows leftwards. Boxes stack 40
    // points apart: index 0 at y = 10, index 1 at y = 50.
    ImGui::SetNextWindowPos(ImVec2(display.x - kMargin, kMargin + 40.0f * static_cast<float>(index)), ImGuiCond_Always,
                            ImVec2(1.0f, 0.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    const std::string id = "Fennick FPS##" + std::to_string(index);
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                        ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoInputs;
    if (ImGui::Begin(id.c_str(), nullptr, kFlags))
        ImGui::Text("%.0f fps  %.1f ms", overlay.FramesPerSecond(), overlay.MeanFrameMilliseconds());
    ImGui::End();
}

void DrawEcsDebugger(int index) {
    // The console starts at y = 10 and is 520 high, so this window first appears 10 points below
    // it.
    ImGui::SetNextWindowPos(ImVec2(kMargin, 540.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(380.0f, 300.0f), ImGuiCond_FirstUseEver);
    const std::string id = "Skerrow Debugger##" + std::to_string(index);
    if (ImGui::Begin(id.c_str())) {
        NoteHover();
        const auto report = EcsDebuggerOverlay::Report();
        for (size_t w = 0; w < report.size(); ++w) {
            const auto& world = report[w];
            const std::string title = "World " + std::to_string(w) + ": " + std::to_string(world.entities) + " entities";
            // TreePop belongs only to nodes that opened, so a closed one skips the rest of the
            // loop body.
            if (!ImGui::TreeNodeEx(title.c_str(), w == 0 ? ImGuiTreeNodeFlags_DefaultOpen : 0)) continue;
            for (size_t g = 0; g < world.groups.size(); ++g) {
                const auto& group = world.groups[g];
                // ImGui hides the text from ## on but uses it for the id, so two groups with equal
                // order and size stay apart.
                const std::string name = "Group " + std::to_string(group.order) + " (" +
                                         std::to_string(group.systems.size()) + " systems)##" + std::to_string(g);
                if (!ImGui::TreeNode(name.c_str())) continue;
                for (const std::string& system : group.systems) ImGui::BulletText("%s", system.c_str());
                ImGui::TreePop();
            }
            ImGui::TreePop();
        }
    }
    ImGui::End();
}

}  // namespace

// Repeats are ignored, or holding the key would flip the console open and shut. The scancode names
// a physical key, whatever the keyboard layout.
bool HandleDebugConsoleKey(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0 || key.keysym.scancode != kDebugConsoleKey || !DebugConsole::Present()) return false;
    DebugConsole::SetOpen(!DebugConsole::IsOpen());
    return true;
}

void DrawDebugWindows() {
    g_hovered = false;
    const auto& fps = FpsOverlay::Live();
    for (size_t i = 0; i < fps.size(); ++i) DrawFpsOverlay(*fps[i], static_cast<int>(i));
    const size_t debuggers = EcsDebuggerOverlay::Live().size();
    for (size_t i = 0; i < debuggers; ++i) DrawEcsDebugger(static_cast<int>(i));
    // Drawn last: a clicked action may enable or disable overlays, and both loops over the live
    // lists are finished by now.
    if (DebugConsole::Present() && DebugConsole::IsOpen()) DrawConsole();
    DebugConsole::SetPointerOverWindow(g_hovered);
}

}  // namespace hm::engine
