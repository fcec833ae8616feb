#include "platform/engine/app/Application.h"

#include "platform/core/Log.h"

namespace hm::engine {

void Application::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    Paused.Emit(paused);
}

void Application::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    FocusChanged.Emit(focused);
}

void Application::NotifyQuitting() {
    if (quitNotified_) return;
    quitNotified_ = true;
    Quitting.Emit();
}

void Application::OpenURL(const std::string& url) {
    openedUrls_.push_back(url);
    core::Log::Info("Application", "Open URL: " + url);
    if (urlOpener_) urlOpener_(url);
}

}  // namespace hm::engine
