/*
 * Turns a step of an advert into an event object that writes its own fields as ordered JSON. The
 * base event stores placement, type name and mediator name; the opportunity, reward and error
 * events add one field each, written after the base fields. The base classes have protected
 * constructors, so events are created through the final classes: AdOpportunity and the aliases of
 * three templates that take the event name as their argument.
 */
#pragma once
// The advert events of the publisher bus: every step of an advert, as the ad mediators report
// it (BaseAdsMediator.h). Each carries the placement (null for none), the ad type's name and the
// mediator's name; rewards add the economy change (null for none), failures the error text.
//
//   SDK::Track(std::make_shared<AdView>(placement, AdType::RewardedVideo, "pelliver"));

#include <optional>
#include <string>
#include <string_view>

#include "publisher/ads/AdTypes.h"
#include "publisher/core/events/Event.h"

namespace Quenmark {

class AdEvent : public Event {
public:
    Placement PlacementId;
    // Text rather than the enum: AdType 1 is stored as "RewardedVideo", a value without a name as
    // its number.
    std::string Type;
    std::string Mediator;

protected:
    AdEvent(std::string_view className, Placement placement, AdType type, std::string mediator)
        : Event(className), PlacementId(std::move(placement)), Type(ToString(type)), Mediator(std::move(mediator)) {}
    // ordered_json keeps insertion order, so the order of these assignments is the order of the
    // fields. An override that adds a field calls this one first to stay behind them.
    void WriteFields(nlohmann::ordered_json& fields) const override {
        // The key is written even without a placement, with JSON null as its value, which keeps
        // none distinct from the empty text. Both branches name the JSON type because the
        // conditional operator needs one common type.
        fields["PlacementId"] = PlacementId ? nlohmann::ordered_json(*PlacementId) : nlohmann::ordered_json();
        fields["Type"] = Type;
        fields["Mediator"] = Mediator;
    }
};

// An advert event without fields of its own.
template <const char* ClassName>
class PlainAdEvent final : public AdEvent {
public:
    PlainAdEvent(Placement placement, AdType type, std::string mediator)
        : AdEvent(ClassName, std::move(placement), type, std::move(mediator)) {}
};

namespace AdEventNames {
// A string literal cannot be a template argument, hence these named arrays. Being inline, each has
// one address in the whole program, so an alias such as AdView is the same type in every source
// file. The nested namespace keeps an array from clashing with the alias of the same name.
inline constexpr char AdWillLoad[] = "AdWillLoad";
inline constexpr char AdDidLoad[] = "AdDidLoad";
inline constexpr char AdWillShow[] = "AdWillShow";
inline constexpr char AdView[] = "AdView";
inline constexpr char AdComplete[] = "AdComplete";
inline constexpr char OfferwallComplete[] = "OfferwallComplete";
inline constexpr char AdClick[] = "AdClick";
inline constexpr char AdClosed[] = "AdClosed";
inline constexpr char AdWatch10[] = "AdWatch10";
inline constexpr char AdWatch20[] = "AdWatch20";
inline constexpr char AdWatch30[] = "AdWatch30";
inline constexpr char AdWatch50[] = "AdWatch50";
inline constexpr char AdWatch100[] = "AdWatch100";
inline constexpr char AdWillReward[] = "AdWillReward";
inline constexpr char AdDidReward[] = "AdDidReward";
inline constexpr char AdFailedLoad[] = "AdFailedLoad";
inline constexpr char AdFailedShow[] = "AdFailedShow";
inline constexpr char AdFailedHide[] = "AdFailedHide";
inline constexpr char AdFailedDestroy[] = "AdFailedDestroy";
}  // namespace AdEventNames

using AdWillLoad = PlainAdEvent<AdEventNames::AdWillLoad>;
using AdDidLoad = PlainAdEvent<AdEventNames::AdDidLoad>;
using AdWillShow = PlainAdEvent<AdEventNames::AdWillShow>;
using AdView = PlainAdEvent<AdEventNames::AdView>;
using AdComplete = PlainAdEvent<AdEventNames::AdComplete>;
using OfferwallComplete = PlainAdEvent<AdEventNames::OfferwallComplete>;
using AdClick = PlainAdEvent<AdEventNames::AdClick>;
using AdClosed = PlainAdEvent<AdEventNames::AdClosed>;
using AdWatch10 = PlainAdEvent<AdEventNames::AdWatch10>;
using AdWatch20 = PlainAdEvent<AdEventNames::AdWatch20>;
using AdWatch30 = PlainAdEvent<AdEventNames::AdWatch30>;
using AdWatch50 = PlainAdEvent<AdEventNames::AdWatch50>;
using AdWatch100 = PlainAdEvent<AdEventNames::AdWatch100>;

// Records a readiness check, whether the answer was yes or no. No other event carries this flag,
// so the class needs no template and passes its name as a plain literal.
class AdOpportunity final : public AdEvent {
public:
    AdOpportunity(Placement placement, AdType type, std::string mediator, bool isAvailable)
        : AdEvent("AdOpportunity", std::move(placement), type, std::move(mediator)), IsAvailable(isAvailable) {}

