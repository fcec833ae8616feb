#pragma once
// Credits "zombie_card" drops: the card of the item key gets the integer amount as points
// (ZombieCardModel::AddPoints, which reveals an unrevealed card). A drop whose card the table
// does not know, or whose amount is not an integer, is refused before any of its chest is
// credited. Nothing here saves.

#include <optional>
#include <string>

#include "foundation/drops/IDropHandler.h"
#include "meta/progression/ZombieCardsModel.h"

namespace BWK::Hollowmere::UI::Code::DropHandlers {

class ZombieCardDropHandler final : public Velloran::DropSystem::IDropHandler {
public:
    explicit ZombieCardDropHandler(ECS::Code::ZombieCollection::ZombieCardsModel& cards) : cards_(cards) {}

    bool CanOpenDrop(const Velloran::DropSystem::Drop& drop) override;
    void CheckDrop(const Velloran::DropSystem::Drop& drop) const override;
    void OpenDrop(const Velloran::DropSystem::Drop& drop, Velloran::DropSystem::DropSourceType sourceType,
                  const std::string& sourceName, const std::optional<std::string>& sourceKey) override;

private:
    ECS::Code::ZombieCollection::ZombieCardsModel& cards_;
};

}  // namespace BWK::Hollowmere::UI::Code::DropHandlers
