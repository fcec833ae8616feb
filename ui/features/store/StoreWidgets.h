#pragma once
// The store overlay and its pieces (StoreStates.h says what each shows). `StoreWidget` lists, under
// one header per category, the store's offers on sale (`StoreRealPurchaseWidget`, its own header)
// and the enabled currency-shop items (`CurrenciesStorePurchaseWidget`). Every state comes from the
// state registry; the store module registers them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

template <class W>
class StoreRegisteredWidget : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<W>(); }
};

class StoreWidget final : public StoreRegisteredWidget<StoreWidget> {
public:
    std::function<void()> OnClose{};  // may be empty
};

class StoreHeaderWidget final : public StoreRegisteredWidget<StoreHeaderWidget> {
public:
    explicit StoreHeaderWidget(std::string storeCategoryKey) : StoreCategoryKey(std::move(storeCategoryKey)) {}
    std::string StoreCategoryKey;
};

// The offer card's button: a countdown in a break, else by the row's type.
class StorePurchaseButtonWidget final : public StoreRegisteredWidget<StorePurchaseButtonWidget> {
public:
    StorePurchaseButtonWidget(std::string storeItemKey, std::string placement, std::function<void()> purchase)
        : StoreItemKey(std::move(storeItemKey)), Placement(std::move(placement)), Purchase(std::move(purchase)) {}
    std::string StoreItemKey;
    std::string Placement;
    std::function<void()> Purchase;  // may be empty
};

class CurrenciesStorePurchaseWidget final : public StoreRegisteredWidget<CurrenciesStorePurchaseWidget> {
public:
    explicit CurrenciesStorePurchaseWidget(std::string currenciesStoreItemKey)
        : CurrenciesStoreItemKey(std::move(currenciesStoreItemKey)) {}
    std::string CurrenciesStoreItemKey;
};

class CurrenciesStorePurchaseButtonWidget final : public StoreRegisteredWidget<CurrenciesStorePurchaseButtonWidget> {
public:
    CurrenciesStorePurchaseButtonWidget(std::string currenciesStoreItemKey, std::function<void()> onPurchase)
        : CurrenciesStoreItemKey(std::move(currenciesStoreItemKey)), OnPurchase(std::move(onPurchase)) {}
    std::string CurrenciesStoreItemKey;
    std::function<void()> OnPurchase;  // may be empty
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
