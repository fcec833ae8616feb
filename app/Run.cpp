#include "app/Run.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <ostream>

#include "platform/core/Clock.h"
#include "platform/core/DataDirectory.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace hm::app {
namespace {

constexpr double kHeadlessFrameTime = 1.0 / 60.0;  // seconds

std::atomic<bool> g_stopRequested{false};

void RequestStop(int) { g_stopRequested = true; }

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool ReachedFrameLimit(const Options& options, long long frame) { return options.frames && frame >= *options.frames; }

int RunHeadless(const Options& options, std::ostream& out) {
    core::ManualClock clock;
    core::ScopedClocks clocks(clock);
    long long frame = 0;
    while (!ReachedFrameLimit(options, frame) && !g_stopRequested) {
        clock.Advance(kHeadlessFrameTime);
        ++frame;
    }
    out << "hollowmere: ran " << frame << " frames headless (" << clock.Seconds() << " s of game time)\n";
    return 0;
}

// The desktop window: SDL2 with an OpenGL context, drawn through Dear ImGui.
class DesktopWindow {
public:
    bool Open(std::ostream& err) {
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
            err << "hollowmere: no display (" << SDL_GetError() << "), running headless\n";
            return false;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow("Hollowmere", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window_) {
            err << "hollowmere: cannot open a window (" << SDL_GetError() << "), running headless\n";
            SDL_Quit();
            return false;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            err << "hollowmere: no OpenGL context (" << SDL_GetError() << "), running headless\n";
            SDL_DestroyWindow(window_);
            window_ = nullptr;
            SDL_Quit();
            return false;
        }
        SDL_GL_MakeCurrent(window_, context_);
        SDL_GL_SetSwapInterval(1);
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui_ImplSDL2_InitForOpenGL(window_, context_);
        ImGui_ImplOpenGL3_Init("#version 130");
        return true;
    }

    ~DesktopWindow() {
        if (!window_) return;
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // Handles input; false once the window was closed.
    bool PumpEvents() {
        SDL_Event event;
        bool open = true;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            if (event.type == SDL_QUIT) open = false;
            if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                event.window.windowID == SDL_GetWindowID(window_))
                open = false;
        }
        return open;
    }

    void DrawFrame() {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        const ImVec2 size = ImGui::GetIO().DisplaySize;
        ImDrawList* draw = ImGui::GetBackgroundDrawList();
        draw->AddRectFilled(ImVec2(0, 0), size, IM_COL32(28, 34, 30, 255));
        const char* title = "Hollowmere";
        const ImVec2 textSize = ImGui::CalcTextSize(title);
        draw->AddText(ImVec2((size.x - textSize.x) * 0.5f, (size.y - textSize.y) * 0.5f), IM_COL32(190, 220, 170, 255),
                      title);
        ImGui::Render();
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window_, &w, &h);
        glViewport(0, 0, w, h);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        SDL_GL_SwapWindow(window_);
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

int RunDesktop(const Options& options, DesktopWindow& window, std::ostream& out) {
    long long frame = 0;
    while (!ReachedFrameLimit(options, frame) && !g_stopRequested) {
        if (!window.PumpEvents()) break;
        window.DrawFrame();
        ++frame;
    }
    out << "hollowmere: closed after " << frame << " frames\n";
    return 0;
}

}  // namespace

int Run(const Options& options, std::ostream& out, std::ostream& err) {
    std::filesystem::path dataDir;
    try {
        dataDir = core::ResolveDataDirectory(options.dataDir);
        core::PrepareDataDirectory(dataDir);
    } catch (const core::Exception& e) {
        err << "hollowmere: " << e.what() << "\n";
        return 1;
    }
    g_stopRequested = false;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);

    if (!options.headless && HasDisplay()) {
        DesktopWindow window;
        if (window.Open(err)) return RunDesktop(options, window, out);
    }
    return RunHeadless(options, out);
}

}  // namespace hm::app
