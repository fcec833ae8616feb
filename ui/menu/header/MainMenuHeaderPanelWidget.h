#pragma once
// The main menu's header (the currency counters), shown above the page of every overlay. Its
// state comes from the state registry; the menu's module registers it.

#include <memory>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class MainMenuHeaderPanelWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<MainMenuHeaderPanelWidget>(); }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
