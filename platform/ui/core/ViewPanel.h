#pragma once
// A view panel is where apps are shown: `RunApp` mounts a root widget for as long as a lifetime
// lasts (the boot object's panel shows the consent app, then the game's root flow). Apps of one
// panel are drawn in the order they were started.

#include <memory>
#include <vector>

#include "platform/reactive/Lifetime.h"
#include "platform/ui/core/Widget.h"

namespace hm::ui {

class RootElement;
class UiRuntime;

class ViewPanel {
public:
    explicit ViewPanel(UiRuntime& runtime) : runtime_(runtime) {}
    ~ViewPanel();
    ViewPanel(const ViewPanel&) = delete;
    ViewPanel& operator=(const ViewPanel&) = delete;

    // Mounts `app` until `lifetime` ends (an ended lifetime mounts nothing).
    void RunApp(WidgetPtr app, hm::reactive::Lifetime lifetime);
    const std::vector<std::shared_ptr<RootElement>>& Apps() const { return apps_; }
    // Unmounts every app.
    void Clear();

private:
    void Remove(const std::shared_ptr<RootElement>& app);

    UiRuntime& runtime_;
    std::vector<std::shared_ptr<RootElement>> apps_;
    std::vector<hm::reactive::LifetimeRegistration> registrations_;
};

}  // namespace hm::ui
