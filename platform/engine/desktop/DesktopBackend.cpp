/*
 * Runs the game in one SDL window, drawing both world and debug windows through ImGui on OpenGL.
 * Open builds the window, context and ImGui in turn; Attach then connects input, application and
 * the Render hooks to an engine, and Detach undoes the hooks and callbacks. Within a frame,
 * PumpEvents must come before BeginRender, which uses the wheel total it gathers, and the Render
 * hooks must fall between BeginRender and Present, which open and close the ImGui frame.
 * UpdateScreen keeps the pixel scale and height that every conversion between window points and
 * screen pixels relies on.
 */
#include "platform/engine/desktop/DesktopBackend.h"

#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/engine/audio/MixerAudioDevice.h"
#include "platform/engine/audio/SilentAudioDevice.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/desktop/DebugConsoleWindow.h"
#include "platform/engine/desktop/Screenshot.h"
#include "platform/engine/desktop/WindowFit.h"
#include "platform/engine/desktop/WorldPainter.h"

namespace hm::engine {
namespace {

constexpr double kFirstFrameTime = 1.0 / 60.0;  // seconds, before any frame was measured
constexpr float kFontSize = 16.0f;              // points
// Without a camera in the scenes the world is seen from straight above the origin.
constexpr float kDefaultViewHeight = 100.0f;    // world units above the ground
// Half the view's height: 30 shows 60 world units from top to bottom.
constexpr float kDefaultViewSize = 30.0f;       // world units from the centre to the top edge
// Behind the world; cleared to rather than drawn, as software OpenGL clears far faster than it fills.
constexpr float kBackground[] = {28.0f / 255.0f, 34.0f / 255.0f, 30.0f / 255.0f};

double SecondsSince(Uint64 counter) {
    return static_cast<double>(SDL_GetPerformanceCounter() - counter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The first display's area left free by panels and docks (all of it when SDL cannot tell).
WindowRect UsableArea() {
    SDL_Rect area{};
    // The full display bounds are asked for only when the usable area is refused; if both fail,
    // the window's full size at the origin stands in.
    if (SDL_GetDisplayUsableBounds(0, &area) != 0 && SDL_GetDisplayBounds(0, &area) != 0)
        return WindowRect{0, 0, DesktopBackend::kWindowWidth, DesktopBackend::kWindowHeight};
    return WindowRect{area.x, area.y, area.w, area.h};
}

// SDL counts left, middle, right as 1, 2, 3 while the engine has left 0, right 1, middle 2, so
// subtracting one would swap two of them. Other buttons give -1, which PumpEvents ignores.
int EngineButton(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

std::unique_ptr<DesktopBackend> DesktopBackend::TryOpen(const std::string& title, std::string& error) {
    return Open(title, false, error);
}

// Each early return destroys the partly built backend, and the destructor releases just what was
// reached. The reason is copied into `error` before that, while SDL still holds it. When SDL_Init
// itself fails no backend exists yet, so nothing is torn down.
std::unique_ptr<DesktopBackend> DesktopBackend::Open(const std::string& title, bool offscreen, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    std::unique_ptr<DesktopBackend> backend(new DesktopBackend());
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Off-screen there is no desk to fit on: the full size, as headless runs use, so input
    // scripts tap the same points in both.
    const WindowRect usable = offscreen ? WindowRect{0, 0, kWindowWidth, kWindowHeight} : UsableArea();
    const WindowRect fitted = FitWindow(usable, kWindowWidth, kWindowHeight);
    backend->window_ =
        SDL_CreateWindow(title.c_str(), fitted.x, fitted.y, fitted.width, fitted.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!backend->window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    // The frame is known once the window is shown; then the frame must fit as well.
    SDL_ShowWindow(backend->window_);
    WindowBorders borders;
    // A failed query or four zero borders means no frame to allow for, and the first fit stands.
    if (!offscreen &&
        SDL_GetWindowBordersSize(backend->window_, &borders.top, &borders.left, &borders.bottom, &borders.right) == 0 &&
        (borders.top || borders.left || borders.bottom || borders.right)) {
        const WindowRect framed = FitWindow(usable, kWindowWidth, kWindowHeight, borders);
        SDL_SetWindowSize(backend->window_, framed.width, framed.height);
        SDL_SetWindowPosition(backend->window_, framed.x, framed.y);
    }
    backend->context_ = SDL_GL_CreateContext(backend->window_);
    if (!backend->context_) {
        error = std::string("no OpenGL context (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_GL_MakeCurrent(backend->window_, backend->context_);
    // Asks the swap in Present to wait for the display's refresh, which paces the loop when no
    // target frame rate is set.
    SDL_GL_SetSwapInterval(1);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // Set as soon as the context exists, because the destructor shuts ImGui down only when this is
    // true.
    backend->imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    // No settings file: window positions are not carried over between runs, so the debug windows'
    // first-use positions apply anew in each.
    io.IniFilename = nullptr;
    std::error_code ec;
    // Checked first because ImGui treats an unloadable font file as a programming error. Without
    // the file, ImGui's built-in font is used.
    if (std::filesystem::is_regular_file(kFontPath, ec)) io.Fonts->AddFontFromFileTTF(kFontPath, kFontSize);
    ImGui_ImplSDL2_InitForOpenGL(backend->window_, backend->context_);
    ImGui_ImplOpenGL3_Init("#version 130");
    return backend;
}

std::unique_ptr<DesktopBackend> DesktopBackend::TryOpenOffscreen(const std::string& title, double frameTime,
                                                                 std::string& error) {
    // SDL picks its video driver during SDL_Init, so the hint must come before Open.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    std::unique_ptr<DesktopBackend> backend = Open(title, true, error);
    if (backend) {
        backend->offscreen_ = true;
        backend->fixedFrameTime_ = frameTime;
    }
    return backend;
}

// Runs in reverse order of Open: the ImGui renderer frees its OpenGL objects while the context
// still exists, and the context goes before its window. SDL_Quit needs no check, since a backend
// is created only after SDL_Init succeeded.
DesktopBackend::~DesktopBackend() {
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

// The hooks capture this backend and the engine by reference, so Detach has to run before either
// is destroyed.
void DesktopBackend::Attach(Engine& engine) {
    UpdateScreen(engine);
    Input& input = engine.GetInput();
    input.SetMousePresent(true);
    input.SetPointerOverUiQuery([](int, glm::vec2) { return ImGui::GetIO().WantCaptureMouse; });
    // glGetString gives null on failure; the version is then left as it was.
    if (const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION)))
        engine.GetApplication().SetGraphicsDeviceVersion(version);
    engine.GetApplication().SetUrlOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0)
            core::Log::Warning("Application", "Cannot open " + url + ": " + SDL_GetError());
    });
    // Zero marks the first frame for BeginFrame, so time spent loading before it is not counted as
    // a frame.
    lastCounter_ = 0;
    defaultView_ = SceneObject::CreateDetached("Default View");
    defaultView_->GetTransform().SetPosition({0.0f, kDefaultViewHeight, 0.0f});
    // A quarter turn about the x axis points the camera straight down.
    defaultView_->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    defaultView_->AddComponent<Camera>().SetOrthographicSize(kDefaultViewSize);
    worldHook_ =
        engine.Loop().AddHook(FramePhase::Render, HookOrder::kWorld, "world", [this, &engine] { DrawWorld(engine); });
    debugHook_ = engine.Loop().AddHook(FramePhase::Render, kDebugWindowsOrder, "debug windows", [] { DrawDebugWindows(); });
}

void DesktopBackend::DrawWorld(Engine& engine) {
    const Uint64 start = SDL_GetPerformanceCounter();
    // The background list lies behind every ImGui window, so the world never covers the UI or the
    // debug windows.
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    const Camera* camera = Camera::Main();
    if (!camera) camera = defaultView_->GetComponent<Camera>();
    WorldDrawOptions options;
    options.now = engine.GetTime().UnscaledTime();
    options.lighting = engine.GetRenderSettings();
    const Input& input = engine.GetInput();
    // Otherwise the pointer option keeps its default, and the world is built without a mouse
    // position.
    if (mouseInWindow_ && !input.IsPointerOverUI(Input::kMousePointerId))
        options.pointer = glm::vec2(input.MousePosition());
    world_.Build(engine.Drawables(), *camera, options);
    PaintWorld(world_, *draw, {.pixelScale = pixelScale_, .pixelHeight = static_cast<float>(pixelHeight_)});
    cost_.worldSeconds = SecondsSince(start);
}

// The hooks go first, as DrawWorld uses the default view.
void DesktopBackend::Detach(Engine& engine) {
    worldHook_.Reset();
    debugHook_.Reset();
    defaultView_.reset();
    engine.GetInput().SetPointerOverUiQuery(nullptr);
    engine.GetApplication().SetUrlOpener(nullptr);
}

// SDL gives the window in points and its drawable in pixels, and these differ on high-density
// displays: 540 points over 1080 pixels gives a scale of 2. A window of zero width falls back to
// 1, which avoids dividing by zero. The engine's screen is sized in pixels.
void DesktopBackend::UpdateScreen(Engine& engine) {
    int windowW = 0, windowH = 0, pixelW = 0, pixelH = 0;
    SDL_GetWindowSize(window_, &windowW, &windowH);
    SDL_GL_GetDrawableSize(window_, &pixelW, &pixelH);
    pixelScale_ = windowW > 0 ? static_cast<float>(pixelW) / static_cast<float>(windowW) : 1.0f;
    pixelHeight_ = pixelH;
    engine.GetScreen().SetSize(pixelW, pixelH);
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        engine.GetScreen().SetDpi(dpi);
}

// With scale 2 and a height of 1920 pixels, the window point (100, 100) becomes x = 200 and y =
// 1920 - 200 = 1720.
float DesktopBackend::ToScreenX(int x) const { return static_cast<float>(x) * pixelScale_; }
float DesktopBackend::ToScreenY(int y) const { return static_cast<float>(pixelHeight_) - static_cast<float>(y) * pixelScale_; }

// Returns the length of the frame in seconds, measured from the previous call and including any
// wait made here. A fixed frame time returns before the clock is read, so such a run never sleeps
// and reports no wait.
double DesktopBackend::BeginFrame(Engine& engine) {
    cost_ = {};
    if (fixedFrameTime_ > 0.0) return fixedFrameTime_;
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 now = SDL_GetPerformanceCounter();
    if (lastCounter_ == 0) {
        lastCounter_ = now;
        return kFirstFrameTime;
    }
    const int target = engine.GetTime().TargetFrameRate();
    if (target > 0) {
        const double wanted = 1.0 / target;
        const double spent = static_cast<double>(now - lastCounter_) / static_cast<double>(frequency);
        if (spent < wanted) {
            // The cast drops the fraction of a millisecond: at a target of 60 with 10 ms spent,
            // 6.67 ms remain and 6 are asked for.
            SDL_Delay(static_cast<Uint32>((wanted - spent) * 1000.0));
            cost_.waitedSeconds = SecondsSince(now);
            // Read again so the wait belongs to this frame; with the older reading it would be
            // counted in the next one.
            now = SDL_GetPerformanceCounter();
        }
    }
    const double seconds = static_cast<double>(now - lastCounter_) / static_cast<double>(frequency);
    lastCounter_ = now;
    return seconds;
}

// Empties the whole queue even after a request to close, and returns false if there was one. ImGui
// sees each event before the engine does.
bool DesktopBackend::PumpEvents(Engine& engine) {
    Input& input = engine.GetInput();
    Application& app = engine.GetApplication();
    bool open = true;
    SDL_Event event;
    // Restarted on every pump, so it holds this frame's notches alone.
    systemWheel_ = glm::vec2(0.0f);
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                if (event.window.windowID != SDL_GetWindowID(window_)) break;
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: open = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: app.SetFocused(true); break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        app.SetFocused(false);
                        // Releases made while another window has the focus may not arrive here,
                        // and buttons or fingers would stay held.
                        input.ReleaseAll();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED: app.SetPaused(true); break;
                    case SDL_WINDOWEVENT_RESTORED: app.SetPaused(false); break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateScreen(engine); break;
                    case SDL_WINDOWEVENT_ENTER: mouseInWindow_ = true; break;
                    case SDL_WINDOWEVENT_LEAVE: mouseInWindow_ = false; break;
                    default: break;
                }
                break;
            case SDL_MOUSEMOTION: {
                const glm::vec2 p(ToScreenX(event.motion.x), ToScreenY(event.motion.y));
                mouseInWindow_ = true;
                input.MoveMouse(p);
                // Finger 0 exists only while the left button is down, so plain hovering moves the
                // mouse but no finger.
                if (event.motion.state & SDL_BUTTON_LMASK) input.MoveFinger(0, p);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int button = EngineButton(event.button.button);
                if (button < 0) break;
                const glm::vec2 p(ToScreenX(event.button.x), ToScreenY(event.button.y));
                // Moves the mouse before the button changes, so the press or release happens at
                // the event's own position.
                input.MoveMouse(p);
                const bool down = event.type == SDL_MOUSEBUTTONDOWN;
                if (down) input.PressMouseButton(button); else input.ReleaseMouseButton(button);
                if (button == 0) {
                    if (down) input.PressFinger(0, p); else input.ReleaseFinger(0);
                }
                break;
            }
            case SDL_KEYDOWN: HandleDebugConsoleKey(event.key); break;
            case SDL_MOUSEWHEEL:
                // The same amount goes to the engine's input below, which lets BeginRender
                // subtract it again.
                systemWheel_ += glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y));
                input.ScrollMouse({static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)});
                break;
            default: break;
        }
    }
    return open;
}

