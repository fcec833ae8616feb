#pragma once
// The dummy advert provider's pretend advert on screen: a dark full-screen panel with the
// heading "Advert" and "Test advert — closes in N", N the whole seconds of real time left. The
// panel covers and takes every tap, so the game below cannot be played while the advert runs.
//
//   hm::ui::ViewPanel& overlays = ui.AddPanel();          // above the root panel
//   DummyAdvertOverlay overlay(ui, overlays, views.Get(DummyAdvertOverlay::kTemplateName));
//   DummyAdvertisingProvider::SetScreenOverlay(&overlay);
//
// Overlapping shows share one overlay: it is up while any show is open, and counts down the show
// that has the longest left. The countdown runs on the UI clock (unscaled time, `UiRuntime`
// updates), so it goes on while an advert holds game time at 0; the show itself ends when its
// provider calls `Close`, whatever the countdown says. The template is "DummyAdvertOverlay"
// (nodes "advertOverlay" and "advertCountdown", variable "seconds").
//
// The runtime, the panel and the template must outlive the overlay; destroying it takes the
// overlay off the screen. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reactive/Atom.h"
#include "platform/reactive/Lifetime.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/views/ViewTemplate.h"
#include "services/advertising/providers/IDummyAdvertOverlay.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class DummyAdvertOverlay final : public Brindlewick::Modules::Advertising::Providers::IDummyAdvertOverlay,
                                 private hm::ui::Ticker {
public:
    static constexpr const char* kTemplateName = "DummyAdvertOverlay";

    DummyAdvertOverlay(hm::ui::UiRuntime& ui, hm::ui::ViewPanel& panel, hm::ui::ViewTemplatePtr view);
    ~DummyAdvertOverlay() override;
    DummyAdvertOverlay(const DummyAdvertOverlay&) = delete;
    DummyAdvertOverlay& operator=(const DummyAdvertOverlay&) = delete;

    // Opening an id that is open restarts its countdown; a negative or NaN length counts as 0.
    void Open(int showId, std::string_view adType, double seconds) override;
    // An id that is not open is ignored.
    void Close(int showId) override;

    bool IsShown() const { return !shows_.empty(); }
    size_t OpenShows() const { return shows_.size(); }
    // The N of the countdown (untracked).
    int SecondsLeft() const { return secondsLeft_.UntrackedValue(); }

private:
    struct Show {
        int id = 0;
        double remaining = 0;  // seconds of real time
    };

    void Tick(float unscaledDeltaTime) override;
    void UpdateCountdown();

    hm::ui::UiRuntime& ui_;
    hm::ui::ViewPanel& panel_;
    hm::ui::ViewTemplatePtr view_;
    std::vector<Show> shows_;
    hm::reactive::Atom<int> secondsLeft_{"DummyAdvertOverlay.secondsLeft", 0};
    std::unique_ptr<hm::reactive::LifetimeController> onScreen_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
