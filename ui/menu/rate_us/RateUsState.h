#pragma once
// The rate-us popup's state (RateUsWidget.h).
//
// `SelectStar(star)`: the vote goes to the rate-us rule; a final vote (five stars: the review is
// sent and the store page opened) closes the popup, any other shows the opinion part
// (`NeedOpinion`). Voting again replaces the vote. `SendOpinion(text)`: an empty text shows the
// warning (`NeedWarning`) and the popup stays; otherwise the opinion goes out with the last
// vote's stars and the popup closes. `Close()`: the prompt is no longer due, then `OnClose`.
// Every way out goes through `Close`. "navigation" rate_us/open when made, rate_us/close when
// disposed.

#include <cstdint>
#include <string>

#include "platform/reactive/Atom.h"
#include "platform/ui/views/ViewState.h"
#include "ui/menu/rate_us/RateUsWidget.h"

namespace BWK::Hollowmere::ECS::Code::RateUs {
class RateUsSystem;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

class IRateUsState {
public:
    virtual ~IRateUsState() = default;
    virtual void Close() = 0;
    virtual void SelectStar(std::int32_t star) = 0;
    virtual void SendOpinion(const std::string& opinion) = 0;
    virtual bool NeedWarning() const = 0;
    virtual bool NeedOpinion() const = 0;
};

class RateUsState final : public hm::ui::ViewState<RateUsWidget>, public IRateUsState {
public:
    static constexpr const char* kRoute = "rate_us";

    RateUsState(hm::ui::ViewReference view, ECS::Code::RateUs::RateUsSystem& rateUsSystem);

    void InitState() override;
    void Dispose() override;

    void Close() override;
    void SelectStar(std::int32_t star) override;
    void SendOpinion(const std::string& opinion) override;
    bool NeedWarning() const override { return needWarning_.Value(); }
    bool NeedOpinion() const override { return needOpinion_.Value(); }

private:
    ECS::Code::RateUs::RateUsSystem& rateUsSystem_;
    hm::reactive::Atom<bool> needOpinion_;
    hm::reactive::Atom<bool> needWarning_;
    bool closed_ = false;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
