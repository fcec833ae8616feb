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
//   there) and is rendered and swapped at Present. The world (WorldDrawList.h) is built and
//   painted (WorldPainter.h) on the background draw list at the Render phase's kWorld order, seen
//   through Camera::Main(), or from straight above the origin when the scenes have no camera;
//   the hoverable renderer under the mouse lights up while the mouse is in the window and not
//   over the UI.
// - Debug windows (DebugConsoleWindow.h): the debug console, which the back-quote key opens and
//   closes, and the live development overlays, drawn above the UI.
// - Screenshots: a requested one is read from the back buffer at Present, before the swap.
// - Off-screen (`TryOpenOffscreen`): the same window drawn into SDL's off-screen video driver
//   (OpenGL through EGL, Mesa's software renderer without a GPU), for pictures without a
//   display; with a fixed frame time it keeps headless time (no waiting, every frame as long).
// - Sound: SDL2_mixer; the silent device when no sound output opens.
// The window is the game's portrait size, or smaller in the same proportions where the display's
// usable area is smaller, and lies wholly on screen (WindowFit.h). The ImGui font is DejaVu Sans
// when the system has it; the game's UI draws with the font ImGuiBackend::InstallFont adds.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/engine/Backend.h"
#include "platform/core/Connection.h"
#include "platform/engine/render/WorldDrawList.h"
#include "platform/engine/scene/SceneObject.h"

namespace hm::engine {

class DesktopBackend final : public IBackend {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kWindowWidth = 540;  // points, the largest window
    static constexpr int kWindowHeight = 960;

    // Opens the window; nullptr (with the reason in `error`) when no display or GL context exists.
    static std::unique_ptr<DesktopBackend> TryOpen(const std::string& title, std::string& error);
    // The window drawn off-screen; `frameTime` (seconds, above 0) makes every frame that long.
    // Call before anything else of SDL has started.
    static std::unique_ptr<DesktopBackend> TryOpenOffscreen(const std::string& title, double frameTime,
                                                            std::string& error);
    ~DesktopBackend() override;

    std::string Name() const override { return offscreen_ ? "desktop (off-screen)" : "desktop"; }
    bool IsHeadless() const override { return false; }
    void Attach(Engine& engine) override;
    void Detach(Engine& engine) override;
    double BeginFrame(Engine& engine) override;
    bool PumpEvents(Engine& engine) override;
    void BeginRender(Engine& engine) override;
    void Present(Engine& engine) override;
    std::unique_ptr<IAudioDevice> CreateAudioDevice() override;
    bool RequestScreenshot(const std::filesystem::path& path) override;
    ScreenshotState Screenshot(std::string& error) const override;
    FrameCost LastFrameCost() const override;

private:
    DesktopBackend() = default;
    static std::unique_ptr<DesktopBackend> Open(const std::string& title, bool offscreen, std::string& error);
    void UpdateScreen(Engine& engine);
    void DrawWorld(Engine& engine);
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
    core::Connection worldHook_;
    core::Connection debugHook_;
    std::unique_ptr<SceneObject> defaultView_;  // a camera over the origin when the scenes have none
    WorldDrawList world_;                       // kept so its buffers are reused frame after frame
    bool mouseInWindow_ = false;
    glm::vec2 systemWheel_{0.0f};  // notches the system reported this frame
    bool offscreen_ = false;
    double fixedFrameTime_ = 0.0;  // seconds; 0: real time
    FrameCost cost_;               // of the last frame, but for the figures (counted when asked)
    std::filesystem::path screenshotPath_;
    ScreenshotState screenshot_ = ScreenshotState::None;
    std::string screenshotError_;
};

}  // namespace hm::engine
