#pragma once
// The offline reward popup: what the offline banks of the current location earned while the
// player was away, one line per bank holding a reward, and one button that collects it all and
// closes. The root flow shows it (route "offline_rewards") when a bank holds a reward. Its states
// come from the state registry (OfflineRewardStates.h); the offline reward module registers them.

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class OfflineRewardWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<OfflineRewardWidget>(); }
    std::function<void()> OnClose{};
};

// One line of the popup: the bank `BankName` (an offline bank row key), its currency and amount.
class RewardCurrencyWidget final : public hm::ui::StatefulWidget {
public:
    explicit RewardCurrencyWidget(std::string bankName) : BankName(std::move(bankName)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<RewardCurrencyWidget>(); }
    std::string BankName;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
