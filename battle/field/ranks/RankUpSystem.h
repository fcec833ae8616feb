#pragma once
// The horde's ranks in the running level: each frame the live-zombie count is matched against
// the rank rows, and the first time the level reaches a higher rank RankUpEvent is raised for
// the next frame with that rank's row. The counts start again when levelRunning changes (that
// frame only resets). The getters feed the HUD dial and the completion screen.
//
//   {"type": "RankUpSystem", "ranks": "models/Ranks", "levelCurrentZombieCount":
//    "globals/LevelCurrentZombieCount", "levelRunning": "globals/LevelRunning",
//    "rankUpEvent": "globals/RankUpEvent"}

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ScriptableAsset.h"
#include "meta/progression/RankUpEvent.h"
#include "meta/progression/Ranks.h"
#include "platform/ecs/System.h"

namespace BWK::Hollowmere::ECS::Code::Progression {

class RankUpSystem final : public Velloran::Install::ScriptableAsset, public hm::ecs::UpdateSystem {
public:
    struct Setup {
        const RanksModel* ranks = nullptr;
        Skerrow::Globals::GlobalVariableInt* levelCurrentZombieCount = nullptr;
        Skerrow::Globals::GlobalVariableBool* levelRunning = nullptr;
        RankUpEvent* rankUpEvent = nullptr;
    };

    RankUpSystem() = default;
    explicit RankUpSystem(Setup setup) : setup_(setup) {}

    void ReadFields(hm::engine::AssetReader& reader) override;
    void OnAwake() override;
    void OnUpdate(float deltaTime) override;

    std::int32_t CurrentZombieCount() const { return setup_.levelCurrentZombieCount->Value(); }
    std::int32_t GetCurrentRankIndex() const;
    bool IsAboveHighestRank() const;
    std::int32_t GetCurrentRankNumber() const;
    // 1 at the top, and for a rank whose threshold equals the one below it.
    float GetRelativeProgressInCurrentRank() const;
    std::int32_t RankMaxZombieCount() const;
    const std::string& MaxRankNameKey() const;
    std::int32_t MaxHordeSize() const { return maxHordeSize_; }
    std::int32_t GetBaseAbsoluteZombieCount(std::int32_t index) const;
    std::int32_t GetRankSize(std::int32_t index) const;

private:
    const std::vector<RankModel*>& Rows() const { return setup_.ranks->Values(); }
    std::int32_t RowCount() const { return static_cast<std::int32_t>(Rows().size()); }

    Setup setup_;
    std::int32_t maxRankAchieved_ = 0;
    std::int32_t lastRankNumber_ = 0;
    bool levelRunningValue_ = false;
    std::int32_t maxHordeSize_ = 0;
};

}  // namespace BWK::Hollowmere::ECS::Code::Progression
