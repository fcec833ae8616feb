/*
 * Drives adverts through the ad network and turns what the network calls back into the base
 * class's events. After insertion and construction, Initialize hooks up the callbacks, consents
 * and user id, then starts the network. Requests go out through Load, Show, Hide and Destroy, and
 * their outcomes arrive in the handlers made by SubscribeNetwork. Two banner flags join both
 * directions: callbacks set them, Hide and Destroy clear them, Show and IsReady read them. Each
 * subscription leaves an undo call in a shared list that the destructor runs.
 */
#include "publisher/ads/pelliver/PelliverMediator.h"

#include <charconv>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/prefs/Preferences.h"
#include "publisher/SDK.h"
#include "publisher/ads/Ads.h"
#include "publisher/ads/pelliver/AdOnImpression.h"
#include "publisher/core/config/Config.h"
#include "publisher/core/native/MainThreadDispatcher.h"
#include "publisher/core/properties/Properties.h"
#include "publisher/core/registration/RuntimeInitPrioritizer.h"
#include "services/advertising/PlatformAdNetwork.h"

namespace Quenmark {
namespace {

constexpr const char* kTag = "PelliverMediator";
// The one child flag whose values are numbers.
constexpr const char* kPangleKey = "Pangle_COPPA";

// True for an absent value, an empty text and one of white space alone, so a configuration entry
// left blank counts as missing.
bool IsBlank(const std::optional<std::string>& text) {
    if (!text) return true;
    // isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast to unsigned char.
    for (char c : *text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// Reads the whole text as a decimal number or gives nothing: "15" and "+15" give 15, while a
// missing key, "", "15x", " 15" and "3000000000" (beyond 32 bits) give nullopt.
std::optional<std::int32_t> ParseInt32(const std::map<std::string, std::string>& map, const char* key) {
    const auto found = map.find(key);
    if (found == map.end()) return std::nullopt;
    const std::string& text = found->second;
    std::int32_t value = 0;
    // from_chars does not accept a leading plus sign, so it is stepped over first.
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || begin == end) return std::nullopt;
    return value;
}

// The network may call from a thread of its own: the copy goes to the main thread first.
void TrackImpression(const hm::sdk::ImpressionData& data) {
    // The event is shared with the queued lambda, which may run after this call has returned; by
    // then the caller's data need not exist, so nothing in the lambda refers to it.
    auto impression = std::make_shared<AdOnImpression>();
    impression->AuctionId = data.auctionId;
    impression->AdUnit = data.adUnit;
    impression->Country = data.country;
    impression->Ab = data.ab;
    impression->SegmentName = data.segmentName;
    impression->Placement = data.placement;
    impression->AdNetwork = data.adNetwork;
    impression->InstanceName = data.instanceName;
    impression->InstanceId = data.instanceId;
    // An absent figure becomes 0. For Revenue the caller has already dropped that case, but a
    // LifetimeRevenue of 0 can also mean that the network gave none.
    impression->Revenue = data.revenue.value_or(0);
    impression->Precision = data.precision;
    impression->LifetimeRevenue = data.lifetimeRevenue.value_or(0);
    impression->EncryptedCPM = data.encryptedCPM;
    MainThreadDispatcher::Enqueue([impression] { SDK::Track(impression); });
}

}  // namespace

PelliverMediator::PelliverMediator() : PelliverMediator(Brindlewick::Modules::Advertising::PlatformAdNetwork::Get()) {}

// The network is held by reference and used up to the destructor, so it must outlive the mediator.
PelliverMediator::PelliverMediator(hm::sdk::IAdNetwork& network) : network_(network) {
    // Banners have no entry in either map because Show deals with them before it looks here. The
    // entries capture this, which stays valid because the base class cannot be copied.
    _showMap = {
        {AdType::Interstitial, [this] { network_.ShowInterstitial(); }},
        {AdType::RewardedVideo, [this] { network_.ShowRewardedVideo(); }},
        {AdType::Offerwall, [this] { network_.ShowOfferwall(); }},
    };
    _showPlacementMap = {
        {AdType::Interstitial, [this](const std::string& placement) { network_.ShowInterstitial(placement); }},
        {AdType::RewardedVideo, [this](const std::string& placement) { network_.ShowRewardedVideo(placement); }},
        {AdType::Offerwall, [this](const std::string& placement) { network_.ShowOfferwall(placement); }},
    };
    network_.SetClientSideCallbacks(true);
    // Without a running engine there is no scene to hold the listener; the mediator then works
    // without one and listener_ stays empty.
    if (hm::engine::Engine* engine = hm::engine::Engine::Current()) {
        hm::engine::SceneObject& object = engine->Scenes().CreateObject(PelliverSceneBehaviorListener::kSceneObjectName);
        PelliverSceneBehaviorListener& listener = object.AddComponent<PelliverSceneBehaviorListener>();
        listener.SetNetwork(&network_);
        // The object has to survive scene changes, as the mediator is not tied to a scene.
        engine->Scenes().DontDestroyOnLoad(object);
        listener_ = &listener;
    }
}

PelliverMediator::~PelliverMediator() {
    // The handlers capture this, so they are taken back here, while the members they use still
    // exist.
    for (const std::function<void()>& unsubscribe : unsubscribe_) unsubscribe();
    // The listener lives on a persistent scene object and can outlast the mediator, so its network
    // pointer is cleared rather than left behind.
    if (PelliverSceneBehaviorListener* listener = listener_.Get()) listener->SetNetwork(nullptr);
}

void PelliverMediator::InsertMediator() {
    RuntimeInitPrioritizer::OnRun(MEDIATOR_EXECUTION_ORDER, "PelliverMediator.InsertMediator", [] {
        // Checked when the start-up action runs, not when the hook registers it, so a network
        // configured in between still counts. Inserting without one would lead to the default
        // constructor, which throws in that case.
        if (!Brindlewick::Modules::Advertising::PlatformAdNetwork::Current()) {
            hm::core::Log::Warning(kTag, "No ad network in this build: the mediator is not inserted");
            return;
        }
        // The priority is read at this moment; a later SetPriority is stored but does not change
        // the value passed here.
        Ads::InsertAdMediator<PelliverMediator>(Priority());
    });
}

std::int32_t PelliverMediator::Priority() { return SDK::Prefs().GetInt(kPriorityKey, 0); }

void PelliverMediator::SetPriority(std::int32_t priority) {
    hm::engine::Preferences& prefs = SDK::Prefs();
    prefs.SetInt(kPriorityKey, priority);
    prefs.Save();
}

const std::vector<std::string>& PelliverMediator::ChildFlagKeys() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> keys = {
        "is_deviceid_optout", "is_child_directed",   "AdColony_COPPA",        "AdMob_TFCD",
        "AdMob_TFUA",         "AppLovin_AgeRestrictedUser", kPangleKey,       "VantorAds_coppa",
        "Vungle_coppa",       "Yahoo_COPPA",         "InMobi_AgeRestricted",  "HyprMX_ageRestricted",
        "tapjoy_coppa",       "Tapjoy_optOutAdvertisingID", "Mintegral_COPPA", "Meta_Mixed_Audience",
        "Chartboost_Coppa",   "DT_COPPA",
    };
    return keys;
}

std::string PelliverMediator::ErrorText(const hm::sdk::AdNetworkError& error) {
    return std::to_string(error.code) + " : " + error.description;
}

std::string PelliverMediator::PelliverAppKey() const {
    const std::string name = kPlatformName;
    std::optional<std::string> key;
    if (!SDK::Age13OrAboveConsent().Value()) key = Config::GetKey(ConfigKeys::Ads, "wendral", "app_key", name + "_coppa");
    // The key is also blank when the first lookup was skipped, so this line serves both players of
    // 13 or older and a missing child variant. Under 13 the order is "android_coppa", then
    // "android".
    if (IsBlank(key)) key = Config::GetKey(ConfigKeys::Ads, "wendral", "app_key", name);
    return key.value_or(std::string());
}

bool PelliverMediator::IsLoadingAutomatic(AdType type) const {
    // These two types are reported as ready through availability callbacks; Load only logs a
    // warning for them.
    return type == AdType::RewardedVideo || type == AdType::Offerwall;
}

// -------------------------------------------------------------------------------------------
// Start

void PelliverMediator::Initialize() {
    // Complete means that the network has reported its start, not merely that Init was called.
    // Until then a repeated call goes on to Init again.
    if (Initialized().IsComplete()) return;
    // Subscribed once: a second call before the network has started would report every
    // callback twice.
    if (!subscribed_) {
        subscribed_ = true;
        // Subscribing comes before Init so that a callback raised during the start finds its
        // handler, and the consents and user id are handed over before the network begins.
        SubscribeNetwork();
        FollowConsentsAndUser();
    }
    network_.ShouldTrackNetworkState(true);
    network_.Init(PelliverAppKey());
    // The integration check is limited to test devices and sandbox mode, so ordinary players do
    // not run it.
    if (SDK::Properties().DeviceIsTest() || Config::SandboxMode()) network_.ValidateIntegration();
}

void PelliverMediator::FollowConsentsAndUser() {
    Consent& adTargeting = SDK::AdTargetingConsent();
    // An unanswered consent is not sent at all, so the network is never given a refusal or an
    // agreement that the player did not make.
    if (adTargeting.IsSet()) network_.SetConsent(adTargeting.Value());
    // Every later change too: a withdrawal in the settings must not wait for the next start.
    const hm::core::SignalToken adsToken =
        adTargeting.OnChanged().Subscribe([this](bool value) { network_.SetConsent(value); });
    // The undo call fetches the consent again through SDK and needs only the token, so it holds no
    // reference to the local variable.
    unsubscribe_.push_back([adsToken] { SDK::AdTargetingConsent().OnChanged().Unsubscribe(adsToken); });

    Consent& age = SDK::Age13OrAboveConsent();
    // With the age consent disabled, neither the flags nor a subscription is set up, and the
    // network gets no child-directed metadata from here.
    if (age.Enabled()) {
        if (age.IsSet()) SetCoppa(age.Value());
        const hm::core::SignalToken ageToken = age.OnChanged().Subscribe([this](bool value) { SetCoppa(value); });
        unsubscribe_.push_back([ageToken] { SDK::Age13OrAboveConsent().OnChanged().Unsubscribe(ageToken); });
    }

    Properties& props = SDK::Properties();
    // An empty id is held back at start, but the change handler below passes on whatever value
    // UserId then has.
    if (!props.UserId().empty()) network_.SetUserId(props.UserId());
    const hm::core::SignalToken userToken = props.PropertyChanged().Subscribe([this](const std::string& name) {
        if (name == "UserId") network_.SetUserId(SDK::Properties().UserId());
    });
    unsubscribe_.push_back([userToken] { SDK::Properties().PropertyChanged().Unsubscribe(userToken); });
}

void PelliverMediator::SetCoppa(bool age13OrAbove) {
    for (const std::string& key : ChildFlagKeys()) {
        // This compares text, not pointers. The list is built from the same constant, so both
        // places stay in step if the key changes.
        if (key == kPangleKey)
            network_.SetMetaData(key, age13OrAbove ? "0" : "1");
        else
            network_.SetMetaData(key, age13OrAbove ? "false" : "true");
    }
}

void PelliverMediator::SubscribeNetwork() {
    using hm::sdk::AdNetworkError;
    using hm::sdk::AdNetworkPlacement;
    hm::sdk::AdNetworkEvents& events = network_.Events();
    // Each callback is kept with the call that takes it back.
    const auto keep = [this](auto& callback, auto handler) {
        // The undo call keeps a reference to the network's own callback object, another reason why
        // the network must outlive the mediator.
        const hm::core::SignalToken token = callback.Subscribe(std::move(handler));
        unsubscribe_.push_back([&callback, token] { callback.Unsubscribe(token); });
    };
    // Makes handlers for callbacks without arguments. The placement is looked up when the callback
    // fires, not when it is subscribed, so it follows the placements active at that time. The list
    // is captured by reference and belongs to the base class.
    const auto raise = [this](EventList& list, AdType type) { return [this, &list, type] { Raise(list, type, ActivePlacement(type)); }; };
    const auto raiseError = [this](ErrorList& list, AdType type) {
        return [this, &list, type](const AdNetworkError& error) { Raise(list, type, ActivePlacement(type), ErrorText(error)); };
    };

    keep(events.SdkInitializationCompleted, [this] { CompleteInitialized(); });

    keep(events.RewardedVideoAvailabilityChanged, [this](bool available) {
        // The callback also reports the loss of availability, which is no load event and is
        // ignored.
        if (available) Raise(OnAdDidLoad(), AdType::RewardedVideo, ActivePlacement(AdType::RewardedVideo));
    });
    keep(events.RewardedVideoShowFailed, raiseError(OnAdFailedShow(), AdType::RewardedVideo));
    keep(events.RewardedVideoOpened, raise(OnAdDidShow(), AdType::RewardedVideo));
    keep(events.RewardedVideoClicked, [this](const AdNetworkPlacement&) {
        Raise(OnAdWasClicked(), AdType::RewardedVideo, ActivePlacement(AdType::RewardedVideo));
    });
    keep(events.RewardedVideoClosed, raise(OnAdWasClosed(), AdType::RewardedVideo));
    // Here the network names the placement, and that name is reported if it is active; otherwise
    // the base falls back to the first active one, or to empty text when there is none.
    keep(events.RewardedVideoRewarded, [this](const AdNetworkPlacement& placement) {
        _onAdShouldReward(AdType::RewardedVideo, _getActivePlacementForType(AdType::RewardedVideo, placement.name),
                          std::nullopt);
    });

    keep(events.InterstitialLoadFailed, raiseError(OnAdFailedLoad(), AdType::Interstitial));
    keep(events.InterstitialReady, raise(OnAdDidLoad(), AdType::Interstitial));
    keep(events.InterstitialShowFailed, raiseError(OnAdFailedShow(), AdType::Interstitial));
    keep(events.InterstitialOpened, raise(OnAdDidShow(), AdType::Interstitial));
    keep(events.InterstitialClicked, raise(OnAdWasClicked(), AdType::Interstitial));
    keep(events.InterstitialClosed, raise(OnAdWasClosed(), AdType::Interstitial));

    const auto bannerPresented = [this] {
        _bannerShowing = true;
        Raise(OnAdDidShow(), AdType::Banner, ActivePlacement(AdType::Banner));
    };
    keep(events.BannerScreenPresented, bannerPresented);
    // A loaded banner counts as shown at once: availability is set and the load is reported first,
    // then the same steps as for a presented banner follow.
    keep(events.BannerLoaded, [this, bannerPresented] {
        _bannerAvailable = true;
        Raise(OnAdDidLoad(), AdType::Banner, ActivePlacement(AdType::Banner));
        bannerPresented();
    });
    keep(events.BannerClicked, raise(OnAdWasClicked(), AdType::Banner));
    keep(events.BannerScreenDismissed, raise(OnAdWasClosed(), AdType::Banner));
    keep(events.BannerLoadFailed, raiseError(OnAdFailedLoad(), AdType::Banner));

    keep(events.OfferwallAvailabilityChanged, [this](bool available) {
        if (available) Raise(OnAdDidLoad(), AdType::Offerwall, ActivePlacement(AdType::Offerwall));
    });
    keep(events.OfferwallShowFailed, raiseError(OnAdFailedShow(), AdType::Offerwall));
    keep(events.OfferwallOpened, raise(OnAdDidShow(), AdType::Offerwall));
    keep(events.OfferwallClosed, raise(OnAdWasClosed(), AdType::Offerwall));
    keep(events.OfferwallCredited,
         [this](const std::map<std::string, std::string>& credits) { OfferwallCredited(credits); });
    keep(events.OfferwallCreditsFailed, raiseError(OnAdFailedReward(), AdType::Offerwall));

    keep(events.ImpressionSucceeded, [](const hm::sdk::ImpressionData* data) {
        // The pointer is tested before the revenue is read. Impressions with absent or zero
        // revenue are dropped, so only those with an amount are tracked.
        if (!data || !data->revenue || *data->revenue == 0) return;
        TrackImpression(*data);
    });
}

void PelliverMediator::OfferwallCredited(const std::map<std::string, std::string>& credits) {
    const std::string placement = ActivePlacement(AdType::Offerwall);
    const std::optional<std::int32_t> awarded = ParseInt32(credits, "credits");
    const std::optional<std::int32_t> total = ParseInt32(credits, "totalCredits");
    // Both numbers are required. With "credits" as "50" and "totalCredits" as "x", the reward
    // fails as a whole and no reward flow starts.
    if (!awarded || !total) {
        // A credit that cannot be read grants nothing rather than a made-up amount.
        const std::string error = "Offerwall credits could not be read";
        hm::core::Log::Error(kTag, error);
        Raise(OnAdFailedReward(), AdType::Offerwall, placement, error);
        return;
    }
    EconomyChange change;
    // For "credits" of "50" and "totalCredits" of "120" the change holds two items, 50 awarded and
    // 120 in total, told apart by their second name.
    change.Add(EconomyItem("credits", "awarded_credits", *awarded));
    change.Add(EconomyItem("credits", "total_credits", *total));
    _onAdShouldReward(AdType::Offerwall, placement, std::move(change));
}

// -------------------------------------------------------------------------------------------
// Loads, shows, hides, destroys

void PelliverMediator::Load(AdType type, const Placement&, BannerSize size, BannerPosition position) {
    switch (type) {
        case AdType::Banner: {
            hm::sdk::AdNetworkBannerSize networkSize;
            switch (size) {
                case BannerSize::Banner: networkSize = hm::sdk::AdNetworkBannerSize::Banner; break;
                case BannerSize::Large: networkSize = hm::sdk::AdNetworkBannerSize::Large; break;
                case BannerSize::Rectangle: networkSize = hm::sdk::AdNetworkBannerSize::Rectangle; break;
                case BannerSize::Smart: networkSize = hm::sdk::AdNetworkBannerSize::Smart; break;
                // An unknown size returns before the network is called, so networkSize is never
                // used without a value.
                default: hm::core::Log::Warning(kBannerSizeNotRecognizedMessage); return;
            }
            // The position is passed as its enum number, so renumbering BannerPosition would
            // change what the network receives.
            network_.LoadBanner(networkSize, static_cast<int>(position));
            return;
        }
        case AdType::Interstitial: network_.LoadInterstitial(); return;
        case AdType::RewardedVideo:
        case AdType::Offerwall: hm::core::Log::Warning(kAutomaticLoadMessage); return;
    }
}

void PelliverMediator::Show(AdType type, const Placement& placement) {
    if (type == AdType::Banner) {
        // The flag becomes true in the banner callbacks, not here. A banner already on screen is
        // left alone.
        if (!_bannerShowing) network_.DisplayBanner();
        return;
    }
    // Without a placement text the network's plain show call is used; with one, the call that
    // takes the name. A type missing from the map is passed over silently.
    if (!HasText(placement)) {
        const auto show = _showMap.find(type);
        if (show != _showMap.end()) show->second();
        return;
    }
    const auto show = _showPlacementMap.find(type);
    if (show != _showPlacementMap.end()) show->second(*placement);
}

void PelliverMediator::Hide(AdType type, const Placement& placement) {
    if (type == AdType::Banner) {
        // Availability is kept, so a hidden banner still counts as ready and the next Show can
        // display it without a new load.
        _bannerShowing = false;
        network_.HideBanner();
        return;
    }
    Raise(OnAdFailedHide(), type, placement, "Ad type: " + ToString(type) + " does not support hide");
}

void PelliverMediator::Destroy(AdType type, const Placement& placement) {
    if (type == AdType::Banner) {
        _bannerShowing = false;
        // Unlike Hide, this also drops availability: the banner is not ready again until
        // BannerLoaded arrives.
        _bannerAvailable = false;
        network_.DestroyBanner();
        return;
    }
    Raise(OnAdFailedDestroy(), type, placement, "Ad type: " + ToString(type) + " does not support destroy");
}

// The banner answer comes from the flag kept by the callbacks, while the other types ask the
// network at each call. The final return covers a value outside the enum's names.
bool PelliverMediator::IsReady(AdType type, const Placement&) const {
    switch (type) {
        case AdType::Banner: return _bannerAvailable;
        case AdType::RewardedVideo: return network_.IsRewardedVideoAvailable();
        case AdType::Interstitial: return network_.IsInterstitialReady();
        case AdType::Offerwall: return network_.IsOfferwallAvailable();
    }
    return false;
}

}  // namespace Quenmark
