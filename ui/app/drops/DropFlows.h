#pragma once
// The two reward flows outside the level end, pushed by the root flow (DropRoutes.h):
//   UnitDropFlow   a unit drop marker was tapped: maybe a rewarded advert first, then the drop is
//                  queued (source Ads, "unit_drop") and unlocked with the chest and cards
//   EventDropFlow  daily-mission and leaderboard rewards: queued together as one pending drop
//                  (source InGame, "unit_drop") and unlocked
// Their states come from the state registry (UnitDropFlowState.h, EventDropFlowState.h).

#include <memory>
#include <string>
#include <vector>

#include "foundation/drops/Drop.h"
#include "platform/ui/core/StateProvider.h"
#include "ui/app/flow/StatefulFlowWidget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class UnitDropFlow final : public StatefulFlowWidget {
public:
    UnitDropFlow(bool watchAd, Velloran::DropSystem::Drop drop, std::string dropGuid)
        : WatchAd(watchAd), Drop(std::move(drop)), DropGuid(std::move(dropGuid)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<UnitDropFlow>(); }

    bool WatchAd;
    Velloran::DropSystem::Drop Drop;
    std::string DropGuid;
};

class EventDropFlow final : public StatefulFlowWidget {
public:
    explicit EventDropFlow(std::vector<Velloran::DropSystem::Drop> drops) : Drops(std::move(drops)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<EventDropFlow>(); }

    std::vector<Velloran::DropSystem::Drop> Drops;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
