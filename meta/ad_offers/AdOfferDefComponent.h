#pragma once
// The advert offers (assets/tables/AdOffers.json, type "AdOfferDataTable"): a reward the player
// takes by watching a rewarded advert or by spending one key of a hard currency. Each offer cycles
// hidden -> visible (with a countdown) -> hidden on game-time timers (AdOfferSystems.h) and may
// wait for constructions to be built.
//
//   {"key": "Energy_Refill", "baseVisible": true, "showInCity": false, "firstInvisibleTime": 45,
//    "invisibleTime": 180, "visibleTime": 60, "requiredConstructions": [],
//    "keyHardCurrency": "Key_Wood_Chest", "dropBuilder": "drops/AdOffer_Energy_Refill",
//    "iconViewPrefab": "AdOfferIconView", "viewPrefab": "AdOfferView"}
//
// `dropBuilder` is a drop definition asset, resolved by the initializer into `dropDefinition`;
// the three reactive values are run time only (the timers write them). Times are seconds of
// scaled game time.

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "data/tabrel/TabrelField.h"
#include "data/tabrel/TabrelInlineVariable.h"
#include "data/tabrel/TabrelValueReader.h"
#include "foundation/drops/IDropDefinition.h"
#include "foundation/globals/GlobalEvents.h"
#include "foundation/globals/InlineVariable.h"
#include "meta/models/KeyedTabrelTable.h"

namespace BWK::Hollowmere::ECS::Code::AdOffers {

struct AdOfferDefComponent {
    std::string key{};
    std::int32_t index = 0;  // the row's place in the table, written by the initializer; the gates' index
    bool baseVisible = false;
    bool showInCity = false;  // the icon may also show outside a running level
    float firstInvisibleTime = 0.0f;  // seconds hidden before the first appearance
    float invisibleTime = 0.0f;       // seconds hidden between appearances
    float visibleTime = 0.0f;         // seconds visible
    std::vector<std::string> requiredConstructions{};  // each must have rank 1 or more
    std::string keyHardCurrency{};  // the hard currency one key of which pays instead of an advert
    std::string dropBuilder{};      // drop definition asset: the reward
    std::string iconViewPrefab{};
    std::string viewPrefab{};
    Skerrow::InlineVariable<bool> currentVisible{};
    Skerrow::InlineVariable<float> timeLeft{};         // seconds of the visible phase left
    Skerrow::InlineVariable<float> timeLeftPercent{};  // timeLeft / visibleTime, 1 down to 0

    // Run time: `dropBuilder` loaded (null while not resolved).
    std::shared_ptr<const Velloran::DropSystem::IDropDefinition> dropDefinition{};

    static constexpr auto TabrelFields() {
        using Skerrow::TabrelEditorV2::TabrelField;
        using D = AdOfferDefComponent;
        return std::tuple{TabrelField("key", &D::key),
                          TabrelField("index", &D::index),
                          TabrelField("baseVisible", &D::baseVisible),
                          TabrelField("showInCity", &D::showInCity),
                          TabrelField("firstInvisibleTime", &D::firstInvisibleTime),
                          TabrelField("invisibleTime", &D::invisibleTime),
                          TabrelField("visibleTime", &D::visibleTime),
                          TabrelField("requiredConstructions", &D::requiredConstructions),
                          TabrelField("keyHardCurrency", &D::keyHardCurrency),
                          TabrelField("dropBuilder", &D::dropBuilder),
                          TabrelField("iconViewPrefab", &D::iconViewPrefab),
                          TabrelField("viewPrefab", &D::viewPrefab),
                          TabrelField("currentVisible", &D::currentVisible),
                          TabrelField("timeLeft", &D::timeLeft),
                          TabrelField("timeLeftPercent", &D::timeLeftPercent)};
    }
};

class AdOfferDataTable final : public Models::KeyedTabrelTable<AdOfferDefComponent, AdOfferDataTable> {};

// The offer's life as the offer flow reports it; each carries the offer key.
struct AdOfferEventArgs {
    std::string adOfferKey{};
};

// The offer's popup opened: its countdown stops.
class AdOfferShownEvent final : public Skerrow::Globals::NextFrameEvent<AdOfferEventArgs> {
public:
    using Args = AdOfferEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

// The player watched the advert or paid the key: the visible phase ends.
class AdOfferUsedEvent final : public Skerrow::Globals::NextFrameEvent<AdOfferEventArgs> {
public:
    using Args = AdOfferEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

// The player closed the popup: the visible phase ends.
class AdOfferRejectedEvent final : public Skerrow::Globals::NextFrameEvent<AdOfferEventArgs> {
public:
    using Args = AdOfferEventArgs;
    using NextFrameEvent::NextFrameEvent;
};

}  // namespace BWK::Hollowmere::ECS::Code::AdOffers
