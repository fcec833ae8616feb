/*
 * Listens for finished rewarded adverts and turns some of them into a bonus chest key. OnAwake
 * subscribes and Dispose unsubscribes; in between, each result must be completed, find the feature
 * on and win the judgement before a detached task waits, adds the key and raises the event. The
 * count of tries and the current chance live in the preferences, not in the object, so they carry
 * over from one system to the next.
 */
#include "meta/ad_offers/AdChestSystem.h"

#include <algorithm>
#include <limits>
#include <string>

#include "foundation/ecs/SkerrowExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/HardCurrencyModel.h"
#include "meta/world/PercentUtils.h"
#include "meta/world/TREVariables.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/prefs/Preferences.h"
#include "platform/tasks/Scheduler.h"
#include "platform/tasks/Task.h"
#include "services/advertising/AdvertisingModule.h"

namespace BWK::Hollowmere::ECS::Code::AdOffers {

namespace {

constexpr const char* kTag = "AdChestSystem";

using Brindlewick::Modules::Advertising::AdCompleted;
using Brindlewick::Modules::Advertising::AdResultPtr;

// Outlives the system on purpose: a grant already judged is not taken back by the system's end.
hm::tasks::Task<> GrantAfterDelay(Currencies::HardCurrenciesModel* hardCurrencies, AdChestEvent* adChestEvent) {
    // The coroutine holds only the two pointers it was passed, so the model and the event must
    // still exist when the wait ends, even if the system is gone.
    co_await hm::tasks::DelayRealtime(AdChestSystem::kGrantDelay);
    try {
        hardCurrencies->Get(AdChestSystem::kChestKey)
            .AddAmount(1, Currencies::HardCurrencySource::Ads, std::string(AdChestSystem::kSourceCategory), std::nullopt);
    } catch (const std::exception& e) {
        hm::core::Log::Error(kTag, std::string("The bonus chest was not granted: ") + e.what());
        // Leaving here keeps the event from announcing a key that was not added.
        co_return;
    }
    adChestEvent->NextFrame({});
}

}  // namespace

void AdChestSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.hardCurrencies = Velloran::Install::ReadReference<Currencies::HardCurrenciesModel>(reader, "hardCurrencies");
    if (setup_.hardCurrencies == nullptr) reader.Fail("hardCurrencies", "needs the hard currency table model");
    setup_.adChestEvent = &Skerrow::Globals::ScriptableGlobal<AdChestEvent>::Read(reader, "adChestEvent");
}

void AdChestSystem::OnAwake() {
    // The constructor takes a Setup without checking it, so the check in ReadFields does not cover
    // every way in.
    if (setup_.hardCurrencies == nullptr) throw hm::core::InvalidOperationException("AdChestSystem has no hard currency model");
    if (setup_.adChestEvent == nullptr) throw hm::core::InvalidOperationException("AdChestSystem has no chest event");
    // Drops an earlier subscription; otherwise a second OnAwake would judge each advert twice.
    Dispose();
    subscribedTo_ = setup_.ads ? setup_.ads : &Brindlewick::Modules::Advertising::AdvertisingModule::Instance().Advertisement();
    token_ = subscribedTo_->AfterRewardedRequest().Subscribe(
        [this](const std::string&, const AdResultPtr& result) { OnAfterRewarded(result); });
}

void AdChestSystem::Dispose() {
    // Unsubscribes from the remembered source, since the token belongs to it. Once the pointer is
    // null a further call does nothing, so the destructor may follow an explicit Dispose.
    if (subscribedTo_) subscribedTo_->AfterRewardedRequest().Unsubscribe(token_);
    subscribedTo_ = nullptr;
}

void AdChestSystem::OnAfterRewarded(const AdResultPtr& result) {
    // The order matters: only a completed advert with the feature on uses a try.
    if (!result || !result->Is<AdCompleted>()) return;
    if (!UseAdBonusChests()) return;
    if (!ShouldGrantChest()) return;
    GrantAfterDelay(setup_.hardCurrencies, setup_.adChestEvent).Forget();
}

bool AdChestSystem::UseAdBonusChests() const {
    // A function given in the setup decides alone; the tuning row is then not read.
    if (setup_.useAdBonusChests) return setup_.useAdBonusChests();
    TREVariables::TREVariablesComponent tuning;
    if (!Skerrow::SkerrowExtensions::FilterSingleton<TREVariables::TREVariablesComponent>(World()).TryGetValue(tuning)) {
        hm::core::Log::Warning(kTag, "No tuning row: no bonus chest");
        return false;
    }
    return tuning.useAdBonusChests;
}

hm::engine::Preferences& AdChestSystem::Prefs() const {
    return setup_.prefs ? *setup_.prefs : hm::engine::Engine::Instance().Prefs();
}

int AdChestSystem::Tries() const { return Prefs().GetInt(kTriesKey, 0); }

void AdChestSystem::SetTries(int tries) {
    Prefs().SetInt(kTriesKey, tries);
    Prefs().Save();
}

float AdChestSystem::Probability() const { return Prefs().GetFloat(kProbabilityKey, kDefaultProbability); }

void AdChestSystem::SetProbability(float probability) {
    Prefs().SetFloat(kProbabilityKey, probability);
    Prefs().Save();
}

bool AdChestSystem::ShouldGrantChest() {
    // The count before the increment is the one judged, so the first advert is try 0.
    const int tries = Tries();
    // Saturated: a device that somehow judged INT_MAX adverts keeps judging by chance.
    SetTries(tries == std::numeric_limits<int>::max() ? tries : tries + 1);
    // With 2 tries, 11 >> 2 is 2, whose low bit is 0: no chest. With 3 it is 1: a chest. A
    // negative stored count must not reach the shift and goes to chance instead.
    if (tries >= 0 && tries < kFixedTries) return ((kFixedPattern >> tries) & 1u) != 0;
    const float probability = Probability();
    if (PercentUtils::Roll(probability)) {
        // The new chance counts from the next advert. Grants in a row take 50 to 25, 12.5, 6.25
        // and then 5, because 3.125 lies under the floor.
        SetProbability(std::max(kMinProbability, probability * kSuccessFactor));
        return true;
    }
    // Misses in a row take 5 to 20, 80 and then 100, because 320 lies over the cap.
    SetProbability(std::min(kMaxProbability, probability * kFailureFactor));
    return false;
}

// Changes the stored count, and past the fixed tries the chance too, but adds no key.
void AdChestSystem::DebugLogNextResult() {
    const bool grant = ShouldGrantChest();
    hm::core::Log::Info(kTag, std::string("Next advert bonus chest: ") + (grant ? "granted" : "not granted"));
}

}  // namespace BWK::Hollowmere::ECS::Code::AdOffers