void DesktopBackend::BeginRender(Engine& engine) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The UI hears the system's wheel through its own events; a wheel turned by other means (an
    // input script) reaches it here, at the engine's pointer, as it reaches the camera.
    const Input& input = engine.GetInput();
    // What remains did not come from SDL: a total of 3 notches with 2 from the system leaves 1.
    // ImGui already has the system's share, so passing on the total would scroll twice.
    const glm::vec2 otherWheel = input.MouseScrollDelta() - systemWheel_;
    if (otherWheel != glm::vec2(0.0f) && pixelScale_ > 0.0f) {
        ImGuiIO& io = ImGui::GetIO();
        // Undoes ToScreenX and ToScreenY: with scale 2 and height 1920, y = 1720 goes back to
        // (1920 - 1720) / 2 = 100. This has to happen before ImGui::NewFrame, which reads the
        // mouse state.
        const glm::vec3 pointer = input.MousePosition();
        // This frame only: the system's pointer comes back with the next frame.
        io.MousePos = ImVec2(pointer.x / pixelScale_, (static_cast<float>(pixelHeight_) - pointer.y) / pixelScale_);
        io.MouseWheelH += otherWheel.x;
        io.MouseWheel += otherWheel.y;
    }
    ImGui::NewFrame();
    frameOpen_ = true;
}

