#include "platform/engine/app/Application.h"

#include "platform/core/Log.h"

namespace hm::engine {
namespace {

// Subscribers that throw are logged under this tag and the others still run.
constexpr const char* kTag = "Application";

}  // namespace

void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Paused.InvokeIsolated(kTag, paused);
}

void Application::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    FocusChanged.InvokeIsolated(kTag, focused);
}

void Application::NotifyQuitting() {
    if (quitNotified_) return;
    quitNotified_ = true;
    Quitting.InvokeIsolated(kTag);
}

void Application::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    core::Log::Info("Application", "Open URL: " + url);
    if (urlOpener_) urlOpener_(url);
}

}  // namespace hm::engine
