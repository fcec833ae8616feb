#pragma once
// The upgrades shop and the gem upgrades panel. `ShopWidget` is the shop: a tab per visible
// currency ("Blood", "Brains") listing that currency's upgrade rows, and a "Gems" tab showing the
// gem upgrades panel (`HardShopPanelWidget`). The rows `ShopUpgradeWidget` and
// `HardShopUpgradeWidget` also stand in the construction upgrade screen. Every state comes from
// the state registry (ShopStates.h; the shop menu and gem shop modules register them).

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class ShopWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<ShopWidget>(); }
    std::function<void()> OnClose{};
};

// One upgrade bought with a location currency, bought directly from the row.
class ShopUpgradeWidget final : public hm::ui::StatefulWidget {
public:
    explicit ShopUpgradeWidget(std::string upgradeName) : UpgradeName(std::move(upgradeName)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<ShopUpgradeWidget>(); }
    std::string UpgradeName;  // an upgrade row
};

class HardShopPanelWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<HardShopPanelWidget>(); }
};

// One gem upgrade; its button starts the root flow's gem-upgrade purchase.
class HardShopUpgradeWidget final : public hm::ui::StatefulWidget {
public:
    explicit HardShopUpgradeWidget(std::string upgradeName) : UpgradeName(std::move(upgradeName)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<HardShopUpgradeWidget>(); }
    std::string UpgradeName;  // a gem-upgrade row
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