void DesktopBackend::Present(Engine&) {
    // ImGui::Render needs a frame begun by BeginRender; without one there is nothing to show.
    if (!frameOpen_) return;
    frameOpen_ = false;
    const Uint64 start = SDL_GetPerformanceCounter();
    ImGui::Render();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Read before the swap, after which the back buffer's contents are undefined. A request is
    // served once, as the state leaves Pending whether the write succeeds or fails.
    if (screenshot_ == ScreenshotState::Pending)
        screenshot_ = WriteBackBufferPng(screenshotPath_, w, h, screenshotError_) ? ScreenshotState::Written
                                                                                 : ScreenshotState::Failed;
    SDL_GL_SwapWindow(window_);
    // Includes any wait for the display inside the swap, and the writing of a screenshot.
    cost_.presentSeconds = SecondsSince(start);
}

// Counts on a copy, so asking twice does not add the figures twice.
IBackend::FrameCost DesktopBackend::LastFrameCost() const {
    FrameCost cost = cost_;
    for (const DrawItem& item : world_.Items())
        if (item.kind == DrawItem::Kind::Figure) ++cost.worldFigures;
    return cost;
}

// Only notes the request, which the next Present with an open frame carries out. A second request
// before then replaces the first one's path.
bool DesktopBackend::RequestScreenshot(const std::filesystem::path& path) {
    screenshotPath_ = path;
    screenshotError_.clear();
    screenshot_ = ScreenshotState::Pending;
    return true;
}

IBackend::ScreenshotState DesktopBackend::Screenshot(std::string& error) const {
    error = screenshotError_;
    return screenshot_;
}

// Failing to open the mixer is not fatal: the reason is logged, and the caller gets a device
// either way.
std::unique_ptr<IAudioDevice> DesktopBackend::CreateAudioDevice() {
    std::string error;
    if (auto mixer = MixerAudioDevice::TryOpen(error)) return mixer;
    core::Log::Warning("Audio", error + "; playing silently");
    return std::make_unique<SilentAudioDevice>();
}

}  // namespace hm::engine
