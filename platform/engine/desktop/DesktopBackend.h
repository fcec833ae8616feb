#pragma once
// The desktop backend: one SDL2 window with an OpenGL 3 context and the Dear ImGui context.
//
// - Time is real: each frame lasts what the last one took (paced to Time's target frame rate when
//   one is set, otherwise to the display's swap interval).
// - Input: the mouse is the mouse and also finger 0 while its left button is held, so touch code
//   can be played with a mouse. The pointer is "over UI" while ImGui wants the mouse.
// - Events: closing the window ends the run; minimising pauses the application, restoring
//   resumes it; focus changes are passed on.
// - Drawing: the ImGui frame begins before the Render phase (the world and the UI draw with ImGui
//   there) and is rendered and swapped at Present. The world (WorldDrawList.h) is drawn on the
//   background draw list at the Render phase's kWorld order, seen through Camera::Main(), or from
//   straight above the origin when the scenes have no camera.
// - Sound: SDL2_mixer; the silent device when no sound output opens.
// The window is the game's portrait size, or smaller in the same proportions where the display's
// usable area is smaller, and lies wholly on screen (WindowFit.h). The ImGui font is DejaVu Sans
// when the system has it; the game's UI draws with the font ImGuiBackend::InstallFont adds.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine/Backend.h"
#include "platform/engine/Signal.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {

class DesktopBackend final : public IBackend {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kWindowWidth = 540;  // points, the largest window
    static constexpr int kWindowHeight = 960;

    // Opens the window; nullptr (with the reason in `error`) when no display or GL context exists.
    static std::unique_ptr<DesktopBackend> TryOpen(const std::string& title, std::string& error);
    ~DesktopBackend() override;

    std::string Name() const override { return "desktop"; }
    bool IsHeadless() const override { return false; }
    void Attach(Engine& engine) override;
    void Detach(Engine& engine) override;
    double BeginFrame(Engine& engine) override;
    bool PumpEvents(Engine& engine) override;
    void BeginRender(Engine& engine) override;
    void Present(Engine& engine) override;
    std::unique_ptr<IAudioDevice> CreateAudioDevice() override;

private:
    DesktopBackend() = default;
    void UpdateScreen(Engine& engine);
    void PaintWorld(Engine& engine);
    // SDL window coordinates (top-left origin, points) to screen pixels (bottom-left origin).
    float ToScreenX(int x) const;
    float ToScreenY(int y) const;

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool imgui_ = false;
    bool frameOpen_ = false;
    Uint64 lastCounter_ = 0;
    float pixelScale_ = 1.0f;
    int pixelHeight_ = kWindowHeight;
    Connection worldHook_;
    std::unique_ptr<SceneObject> defaultView_;  // a camera over the origin when the scenes have none
};

}  // namespace hm::engine
