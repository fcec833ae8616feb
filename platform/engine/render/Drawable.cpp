/*
 * Keeps the registry's list in step with each drawable's back pointer and slot; either side clears
 * the link when destroyed, so they may go in any order.
 */
#include "platform/engine/render/Drawable.h"

#include "platform/engine/Engine.h"

namespace hm::engine {

Drawable::~Drawable() {
    if (registry_) registry_->Remove(*this);
}

void Drawable::OnEnable() {
    if (Engine* engine = Engine::Current()) engine->Drawables().Add(*this);
}

void Drawable::OnDisable() {
    if (registry_) registry_->Remove(*this);
}

DrawRegistry::~DrawRegistry() {
    for (const Entry& e : live_) e.drawable->registry_ = nullptr;
}

void DrawRegistry::Add(Drawable& drawable) {
    if (drawable.registry_ == this) return;
    if (drawable.registry_) drawable.registry_->Remove(drawable);
    drawable.registry_ = this;
    drawable.slot_ = live_.size();
    live_.push_back({&drawable, &drawable.GetTransform()});
}

void DrawRegistry::Remove(Drawable& drawable) {
    if (drawable.registry_ != this) return;
    // Swap with the last entry so a mass disable (a pool putting units away) stays linear.
    const Entry last = live_.back();
    // With A, B, C listed, removing A puts C in slot 0. Removing the last entry just writes it
    // onto itself before the pop.
    live_[drawable.slot_] = last;
    last.drawable->slot_ = drawable.slot_;
    live_.pop_back();
    drawable.registry_ = nullptr;
}

}  // namespace hm::engine
