#pragma once
// Builds `ManualChestDropDefinition`s through the drop controller: it has a drop when at least one
// of its definitions has one, and builds every one that has, in order, into a "chest" loot box
// keyed `chestKey` (Chest) or their combination (Combine). A missing (null) entry of `drops` is
// the controller's argument error.

#include "ui/app/drops/DropItemTypes.h"
#include "foundation/drops/DropBuilder.h"
#include "foundation/drops/DropController.h"
#include "meta/rewards/ManualChestDropDefinition.h"

namespace BWK::Hollowmere::UI::Code::DropBuilders {

using ECS::Code::Rewards::DropType;
using ECS::Code::Rewards::ManualChestDropDefinition;

class ManualChestDropBuilder final : public Velloran::DropSystem::DropBuilder<ManualChestDropDefinition> {
public:
    explicit ManualChestDropBuilder(Velloran::DropSystem::DropController& controller) : controller_(controller) {}

protected:
    bool HasDrop(const ManualChestDropDefinition& definition) override;
    Velloran::DropSystem::Drop Build(const ManualChestDropDefinition& definition) override;

private:
    Velloran::DropSystem::DropController& controller_;
};

}  // namespace BWK::Hollowmere::UI::Code::DropBuilders
