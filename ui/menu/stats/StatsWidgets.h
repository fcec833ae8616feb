#pragma once
// The unit stats popup: one line per unit the player may see, with its current (boosted) health,
// regeneration, damage and speed. The root flow shows it (route "stats"). Its states come from
// the state registry (StatsStates.h); the stats menu module registers them.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class StatsWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<StatsWidget>(); }
    std::function<void()> OnClose{};
};

// One line: the unit `UnitKey` (a unit row key).
class StatsElementWidget final : public hm::ui::StatefulWidget {
public:
    explicit StatsElementWidget(std::string unitKey) : UnitKey(std::move(unitKey)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<StatsElementWidget>(); }
    std::string UnitKey;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
