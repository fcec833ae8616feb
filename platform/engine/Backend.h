#pragma once
// Where frames come from and go to. Two implementations: `HeadlessBackend` (a fixed frame time,
// no window, input injected by tests) and `DesktopBackend` (an SDL2 window with OpenGL and Dear
// ImGui, real time, the mouse as one finger). The engine calls, once per frame and in order:
// `BeginFrame` (returns the frame's real duration), `PumpEvents` (the Input phase), `BeginRender`
// (before the Render phase's hooks) and `Present` (after the Present phase's hooks).
//
// `LastFrameCost` tells where the last frame's time went, for frame-rate measurements.
//
// Screenshots: `RequestScreenshot` asks for a PNG of the next frame presented; `Screenshot`
// then tells what became of it. A backend that draws nothing refuses the request.

#include <filesystem>
#include <memory>
#include <string>

namespace hm::engine {

class Engine;
class IAudioDevice;

class IBackend {
public:
    virtual ~IBackend() = default;

    virtual std::string Name() const = 0;
    virtual bool IsHeadless() const = 0;

    // Once, when the engine is built around the backend, and once when it shuts down.
    virtual void Attach(Engine& engine) = 0;
    virtual void Detach(Engine& engine) = 0;

    // Seconds of real time the coming frame stands for (may wait to keep a target frame rate).
    virtual double BeginFrame(Engine& engine) = 0;
    // Feeds window and input events into the engine; false once the window was closed.
    virtual bool PumpEvents(Engine& engine) = 0;
    virtual void BeginRender(Engine& engine) = 0;
    virtual void Present(Engine& engine) = 0;

    // The sound output this backend offers (a silent one when there is none).
    virtual std::unique_ptr<IAudioDevice> CreateAudioDevice() = 0;

    struct FrameCost {
        double waitedSeconds = 0.0;   // in BeginFrame, holding the target frame rate
        double worldSeconds = 0.0;    // building and painting the world's draw list
        double presentSeconds = 0.0;  // handing the frame to the graphics driver and swapping
        int worldFigures = 0;         // unit figures drawn
    };
    // Zero for a backend that neither waits nor draws.
    virtual FrameCost LastFrameCost() const { return {}; }

    enum class ScreenshotState { None, Pending, Written, Failed };
    // False (nothing asked) when this backend draws nothing.
    virtual bool RequestScreenshot(const std::filesystem::path&) { return false; }
    // The state of the last request; `error` says why it failed.
    virtual ScreenshotState Screenshot(std::string& error) const {
        error.clear();
        return ScreenshotState::None;
    }
};

}  // namespace hm::engine
