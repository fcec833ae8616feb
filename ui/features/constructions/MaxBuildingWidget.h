#pragma once
// The all-builders-busy popup: it offers to finish the cheapest construction for gems.
// `OnClose` when the player closes it, `OnFinish` when they choose to finish. The state comes
// from the state registry; the construction menu's module registers it.

#include <functional>
#include <memory>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class MaxBuildingWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<MaxBuildingWidget>(); }

    std::function<void()> OnClose{};
    std::function<void()> OnFinish{};
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
