/*
 * Advances the clock, tickers and views each frame, and holds work that must wait until tree
 * building ends. Callbacks may change the lists being walked, so tickers are walked from a copy
 * and views by index, with null left where one was removed until `LateUpdate` closes the gaps.
 * `BuildScope` counts nested builds, and actions queued meanwhile run when the count returns to
 * zero. Parked elements can be taken back by key until `DisposeParked` unmounts them.
 */
#include "platform/ui/core/UiRuntime.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/View.h"

namespace hm::ui {

UiRuntime::UiRuntime() { panels_.push_back(std::make_unique<ViewPanel>(*this)); }

UiRuntime::~UiRuntime() {
    for (auto& panel : panels_) panel->Clear();
    DisposeParked();
    panels_.clear();
}

ViewPanel& UiRuntime::AddPanel() {
    panels_.push_back(std::make_unique<ViewPanel>(*this));
    return *panels_.back();
}

void UiRuntime::Update(float unscaledDeltaTime) {
    // Written as a negation because `NaN >= 0` is false; a plain `< 0` test would let NaN into
    // `unscaledTime`, where it would stay.
    if (!(unscaledDeltaTime >= 0)) unscaledDeltaTime = 0;  // a NaN or negative step moves nothing
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaledDeltaTime;
    time_.unscaledTime += unscaledDeltaTime;
    // A ticker added during this pass first ticks in the next update; one removed may already be
    // destroyed, so it is looked up by address before use.
    const std::vector<Ticker*> tickers = tickers_;
    for (Ticker* ticker : tickers) {
        if (std::find(tickers_.begin(), tickers_.end(), ticker) == tickers_.end()) continue;  // removed meanwhile
        try {
            ticker->Tick(unscaledDeltaTime);
        } catch (const std::exception& error) {
            core::Log::Exception(error);
        }
    }
    // The size is read each turn, so a view registered during a step is appended and stepped in
    // this same update.
    for (size_t i = 0; i < views_.size(); ++i) {
        if (View* view = views_[i]) {
            try {
                view->Step(time_);
            } catch (const std::exception& error) {
                core::Log::Error("[UI] " + view->Name() + " failed in its frame step: " + error.what());
            }
        }
    }
}

void UiRuntime::LateUpdate() {
    for (size_t i = 0; i < views_.size(); ++i) {
        if (View* view = views_[i]) {
            try {
                view->LateStep(time_);
            } catch (const std::exception& error) {
                core::Log::Error("[UI] " + view->Name() + " failed in its late frame step: " + error.what());
            }
        }
    }
    DisposeParked();
    if (viewsChanged_) {
        std::erase(views_, nullptr);
        viewsChanged_ = false;
    }
}

void UiRuntime::Frame(float unscaledDeltaTime) {
    Update(unscaledDeltaTime);
    hm::reactive::Recompute();
    LateUpdate();
}

void UiRuntime::AddTicker(Ticker* ticker) {
    if (std::find(tickers_.begin(), tickers_.end(), ticker) == tickers_.end()) tickers_.push_back(ticker);
}

void UiRuntime::RemoveTicker(Ticker* ticker) { std::erase(tickers_, ticker); }

UiRuntime::BuildScope::BuildScope(UiRuntime& runtime) : runtime_(runtime) { ++runtime_.buildDepth_; }

UiRuntime::BuildScope::~BuildScope() {
    // With two nested scopes the count goes from 2 to 1 and nothing runs, then from 1 to 0 and the
    // queue is flushed.
    if (--runtime_.buildDepth_ == 0) runtime_.FlushAfterBuild();
}

void UiRuntime::AfterBuild(std::function<void()> action) {
    if (!action) return;
    if (IsBuilding()) {
        afterBuild_.push_back(std::move(action));
        return;
    }
    action();
}

void UiRuntime::FlushAfterBuild() {
    while (!afterBuild_.empty()) {
        std::vector<std::function<void()>> actions;
        // An action may open its own `BuildScope` and flush again on closing; the swap gives that
        // inner flush only newly queued actions.
        actions.swap(afterBuild_);
        for (auto& action : actions) {
            try {
                action();
            } catch (const std::exception& error) {
                core::Log::Exception(error);
            }
        }
    }
}

void UiRuntime::RegisterView(View* view) { views_.push_back(view); }

void UiRuntime::UnregisterView(View* view) {
    for (View*& entry : views_) {
        if (entry == view) {
            entry = nullptr;
            viewsChanged_ = true;
        }
    }
}

size_t UiRuntime::ActiveViewCount() const {
    return static_cast<size_t>(std::count_if(views_.begin(), views_.end(), [](View* v) { return v != nullptr; }));
}

void UiRuntime::Park(std::shared_ptr<Element> element) { parked_.push_back(std::move(element)); }

std::shared_ptr<Element> UiRuntime::Reclaim(const detail::GlobalKeyData* key) {
    for (auto it = parked_.begin(); it != parked_.end(); ++it) {
        if ((*it)->GetWidget().GetKey().Global() == key) {
            std::shared_ptr<Element> element = *it;
            parked_.erase(it);
            return element;
        }
    }
    return nullptr;
}

void UiRuntime::DisposeParked() {
    // Repeats because unmounting, or an action flushed when `scope` closes, may park more
    // elements.
    while (!parked_.empty()) {
        std::vector<std::shared_ptr<Element>> parked;
        parked.swap(parked_);
        BuildScope scope(*this);
        for (const auto& element : parked) element->Unmount();
    }
}

}  // namespace hm::ui
