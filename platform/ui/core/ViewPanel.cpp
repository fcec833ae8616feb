/*
 * Mounts root widgets and unmounts them when their lifetime ends or the panel is cleared, keeping
 * `apps_` and `registrations_` in step so that one index means the same app in both.
 */
#include "platform/ui/core/ViewPanel.h"

#include <algorithm>

#include "platform/ui/core/Element.h"
#include "platform/ui/core/UiRuntime.h"

namespace hm::ui {

ViewPanel::~ViewPanel() { Clear(); }

void ViewPanel::RunApp(WidgetPtr app, hm::reactive::Lifetime lifetime) {
    if (!app || lifetime.IsDisposed()) return;
    auto root = std::make_shared<RootElement>(std::move(app), lifetime);
    apps_.push_back(root);
    root->Mount(nullptr, runtime_);
    // A weak pointer, so the registration does not keep a removed app alive.
    std::weak_ptr<RootElement> weak = root;
    registrations_.push_back(lifetime.Register([this, weak] {
        if (auto app = weak.lock()) Remove(app);
    }));
}

void ViewPanel::Remove(const std::shared_ptr<RootElement>& app) {
    const auto found = std::find(apps_.begin(), apps_.end(), app);
    if (found == apps_.end()) return;
    const size_t index = static_cast<size_t>(found - apps_.begin());
    apps_.erase(found);
    registrations_.erase(registrations_.begin() + static_cast<std::ptrdiff_t>(index));
    UiRuntime::BuildScope scope(runtime_);
    app->Unmount();
}

void ViewPanel::Clear() {
    for (auto& registration : registrations_) registration.Dispose();
    registrations_.clear();
    std::vector<std::shared_ptr<RootElement>> apps;
    // Emptied before unmounting, so a nested `Remove` finds nothing to do; the app started last is
    // unmounted first.
    apps.swap(apps_);
    UiRuntime::BuildScope scope(runtime_);
    for (auto it = apps.rbegin(); it != apps.rend(); ++it) (*it)->Unmount();
}

}  // namespace hm::ui
