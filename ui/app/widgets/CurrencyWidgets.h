#pragma once
// The shared resource widgets: the counter of one soft currency (`CurrencyWidget`), the row of
// every visible soft currency but energy (`CurrencyPanelWidget`), the counter of one hard currency
// with its optional plus button (`HardCurrencyWidget`), and the shop's filter tab
// (`BottomMenuTabWidget`). Their states come from the state registry (CurrenciesModule,
// HardCurrencyModule, MainMenuModule).

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class CurrencyWidget final : public hm::ui::StatefulWidget {
public:
    explicit CurrencyWidget(std::string currencyName) : CurrencyName(std::move(currencyName)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<CurrencyWidget>(); }

    std::string CurrencyName;  // a soft-currency row's key
};

class CurrencyPanelWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<CurrencyPanelWidget>(); }
};

class HardCurrencyWidget final : public hm::ui::StatefulWidget {
public:
    explicit HardCurrencyWidget(std::string hardCurrencyKey) : HardCurrencyKey(std::move(hardCurrencyKey)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<HardCurrencyWidget>(); }

    std::string HardCurrencyKey;
    std::function<void()> OnClick{};
    bool ShowPlusButton = true;
};

class BottomMenuTabWidget final : public hm::ui::StatefulWidget {
public:
    static constexpr const char* kDefaultStyle = "Completed";
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<BottomMenuTabWidget>(); }

    std::function<void()> OnClick{};
    bool Selected = false;
    bool NotifyActive = false;
    std::string Style = kDefaultStyle;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
