/*
 * Plays the part of a store from memory: Initialize settles the state at once, Purchase looks the
 * product up in the table and records it, and HasProduct reads that record. The state gates the
 * answers, so before a successful Initialize nothing is owned, prices read "..." and purchases
 * fail. Bought ids sit in a plain set beside the reactive state, which is why a purchase also
 * invalidates the state.
 */
#include "services/purchasing/dummy/DummyPurchasingProvider.h"

#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "data/tabrel/TabrelTableAsset.h"

namespace Brindlewick::Modules::Purchasing::Dummy {

DummyPurchasingProvider::DummyPurchasingProvider()
    : state_("Brindlewick.Modules.Purchasing.Dummy.DummyPurchasingProvider::state",
             PurchasingInitializationState::Loading) {}

DummyPurchasingProvider::DummyPurchasingProvider(const ProductDataTable& productDataTable)
    : DummyPurchasingProvider(productDataTable, Settings{}) {}

DummyPurchasingProvider::DummyPurchasingProvider(const ProductDataTable& productDataTable, Settings settings)
    : DummyPurchasingProvider() {
    productDataTable_ = &productDataTable;
    settings_ = settings;
}

void DummyPurchasingProvider::ReadFields(hm::engine::AssetReader& reader) {
    productDataTable_ = &Skerrow::TabrelEditorV2::TabrelTableAsset<ProductDataTable>::Read(reader, "productDataTable");
    settings_.failOnInitialize = reader.Bool("failOnInitialize", false);
    settings_.failOnPurchase = reader.Bool("failOnPurchase", false);
}

void DummyPurchasingProvider::Initialize() {
    if (settings_.failOnInitialize) {
        // The state changes before the event is raised, so a handler that asks for it already sees
        // the outcome.
        state_.SetValue(PurchasingInitializationState::InitializationFailed);
        RaiseInitializationFailed("Dummy error");
        return;
    }
    state_.SetValue(PurchasingInitializationState::Initialized);
    RaiseInitializationSucceed();
}

bool DummyPurchasingProvider::HasProduct(const std::string& productId) const {
    return state_.Value() == PurchasingInitializationState::Initialized && purchasedProducts_.count(productId) != 0;
}

std::string DummyPurchasingProvider::GetLocalizedPriceString(const std::string& /*productId*/) const {
    return state_.Value() == PurchasingInitializationState::Initialized ? "0.00" : "...";
}

hm::tasks::Task<PurchaseResultPtr> DummyPurchasingProvider::Purchase(std::string productId) {
    if (state_.UntrackedValue() != PurchasingInitializationState::Initialized)
        co_return PurchaseResult::Failed("Not initialized");
    // Reached when the default constructor was used and no fields were read, since Initialize does
    // not look at the table.
    if (!productDataTable_) throw hm::core::InvalidOperationException("DummyPurchasingProvider has no product table");
    ProductDef row;
    if (!productDataTable_->SelfApi().TryGetValue(productId, row)) co_return PurchaseResult::Failed("Product not found");
    // This comes after the lookup, so with failOnPurchase set an unknown id still gives "Product
    // not found".
    if (settings_.failOnPurchase) co_return PurchaseResult::Failed("Dummy purchase fail");
    // Consumables are not recorded, so HasProduct stays false for them after a purchase. Buying
    // another kind twice succeeds both times, and the second insert changes nothing.
    if (row.type != ProductType::Consumable) purchasedProducts_.insert(productId);
    state_.Invalidate();
    hm::core::Log::Info("Dummy purchase " + productId);
    co_return PurchaseResult::Succeed(row);
}

hm::tasks::Task<PurchasesRestoreResultPtr> DummyPurchasingProvider::RestorePurchases() {
    hm::core::Log::Info("Dummy provider cannot restore purchases, not supported");
    co_return PurchasesRestoreResult::Restored(0);
}

}  // namespace Brindlewick::Modules::Purchasing::Dummy
