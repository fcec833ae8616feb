/*
 * Moves the advert offers between hidden and visible and works out whether each may show. An
 * initializer writes every row's index, under which two systems register gates: one per required
 * construction, driven by its rank, and one per offer, driven by its timer phase. The compute
 * system multiplies an offer's gates into its base visibility and writes currentVisible. The
 * indexes must therefore be written before the gates are registered, and each gate owner destroys
 * its own gates before freeing the values they point to.
 */
#include "meta/ad_offers/AdOfferSystems.h"

#include <string>

#include "boosts/markers/BoostMarkers.h"
#include "data/tabrel/TabrelTableExtensions.h"
#include "foundation/drops/ScriptableDropDefinition.h"
#include "foundation/ecs/LookupExtensions.h"
#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "meta/economy/ConstructionsModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"

namespace BWK::Hollowmere::ECS::Code::AdOffers {

namespace {

using Components::AdOfferVisibleMultiplyBoostMarker;
using Skerrow::Globals::GlobalVariableInt;
using Skerrow::Globals::ScriptableGlobal;

// These match the positions in the gate list {false, true}: 0 closes the gate, 1 opens it.
constexpr std::int32_t kHidden = 0, kShown = 1;
constexpr const char* kTag = "AdOfferTimeVisibilitySystem";

// Turns a missing dependency into an error at start that names the system, such as
// "AdOfferTimeVisibilitySystem has no shown event".
template <class T>
T& Required(T* value, const char* what, const char* system) {
    if (value == nullptr) throw hm::core::InvalidOperationException(std::string(system) + " has no " + what);
    return *value;
}

// Swaps the phase component, refills the countdown and opens the timer gate together, so the three
// agree. currentVisible itself changes only when the compute system next runs.
void ShowOffer(hm::ecs::Entity offer, AdOfferDefComponent& row) {
    offer.Remove<AdOfferInvisibleComponent>();
    offer.Set(AdOfferVisibleMarker{});
    row.timeLeft.SetValue(row.visibleTime);
    row.timeLeftPercent.SetValue(1.0f);
    offer.Get<AdOfferVisibilityStateComponent>().state->SetValue(kShown);
}

// The reverse of ShowOffer. The caller gives the length of the hidden phase, and the full length
// is set: time by which the countdown overran is not taken off.
void HideOffer(hm::ecs::Entity offer, float seconds) {
    offer.Remove<AdOfferVisibleMarker>();
    offer.Set(AdOfferInvisibleComponent{.secondsLeft = seconds});
    offer.Get<AdOfferVisibilityStateComponent>().state->SetValue(kHidden);
}

}  // namespace

// ---- AdOfferDefInitializer ----

void AdOfferDefInitializer::ReadFields(hm::engine::AssetReader& reader) {
    dataTable_ = Models::ReadTableProperty<AdOfferDataTable>(reader, "dataTable");
}

void AdOfferDefInitializer::SetupDataComponent(hm::ecs::Entity, AdOfferDefComponent& row, int index) {
    // The index is written before the early return, because the gates need it for rows without a
    // drop as well.
    row.index = index;
    if (row.dropDefinition || row.dropBuilder.empty()) return;
    // Found at start: a reward that does not load would only fail once the player watched for it.
    if (hm::engine::Engine* engine = hm::engine::Engine::Current()) {
        try {
            row.dropDefinition = engine->GetAssets().Load<Velloran::DropSystem::ScriptableDropDefinition>(row.dropBuilder);
        } catch (const std::exception& e) {
            throw hm::core::InvalidOperationException("Advert offer '" + row.key + "': drop '" + row.dropBuilder +
                                                      "' does not load: " + e.what());
        }
    }
}

void AdOfferDefInitializer::SetupLookup(std::shared_ptr<const Skerrow::KeyToEntityDictionary> keyToEntity) {
    Skerrow::TabrelTableExtensions::CreateLookup<AdOfferDefComponent>(*this, std::move(keyToEntity));
}

// ---- Gates ----

AdOfferGateValues::AdOfferGateValues()
    : values_(std::make_unique<Skerrow::Globals::GlobalVariableListBool>(Skerrow::Globals::GlobalVariableListBool::Setup{
          .name = "AdOfferGateValues", .customKey = "", .defaultValue = {false, true}})) {}

// A gate is recognised by the address of its value list. Each owner has a list of its own, so the
// construction gates and the timer gates can be removed independently although they share a
// marker.
void DestroyAdOfferGates(hm::ecs::World& world, const Skerrow::Globals::GlobalVariableListBool& values) {
    std::vector<hm::ecs::Entity> gates;
    for (hm::ecs::Entity gate : world.With<Boosts::BoolBoostComponent, AdOfferVisibleMultiplyBoostMarker>().Build())
        if (gate.Get<Boosts::BoolBoostComponent>().boosts == &values) gates.push_back(gate);
    // Destroyed in a second pass, because destroying entities changes the very query that the
    // first loop walks.
    for (hm::ecs::Entity gate : gates) gate.Destroy();
}

// ---- AdOffersRequiredConstructionsBoostInitializer ----

AdOffersRequiredConstructionsBoostInitializer::~AdOffersRequiredConstructionsBoostInitializer() = default;

void AdOffersRequiredConstructionsBoostInitializer::ReadFields(hm::engine::AssetReader& reader) {
    constructions_ = Velloran::Install::ReadReference<Construction::ConstructionsModel>(reader, "constructions");
    if (constructions_ == nullptr) reader.Fail("constructions", "needs the construction table model");
}

void AdOffersRequiredConstructionsBoostInitializer::OnAwake() {
    Construction::ConstructionsModel& constructions =
        Required(constructions_, "construction table model", "AdOffersRequiredConstructionsBoostInitializer");
    Dispose();
    // Set before the first gate is registered, so that if a later row throws, Dispose can still
    // find the gates already made.
    gateValues_ = std::make_unique<AdOfferGateValues>();
    // Works on copies, since registering gates adds entities to the world and the loop should not
    // hold references into component storage meanwhile.
    const std::vector<AdOfferDefComponent> rows = [&] {
        std::vector<AdOfferDefComponent> copies;
        for (hm::ecs::Entity offer : World().With<AdOfferDefComponent>().Build()) copies.push_back(offer.Get<AdOfferDefComponent>());
        return copies;
    }();
    for (const AdOfferDefComponent& row : rows)
        for (const std::string& key : row.requiredConstructions) {
            GlobalVariableInt* rank = constructions.Get(key).Def().rank;
            if (rank == nullptr)
                throw hm::core::InvalidOperationException("Construction '" + key + "' has no rank variable");
            // Each required construction adds its own gate under the offer's index. As gates
            // multiply, an offer needing two constructions stays hidden while either gate is
            // closed.
            Boosts::BoolBoost::Register<AdOfferVisibleMultiplyBoostMarker>(World(), row.index, *rank, gateValues_->Values());
        }
}

void AdOffersRequiredConstructionsBoostInitializer::Dispose() {
    // With no gate values nothing was registered, so the world is not touched.
    if (!gateValues_) return;
    DestroyAdOfferGates(World(), gateValues_->Values());
    gateValues_.reset();
}

// ---- AdOfferTimeVisibilitySystem ----

AdOfferTimeVisibilitySystem::~AdOfferTimeVisibilitySystem() = default;

void AdOfferTimeVisibilitySystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.adOfferShownEvent = &ScriptableGlobal<AdOfferShownEvent>::Read(reader, "adOfferShownEvent");
    setup_.adOfferUsedEvent = &ScriptableGlobal<AdOfferUsedEvent>::Read(reader, "adOfferUsedEvent");
    setup_.adOfferRejectedEvent = &ScriptableGlobal<AdOfferRejectedEvent>::Read(reader, "adOfferRejectedEvent");
}

