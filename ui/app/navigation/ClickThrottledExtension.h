#pragma once
// A click listener that lets a button act at most once per interval:
//
//   playThrottle_ = ClickThrottledExtension::ClickThrottled(&Node("playButton"),
//                                                           [this] { return PlayAction(); }, 0.5f);
//
// On each click: remember whether the button is interactable, make it non-interactable, call
// the factory and run the action it returns (if any), wait `interval` seconds of scaled game time
// (so a time scale of 0, as during an advert, holds the button disabled), then restore the
// remembered state. A factory or action that throws is logged; the button comes back after the
// interval all the same.
//
// The returned handle owns the listener: keep it as long as the button (a view member; views go
// before their nodes). Destroying it unbinds the listener and ends a wait without touching the
// button again. A null button throws hm::core::ArgumentNullException("button"), an empty factory
// ("call").

#include <functional>
#include <memory>

#include "platform/core/Signal.h"
#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"
#include "platform/ui/views/ViewNode.h"

namespace BWK::Hollowmere::UI::Code {

class ClickThrottle {
public:
    ClickThrottle() = default;
    ClickThrottle(hm::ui::ViewNode& button, hm::core::SignalToken token);
    ClickThrottle(ClickThrottle&& other) noexcept;
    ClickThrottle& operator=(ClickThrottle&& other) noexcept;
    ClickThrottle(const ClickThrottle&) = delete;
    ClickThrottle& operator=(const ClickThrottle&) = delete;
    ~ClickThrottle();

    hm::reactive::Lifetime Lifetime() const { return alive_ ? alive_->Lifetime() : hm::reactive::Lifetime(); }

private:
    void Release();

    hm::ui::ViewNode* button_ = nullptr;
    hm::core::SignalToken token_ = 0;
    std::unique_ptr<hm::reactive::LifetimeController> alive_ = std::make_unique<hm::reactive::LifetimeController>();
};

class ClickThrottledExtension {
public:
    using ActionFactory = std::function<std::function<void()>()>;

    [[nodiscard]] static ClickThrottle ClickThrottled(hm::ui::ViewNode* button, ActionFactory call, float interval);

private:
    static hm::tasks::Task<> OnClick(hm::ui::ViewNode* button, ActionFactory call, float interval,
                                     hm::reactive::Lifetime alive);
};

}  // namespace BWK::Hollowmere::UI::Code
