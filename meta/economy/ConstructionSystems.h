#pragma once
// The three update systems of the constructions, each a scriptable asset the logic scene lists
// (assets/systems/...):
//
//   ConstructionBuildingSystem          {"constructions": "models/Constructions"}
//   ConstructionGameNotificationSystem  {"constructions", "constructionStartedEvent", "constructionCompletedEvent"}
//   BotUpgradeConstructionSystem        {"constructions", "buildConstructionFeatureFlag": "globals/..."}
//
// ConstructionBuildingSystem ticks every building construction, in row order, once per second of
// scaled game time (the first frame ticks; nothing while the time scale is 0). The progress
// itself follows the wall clock, so after a long frame one tick counts all of it: the whole
// seconds gathered in the accumulator are dropped, not replayed as extra ticks.
//
// ConstructionGameNotificationSystem schedules, for each construction started, the notification
// "<key>_Built" (rank 1) or "<key>_Upgrade" (a higher rank) at now + its remaining build time,
// and cancels both for each construction completed. A failing entry is logged with its key and
// the rest of the batch goes on.
//
// BotUpgradeConstructionSystem, while its flag is on, finishes for gems every building
// construction the gems pay for, then begins every visible idle one that may begin (each begin
// takes a builder, so later rows see fewer). It requests no save.

#include <memory>
#include <string>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/economy/ConstructionsModel.h"
#include "platform/core/DateTime.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

class ConstructionBuildingSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    ConstructionBuildingSystem() = default;
    explicit ConstructionBuildingSystem(const ConstructionsModel* constructions) : constructions_(constructions) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnUpdate(float deltaTime) override;

    // Seconds of game time gathered towards the next tick.
    float TickInterval() const { return tickInterval_; }

private:
    const ConstructionsModel* constructions_ = nullptr;
    float tickInterval_ = 1.0f;  // seconds; 1 at creation, so the first frame ticks
};

// Where the build-end notifications go: the local-notifications module, or a test's record.
class IConstructionNotifications {
public:
    virtual ~IConstructionNotifications() = default;
    virtual void ScheduleNotification(const std::string& key, hm::core::DateTime deliveryTime) = 0;
    virtual void CancelNotification(const std::string& key) = 0;
};

// The installed GameNotificationsModule, looked up at each call (throws while none is installed).
class ModuleConstructionNotifications final : public IConstructionNotifications {
public:
    void ScheduleNotification(const std::string& key, hm::core::DateTime deliveryTime) override;
    void CancelNotification(const std::string& key) override;
};

class ConstructionGameNotificationSystem final : public Velloran::Install::ScriptableAsset,
                                                 public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const ConstructionsModel* constructions = nullptr;
        ConstructionStartedEvent* constructionStartedEvent = nullptr;
        ConstructionCompletedEvent* constructionCompletedEvent = nullptr;
        IConstructionNotifications* notifications = nullptr;  // null: the notifications module
    };
    ConstructionGameNotificationSystem() = default;
    explicit ConstructionGameNotificationSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnUpdate(float deltaTime) override;

    // "<key>_Built" for rank 1, else "<key>_Upgrade".
    static std::string NotificationKey(const std::string& constructionKey, std::int32_t targetLevel);

private:
    IConstructionNotifications& Notifications();

    Setup setup_;
    ModuleConstructionNotifications module_;
};

class BotUpgradeConstructionSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    BotUpgradeConstructionSystem() = default;
    BotUpgradeConstructionSystem(const ConstructionsModel* constructions,
                                 Skerrow::Globals::GlobalVariableBool* buildConstructionFeatureFlag)
        : constructions_(constructions), buildConstructionFeatureFlag_(buildConstructionFeatureFlag) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnUpdate(float deltaTime) override;

private:
    const ConstructionsModel* constructions_ = nullptr;
    Skerrow::Globals::GlobalVariableBool* buildConstructionFeatureFlag_ = nullptr;
};

}  // namespace BWK::Hollowmere::ECS::Code::Construction
