#pragma once
// The daily missions popup (route "daily_missions"): the time left until the missions change,
// one row per mission of today with its progress and claim button, and the streak of fully
// claimed days. The main menu's daily-missions button opens it. Its states come from the state
// registry (DailyMissionsStates.h); the daily missions menu module registers them.

#include <functional>
#include <memory>
#include <string>

#include "meta/missions/DailyMissionsConfig.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/text/Localization.h"

namespace BWK::Hollowmere::UI::Code::Widgets {

class DailyMissionsWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<DailyMissionsWidget>(); }
    std::function<void()> OnClose{};
};

class DailyMissionsTimeLeftWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<DailyMissionsTimeLeftWidget>(); }
};

// One mission row: `TaskData` is the mission, `Index` its place in today's list. The name and
// description are the localized "DailyMissions_Id_<id>" and "DailyMissions_Id_<id>_Desc".
class DailyMissionsTaskWidget final : public hm::ui::StatefulWidget {
public:
    static constexpr const char* kKeyPrefix = "DailyMissions_Id_";

    DailyMissionsTaskWidget(ECS::Code::DailyMissions::DailyMissionsTaskData taskData, int index)
        : TaskData(std::move(taskData)),
          Index(index),
          MissionName(hm::ui::Localization::Localize(kKeyPrefix + TaskData.Id)),
          Description(hm::ui::Localization::Localize(kKeyPrefix + TaskData.Id + "_Desc")) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<DailyMissionsTaskWidget>(); }

    ECS::Code::DailyMissions::DailyMissionsTaskData TaskData;
    int Index = 0;
    std::string MissionName;
    std::string Description;
};

class DailyMissionsStreakWidget final : public hm::ui::StatefulWidget {
public:
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<DailyMissionsStreakWidget>(); }
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets
