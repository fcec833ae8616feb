/*
 * Drives the constructions frame by frame: one system advances builds, one turns construction
 * events into local notifications, and one plays the upgrades automatically. All three work on the
 * same table model and keep no build state themselves; progress, rank and payment stay in
 * ConstructionModel. The building and bot systems call the models directly, and the resulting
 * events reach the notification system through the shared event objects. ReadFields, or the
 * constructor with arguments, must supply the references before the first OnUpdate, which uses
 * them without a null test.
 */
#include "meta/economy/ConstructionSystems.h"

#include <cmath>
#include <exception>

#include "foundation/globals/ScriptableGlobalVariable.h"
#include "foundation/install/ScriptableReferences.h"
#include "foundation/install/SingletonScriptableModule.h"
#include "platform/core/Log.h"
#include "services/notifications/GameNotificationsModule.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

namespace {

using hm::core::DateTime;
using Skerrow::Globals::ScriptableGlobal;
using NotificationsModule = Brindlewick::Modules::Notifications::GameNotificationsModule;

constexpr float kTickPeriod = 1.0f;  // seconds of game time

// Shared by the three ReadFields methods, so a missing table is reported the same way, under its
// field name.
const ConstructionsModel* ReadConstructions(const hm::engine::AssetReader& reader) {
    const auto* constructions = Velloran::Install::ReadReference<ConstructionsModel>(reader, "constructions");
    if (constructions == nullptr) reader.Fail("constructions", "needs the construction table model");
    return constructions;
}

}  // namespace

// ---- ConstructionBuildingSystem ----

void ConstructionBuildingSystem::ReadFields(hm::engine::AssetReader& reader) {
    constructions_ = ReadConstructions(reader);
}

// Game time decides when to tick, and the models work out how much to add. Gathered time of 0.4 +
// 0.7 = 1.1 seconds gives one tick and keeps about 0.1; a frame that brings it to 3.25 also gives
// one tick and keeps 0.25.
void ConstructionBuildingSystem::OnUpdate(float deltaTime) {
    tickInterval_ += deltaTime;
    if (tickInterval_ < kTickPeriod) return;
    // The IsBuilding test is required, since DoConstructionTick logs an error for an idle model. A
    // tick can complete the build and raise the rank within this loop.
    for (ConstructionModel* model : constructions_->Values())
        if (model->IsBuilding()) model->DoConstructionTick();
    // One tick already counted every wall-clock second since the last: replaying the backlog of
    // a long frame as more ticks would add a second apiece.
    tickInterval_ = std::fmod(tickInterval_, kTickPeriod);
}

// ---- ConstructionGameNotificationSystem ----

void ModuleConstructionNotifications::ScheduleNotification(const std::string& key, DateTime deliveryTime) {
    Velloran::Install::SingletonScriptableModule<NotificationsModule>::Instance().ScheduleNotification(key,
                                                                                                     deliveryTime);
}

void ModuleConstructionNotifications::CancelNotification(const std::string& key) {
    Velloran::Install::SingletonScriptableModule<NotificationsModule>::Instance().CancelNotification(key);
}

// Leaves `notifications` null, so a system loaded from an asset sends to its own module_ member.
void ConstructionGameNotificationSystem::ReadFields(hm::engine::AssetReader& reader) {
    setup_.constructions = ReadConstructions(reader);
    setup_.constructionStartedEvent = &ScriptableGlobal<ConstructionStartedEvent>::Read(reader, "constructionStartedEvent");
    setup_.constructionCompletedEvent =
        &ScriptableGlobal<ConstructionCompletedEvent>::Read(reader, "constructionCompletedEvent");
}

std::string ConstructionGameNotificationSystem::NotificationKey(const std::string& constructionKey,
                                                                std::int32_t targetLevel) {
    // "Crypt" gives "Crypt_Built" for target 1 and "Crypt_Upgrade" for 2, 3 and above, so the
    // higher ranks of one construction share a key. The cancelling code in OnUpdate spells out
    // both suffixes and has to change together with this line.
    return constructionKey + (targetLevel == 1 ? "_Built" : "_Upgrade");
}

// A supplied receiver is used but not owned, so it must outlive the system.
IConstructionNotifications& ConstructionGameNotificationSystem::Notifications() {
    return setup_.notifications ? *setup_.notifications : module_;
}

void ConstructionGameNotificationSystem::OnUpdate(float) {
    if (setup_.constructionStartedEvent->IsPublished()) {
        // One time is taken for the whole batch, so entries with equal remaining times get equal
        // delivery times.
        const DateTime now = DateTime::Now();
        for (const ConstructionStartedEvent::Args& args : setup_.constructionStartedEvent->BatchedChanges()) {
            try {
                const ConstructionModel& model = setup_.constructions->Get(args.constructionKey);
                // BuildTimeRemaining counts in DateTime ticks, so it adds to now.Ticks() without
                // conversion. It is read from the model when the event is handled, not when the
                // build began; a model that is idle by then gives zero and a delivery time of now.
                const DateTime delivery(now.Ticks() + model.BuildTimeRemaining().count(), hm::core::DateTimeKind::Local);
                Notifications().ScheduleNotification(NotificationKey(args.constructionKey, args.constructionTargetLevel),
                                                     delivery);
            } catch (const std::exception& e) {
                hm::core::Log::Error("ConstructionGameNotificationSystem",
                                     "Cannot schedule the build of '" + args.constructionKey + "': " + e.what());
            }
        }
    }
    if (setup_.constructionCompletedEvent->IsPublished()) {
        for (const ConstructionCompletedEvent::Args& args : setup_.constructionCompletedEvent->BatchedChanges()) {
            try {
                // Works from the key alone and does not look the model up, so constructionLevel
                // plays no part in the choice.
                Notifications().CancelNotification(args.constructionKey + "_Built");
                Notifications().CancelNotification(args.constructionKey + "_Upgrade");
            } catch (const std::exception& e) {
                hm::core::Log::Error("ConstructionGameNotificationSystem",
                                     "Cannot cancel the build of '" + args.constructionKey + "': " + e.what());
            }
        }
    }
}

// ---- BotUpgradeConstructionSystem ----

void BotUpgradeConstructionSystem::ReadFields(hm::engine::AssetReader& reader) {
    constructions_ = ReadConstructions(reader);
    buildConstructionFeatureFlag_ =
        &ScriptableGlobal<Skerrow::Globals::GlobalVariableBool>::Read(reader, "buildConstructionFeatureFlag");
}

// Finishing runs as a full pass before beginning, so builders freed by any row are available to
// every row in the second pass, and a construction just finished may start its next rank in the
// same frame.
void BotUpgradeConstructionSystem::OnUpdate(float) {
    if (!buildConstructionFeatureFlag_->Value()) return;
    // Affordability is tested for each model right before its payment, because earlier rows may
    // have spent the gems; a payment without enough gems would throw and end the update.
    for (ConstructionModel* model : constructions_->Values())
        if (model->IsBuilding() && model->CanFinishForGems()) model->FinishBuildingForGems();
    // CanBeginConstruction does not look at IsBuilding, so the test here keeps a running build
    // from being restarted and paid for again. With two builders free and three eligible rows with
    // positive build times, the first two begin and the third waits.
    for (ConstructionModel* model : constructions_->Values())
        if (model->IsVisible() && !model->IsBuilding() && model->CanBeginConstruction(true) &&
            !model->IsConstructionLevelLocked())
            model->BeginConstruction();
}

}  // namespace BWK::Hollowmere::ECS::Code::Construction
