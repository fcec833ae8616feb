#pragma once
// The UI's frame driver: owns the view panels that apps are mounted in, the UI clock (unscaled
// time) and the per-frame work of the widget tree. One per game; tests make their own.
//
// Per frame, in this order (the frame loop wires it; `Frame` does all three for headless runs):
//   Update(unscaledDt)      animations, scrolls and cross-fades advance; views' per-frame steps
//   reactive::Recompute()   states rebuild and views render where something they read changed
//   LateUpdate()            views' after-frame steps; elements dropped this frame are disposed
// A backend then lays out and shows the panels (`RecordingBackend`, `ImGuiBackend`).
//
// Tree changes requested while a build is running (a pop from a page's init, say) are safe:
// completions that would resume other code are held until the outermost build has finished
// (`AfterBuild`). Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/core/UiFrame.h"

namespace hm::ui {

class Element;
class View;
class ViewPanel;
namespace detail {
struct GlobalKeyData;
}

// Something advanced on every UI update while it is registered (animation controllers, scrolls).
class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void Tick(float unscaledDeltaTime) = 0;
};

class UiRuntime {
public:
    UiRuntime();
    ~UiRuntime();
    UiRuntime(const UiRuntime&) = delete;
    UiRuntime& operator=(const UiRuntime&) = delete;

    void Update(float unscaledDeltaTime);
    void LateUpdate();
    void Frame(float unscaledDeltaTime);
    const UiFrame& Time() const { return time_; }

    // The default panel, and further ones (drawn in creation order, later ones on top).
    ViewPanel& Panel() { return *panels_.front(); }
    ViewPanel& AddPanel();
    const std::vector<std::unique_ptr<ViewPanel>>& Panels() const { return panels_; }

    void AddTicker(Ticker* ticker);
    void RemoveTicker(Ticker* ticker);

    // Marks a stretch of tree building; nested scopes count as one.
    class BuildScope {
    public:
        explicit BuildScope(UiRuntime& runtime);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        UiRuntime& runtime_;
    };
    bool IsBuilding() const { return buildDepth_ > 0; }
    // Runs `action` once the outermost build has finished, or at once when nothing is building.
    void AfterBuild(std::function<void()> action);

    // Toolkit side.
    void RegisterView(View* view);
    void UnregisterView(View* view);
    size_t ActiveViewCount() const;
    void Park(std::shared_ptr<Element> element);
    std::shared_ptr<Element> Reclaim(const detail::GlobalKeyData* key);

private:
    void FlushAfterBuild();
    void DisposeParked();

    UiFrame time_;
    std::vector<std::unique_ptr<ViewPanel>> panels_;
    std::vector<Ticker*> tickers_;
    std::vector<View*> views_;
    bool viewsChanged_ = false;
    int buildDepth_ = 0;
    std::vector<std::function<void()>> afterBuild_;
    std::vector<std::shared_ptr<Element>> parked_;
};

}  // namespace hm::ui
