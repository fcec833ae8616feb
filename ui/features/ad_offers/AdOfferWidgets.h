#pragma once
// The advert offers on screen: the icon column of the main menu's controls panel, one icon per
// visible offer (its reward and a bar that fills as its visible time runs out), and the offer
// popup (watch an advert, spend a key, or close). The advert offer flow (ui/app/adoffers) hosts
// the popup and grants; the states are in AdOfferStates.h, the views in AdOfferViews.h, and
// AdOffersModule registers them.

#include <functional>
#include <memory>
#include <string>

#include "foundation/drops/Drop.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

// One child per offer row, each fading in while its offer is visible.
class AdOfferIconPanelWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<AdOfferIconPanelWidget>(); }
};

class AdOfferIconWidget final : public hm::ui::StatefulWidget {
public:
    // Keyed by the offer, so each offer keeps one icon state (and one built reward).
    explicit AdOfferIconWidget(std::string adOfferKey) : AdOfferKey(std::move(adOfferKey)) { SetKey(AdOfferKey); }
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<AdOfferIconWidget>(); }
    std::string AdOfferKey;
};

class AdOfferWidget final : public hm::ui::StatefulWidget {
public:
    AdOfferWidget(std::string adOfferKey, Velloran::DropSystem::Drop drop) : AdOfferKey(std::move(adOfferKey)), Drop(std::move(drop)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<AdOfferWidget>(); }

    std::string AdOfferKey;
    Velloran::DropSystem::Drop Drop;  // the reward shown
    std::function<void()> OnClose{};  // each may be empty
    std::function<void()> OnWatch{};
    std::function<void()> OnUseKey{};
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
