/*
 * Credits currency, hard currency and zombie card drops through three handlers of one shape:
 * CanOpenDrop matches the item type, CheckDrop tries what crediting will need, and OpenDrop
 * credits. OpenDrop does not call CheckDrop, so the caller has to check first, and for a chest
 * that means all its drops before the first is opened. Currency goes out as an event, while the
 * other two call their model directly.
 */
#include <string>

#include "platform/core/Exceptions.h"
#include "ui/app/drops/DropItemTypes.h"
#include "ui/app/drops/handlers/CurrencyDropHandlers.h"
#include "ui/app/drops/handlers/ZombieCardDropHandler.h"

namespace BWK::Hollowmere::UI::Code::DropHandlers {

using ECS::Code::Currencies::HardCurrencySource;
using Velloran::DropSystem::Drop;
using Velloran::DropSystem::DropAmountType;
using Velloran::DropSystem::DropSourceType;

namespace {

// The amount's accessor throws for the wrong amount type, and the table model's lookup for an
// unknown key: both would throw while crediting, so they are asked before.
void RequireAmount(const Drop& drop, DropAmountType type) {
    // The value is discarded because only the possible throw matters. Any type other than Int is
    // asked for as a BigDouble.
    if (type == DropAmountType::Int) (void)drop.IntAmount();
    else (void)drop.BigDoubleAmount();
}

// Fits any table model whose Get takes the item key; the three CheckDrop methods below each pass a
// different one.
template <class TModels>
void RequireKey(const TModels& models, const Drop& drop) {
    (void)models.Get(drop.ItemKey());
}

}  // namespace

// ---- Currency ----

bool CurrencyDropHandler::CanOpenDrop(const Drop& drop) { return drop.ItemTypeIs(DropItemTypes::kCurrency); }

void CurrencyDropHandler::CheckDrop(const Drop& drop) const {
    RequireAmount(drop, DropAmountType::BigDouble);
    if (currencies_) RequireKey(*currencies_, drop);
}

void CurrencyDropHandler::OpenDrop(const Drop& drop, DropSourceType, const std::string&,
                                   const std::optional<std::string>&) {
    // The credit is deferred, so code that runs right after this call should not expect the
    // currency to have risen yet.
    currencyAddEvent_.NextFrame({.currencyKey = drop.ItemKey(),
                                 .amount = drop.BigDoubleAmount(),
                                 .showEffect = false,
                                 .sourceType = ECS::Code::Currencies::CurrencyAddSourceType::Default,
                                 .fromNormalGameplay = false,
                                 .allowOverflow = true});
}

// ---- Hard currency ----

HardCurrencySource HardCurrencyDropHandler::GetSource(DropSourceType dropSourceType) {
    switch (dropSourceType) {
        case DropSourceType::Iap:
            return HardCurrencySource::Iap;
        case DropSourceType::Ads:
            return HardCurrencySource::Ads;
        // A newly added source type lands here, so one that must be told apart needs its own case.
        default:
            return HardCurrencySource::InGame;
    }
}

bool HardCurrencyDropHandler::CanOpenDrop(const Drop& drop) { return drop.ItemTypeIs(DropItemTypes::kHardCurrency); }

void HardCurrencyDropHandler::CheckDrop(const Drop& drop) const {
    // Hard currency is counted in integers, so a drop carrying a BigDouble amount is refused here
    // although the currency handler requires one.
    RequireAmount(drop, DropAmountType::Int);
    RequireKey(hardCurrencies_, drop);
}

void HardCurrencyDropHandler::OpenDrop(const Drop& drop, DropSourceType sourceType, const std::string& sourceName,
                                       const std::optional<std::string>& sourceKey) {
    // Unlike plain currency, the source name and key travel on to the model with the mapped
    // source.
    hardCurrencies_.Get(drop.ItemKey()).AddAmount(drop.IntAmount(), GetSource(sourceType), sourceName, sourceKey);
}

// ---- Zombie card ----

bool ZombieCardDropHandler::CanOpenDrop(const Drop& drop) { return drop.ItemTypeIs(DropItemTypes::kZombieCard); }

void ZombieCardDropHandler::CheckDrop(const Drop& drop) const {
    RequireAmount(drop, DropAmountType::Int);
    RequireKey(cards_, drop);
}

void ZombieCardDropHandler::OpenDrop(const Drop& drop, DropSourceType, const std::string&,
                                     const std::optional<std::string>&) {
    // The amount is points for one card, so a wood chest grant of 2 rares arrives as 2 points on
    // the same key.
    cards_.Get(drop.ItemKey()).AddPoints(drop.IntAmount());
}

}  // namespace BWK::Hollowmere::UI::Code::DropHandlers
