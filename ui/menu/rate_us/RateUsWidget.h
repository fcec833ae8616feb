#pragma once
// The rate-us popup: one to five stars; five send the player to the store page and close it,
// fewer ask for a written opinion, which is sent when it is not empty. The root flow shows it
// (route "rate_us") before the level-completion flow when the prompt is due. Its state comes
// from the state registry (RateUsState.h); the game's main module registers it.

#include <functional>
#include <memory>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class RateUsWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<RateUsWidget>(); }
    std::function<void()> OnClose{};
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