void AdOfferTimeVisibilitySystem::OnAwake() {
    constexpr const char* kSystem = "AdOfferTimeVisibilitySystem";
    Required(setup_.adOfferShownEvent, "shown event", kSystem);
    Required(setup_.adOfferUsedEvent, "used event", kSystem);
    Required(setup_.adOfferRejectedEvent, "rejected event", kSystem);
    // Runs after the checks, so a missing event throws before a working earlier setup is taken
    // down.
    Dispose();
    offers_ = &World().With<AdOfferDefComponent>().Build();
    lookup_ = std::make_unique<Skerrow::LookupFilter<AdOfferDefComponent>>(
        Skerrow::LookupExtensions::FilterLookup<AdOfferDefComponent>(World()));
    gateValues_ = std::make_unique<AdOfferGateValues>();
    for (hm::ecs::Entity offer : *offers_) {
        const AdOfferDefComponent& row = offer.Get<AdOfferDefComponent>();
        auto state = std::make_unique<GlobalVariableInt>(
            GlobalVariableInt::Setup{.name = "AdOffer." + row.key + ".visibility", .customKey = "", .defaultValue = kHidden});
        // Every offer starts hidden, with its first wait, which may differ from the wait between
        // later appearances.
        offer.Set(AdOfferInvisibleComponent{.secondsLeft = row.firstInvisibleTime});
        // The component only borrows the variable; states_ owns it. Moving the unique_ptr into the
        // list below does not move the variable, so this pointer and the gate's reference stay
        // good.
        offer.Set(AdOfferVisibilityStateComponent{.state = state.get()});
        Boosts::BoolBoost::Register<AdOfferVisibleMultiplyBoostMarker>(World(), row.index, *state, gateValues_->Values());
        states_.push_back(std::move(state));
    }
}