    bool IsAvailable = false;

protected:
    void WriteFields(nlohmann::ordered_json& fields) const override {
        AdEvent::WriteFields(fields);
        fields["IsAvailable"] = IsAvailable;
    }
};

// The member below has the same name as its type, so inside this class the type is written as
// Quenmark::EconomyChange.
class AdReward : public AdEvent {
public:
    std::optional<Quenmark::EconomyChange> EconomyChange;

protected:
    AdReward(std::string_view className, Placement placement, AdType type, std::string mediator,
             std::optional<Quenmark::EconomyChange> change)
        : AdEvent(className, std::move(placement), type, std::move(mediator)), EconomyChange(std::move(change)) {}
    void WriteFields(nlohmann::ordered_json& fields) const override {
        AdEvent::WriteFields(fields);
        // Null here means that no change was given; in AdDidReward it says that the handler's task
        // returned none.
        fields["EconomyChange"] = EconomyChange ? EconomyChange->ToJson() : nlohmann::ordered_json();
    }
};

template <const char* ClassName>
class PlainAdReward final : public AdReward {
public:
    PlainAdReward(Placement placement, AdType type, std::string mediator, std::optional<Quenmark::EconomyChange> change)
        : AdReward(ClassName, std::move(placement), type, std::move(mediator), std::move(change)) {}
};

using AdWillReward = PlainAdReward<AdEventNames::AdWillReward>;
using AdDidReward = PlainAdReward<AdEventNames::AdDidReward>;

class AdError : public AdEvent {
public:
    std::string Error;

protected:
    AdError(std::string_view className, Placement placement, AdType type, std::string mediator, std::string error)
        : AdEvent(className, std::move(placement), type, std::move(mediator)), Error(std::move(error)) {}
    void WriteFields(nlohmann::ordered_json& fields) const override {
        AdEvent::WriteFields(fields);
        fields["Error"] = Error;
    }
};

// The template argument becomes the class name given to Event, so AdFailedLoad and AdFailedShow
// differ in type and name alone.
template <const char* ClassName>
class PlainAdError final : public AdError {
public:
    PlainAdError(Placement placement, AdType type, std::string mediator, std::string error)
        : AdError(ClassName, std::move(placement), type, std::move(mediator), std::move(error)) {}
};

using AdFailedLoad = PlainAdError<AdEventNames::AdFailedLoad>;
using AdFailedShow = PlainAdError<AdEventNames::AdFailedShow>;
using AdFailedHide = PlainAdError<AdEventNames::AdFailedHide>;
using AdFailedDestroy = PlainAdError<AdEventNames::AdFailedDestroy>;

}  // namespace Quenmark
