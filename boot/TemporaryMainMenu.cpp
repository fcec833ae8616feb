#include "boot/TemporaryMainMenu.h"

#include <exception>

#include "data/purchasing/ProductDataTable.h"
#include "data/tabrel/TabrelJson.h"
#include "foundation/install/MainInstaller.h"
#include "platform/core/Log.h"
#include "platform/reactive/Atom.h"
#include "platform/tasks/Task.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewReference.h"
#include "platform/ui/views/ViewState.h"
#include "services/advertising/AdvertisingModule.h"
#include "services/purchasing/PurchasingModule.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using Brindlewick::Modules::Advertising::AdResultPtr;
using Brindlewick::Modules::Advertising::AdvertisingModule;
using Brindlewick::Modules::Purchasing::PurchaseResultPtr;
using Brindlewick::Modules::Purchasing::PurchasingModule;
using StatusText = hm::reactive::Atom<std::string>;

constexpr const char* kTag = "TemporaryMainMenu";

void Report(const StatusText& status, const std::string& text) {
    hm::core::Log::Info(kTag, text);
    status.SetValue(text);
}

// Free coroutines holding the status by handle: the menu may be gone before they end.
hm::tasks::Task<> WatchAdvert(StatusText status) {
    status.SetValue("Showing a test advert");
    try {
        hm::tasks::Task<AdResultPtr> show =
            AdvertisingModule::Instance().Advertisement().ShowRewarded(TemporaryMainMenu::kAdvertPlacement);
        const AdResultPtr result = co_await show;
        Report(status, "Advert: " + result->ToString());
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, std::string("Test advert failed: ") + error.what());
        status.SetValue(std::string("Advert failed: ") + error.what());
    }
}

hm::tasks::Task<> Buy(std::string productId, StatusText status) {
    status.SetValue("Buying " + productId);
    try {
        hm::tasks::Task<PurchaseResultPtr> purchase = PurchasingModule::Instance().Purchasing().Purchase(productId);
        const PurchaseResultPtr result = co_await purchase;
        Report(status, "Purchase: " + result->ToString());
    } catch (const std::exception& error) {
        hm::core::Log::Error(kTag, "Purchase of '" + productId + "' failed: " + error.what());
        status.SetValue(std::string("Purchase failed: ") + error.what());
    }
}

class MenuState final : public hm::ui::ViewState<TemporaryMainMenu> {
public:
    using ViewState::ViewState;

    const std::string& Status() const { return status_.Value(); }
    bool OffersProduct() const { return !Widget().ProductId().empty(); }
    // "Buy <product> — <price>"; the price follows the store (reactive).
    std::string BuyText() const {
        const std::string& product = Widget().ProductId();
        std::string price = "...";
        // A lookup would build an installer; the menu only asks once the boot has one.
        if (Velloran::Install::MainInstaller::Current())
            price = PurchasingModule::Instance().Purchasing().GetLocalizedPriceString(product);
        return "Buy " + product + " \u2014 " + price;
    }

    void WatchTestAdvert() const { WatchAdvert(status_).Forget(); }
    void BuyProduct() const {
        if (OffersProduct()) Buy(Widget().ProductId(), status_).Forget();
    }

private:
    StatusText status_{"TemporaryMainMenu.status", ""};
};

class MenuView final : public hm::ui::ViewOf<MenuState> {
protected:
    void Awake() override {
        Node("watchAdvertButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            if (const MenuState* state = Current()) state->WatchTestAdvert();
        });
        Node("buyButton", hm::ui::NodeKind::Button).OnClick().Subscribe([this] {
            if (const MenuState* state = Current()) state->BuyProduct();
        });
        Node("menuStatus", hm::ui::NodeKind::Text);
    }
    void Render(MenuState& state) override {
        Context().TrySetString("title", TemporaryMainMenu::kTitle);
        Context().TrySetString("status", state.Status());
        Node("buyButton").SetActive(state.OffersProduct());
        if (state.OffersProduct()) Context().TrySetString("buyText", state.BuyText());
    }
};

}  // namespace

std::unique_ptr<hm::ui::State> TemporaryMainMenu::CreateState() {
    return std::make_unique<MenuState>(hm::ui::ViewReference::Of<MenuView>(view_));
}

std::string TemporaryMainMenu::FirstProductId(const std::filesystem::path& productTableFile) {
    try {
        const auto table = Skerrow::TabrelEditorV2::LoadTabrelTable<Brindlewick::Modules::Purchasing::ProductDataTable>(
            productTableFile, Skerrow::TabrelEditorV2::NoTabrelReferences());
        const auto& rows = table->SelfApi().Items();
        if (!rows.empty()) return rows.front().key;
        hm::core::Log::Warning(kTag, "The product table " + productTableFile.string() + " has no rows");
    } catch (const std::exception& error) {
        hm::core::Log::Warning(kTag, std::string("No product to offer: ") + error.what());
    }
    return {};
}

}  // namespace BWK::Hollowmere::Scripts::Legacy