void AdOfferTimeVisibilitySystem::OnUpdate(float deltaTime) {
    for (hm::ecs::Entity offer : *offers_) {
        AdOfferDefComponent& row = offer.Get<AdOfferDefComponent>();
        if (offer.Has<AdOfferVisibleMarker>()) {
            // A paused offer stays visible with its countdown frozen until a used or rejected
            // event removes the marker.
            if (offer.Has<AdOfferPausedMarker>()) continue;
            const float left = row.timeLeft.Value() - deltaTime;
            // With a visible time of 60 and 15 seconds left, the share written below is 0.25.
            row.timeLeft.SetValue(left);
            // A zero visible time would divide by zero: such an offer is over at once.
            row.timeLeftPercent.SetValue(row.visibleTime > 0.0f ? left / row.visibleTime : 0.0f);
            if (left <= 0.0f) HideOffer(offer, row.invisibleTime);
        } else if (AdOfferInvisibleComponent* invisible = offer.TryGet<AdOfferInvisibleComponent>()) {
            // An offer makes at most one phase change per update: one shown here starts counting
            // down in the next update.
            invisible->secondsLeft -= deltaTime;
            if (invisible->secondsLeft <= 0.0f) ShowOffer(offer, row);
        }
    }
    // One bad key must not drop the rest of its batch: each event is applied on its own.
    const auto each = [](auto& event, const auto& apply) {
        if (!event.IsPublished()) return;
        for (const AdOfferEventArgs& args : event.BatchedChanges()) {
            try {
                apply(args.adOfferKey);
            } catch (const std::exception& e) {
                hm::core::Log::Error(kTag, std::string("Advert offer event for '") + args.adOfferKey + "' failed: " + e.what());
            }
        }
    };
    // Shown is applied before used and rejected. If an offer is opened and closed within one
    // batch, the pause is set and then removed; the other way round it would stay paused.
    each(*setup_.adOfferShownEvent, [this](const std::string& key) { lookup_->GetEntity(key).Set(AdOfferPausedMarker{}); });
    each(*setup_.adOfferUsedEvent, [this](const std::string& key) { EndVisiblePhase(key); });
    each(*setup_.adOfferRejectedEvent, [this](const std::string& key) { EndVisiblePhase(key); });
}

// Does not hide the offer itself. It lifts the pause and empties the countdown, so the next
// OnUpdate finds no time left and hides the offer for its usual invisible time. For an offer
// already hidden the zeros do no more than wait for ShowOffer to refill them.
void AdOfferTimeVisibilitySystem::EndVisiblePhase(const std::string& adOfferKey) {
    const hm::ecs::Entity offer = lookup_->GetEntity(adOfferKey);
    offer.Remove<AdOfferPausedMarker>();
    AdOfferDefComponent& row = offer.Get<AdOfferDefComponent>();
    row.timeLeft.SetValue(0.0f);
    row.timeLeftPercent.SetValue(0.0f);
}

void AdOfferTimeVisibilitySystem::Dispose() {
    // The gates go first, then the components that point to the state variables, and only then the
    // list and the variables themselves; another order would leave pointers to freed objects.
    if (gateValues_) DestroyAdOfferGates(World(), gateValues_->Values());
    if (offers_)
        for (hm::ecs::Entity offer : *offers_) offer.Remove<AdOfferVisibilityStateComponent>();
    gateValues_.reset();
    states_.clear();
    lookup_.reset();
    offers_ = nullptr;
}

// ---- AdOfferDefComputeSystem ----

void AdOfferDefComputeSystem::OnAwake() {
    Dispose();
    offers_ = &World().With<AdOfferDefComponent>().Build();
    visibility_ = std::make_unique<Boosts::BoolBoost>(
        Boosts::BoolBoost::Create<AdOfferVisibleMultiplyBoostMarker>(World(), hm::jobs::Allocator::Persistent));
}

void AdOfferDefComputeSystem::OnUpdate(float) {
    // The products must be calculated afresh before they are applied, since timers and ranks may
    // have changed since the last frame.
    visibility_->CalculateMul(static_cast<std::int32_t>(offers_->Count()));
    offers_->ForEach<AdOfferDefComponent>([this](AdOfferDefComponent& row) {
        bool visible = row.baseVisible;
        // A base of true with the timer gate open and one construction gate closed gives false. A
        // base of false stays false whatever the gates say.
        visibility_->ApplyMul(row.index, visible);
        // Written only on a change, so an unchanged answer does not set the variable every frame.
        if (row.currentVisible.Value() != visible) row.currentVisible.SetValue(visible);
    });
}

void AdOfferDefComputeSystem::Dispose() {
    // The boost was created with the persistent allocator, so it is disposed explicitly before the
    // object is dropped.
    if (visibility_) visibility_->Dispose();
    visibility_.reset();
    offers_ = nullptr;
}

}  // namespace BWK::Hollowmere::ECS::Code::AdOffers
