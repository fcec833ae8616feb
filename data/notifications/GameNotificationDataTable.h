#pragma once
// The notification table. The notifications module always reads it as itself (`SelfApi`).

#include <memory>
#include <string>

#include "data/notifications/GameNotificationDef.h"
#include "data/tabrel/TabrelTable.h"

namespace Brindlewick::Modules::Notifications {

class GameNotificationDataTable final : public Skerrow::TabrelEditorV2::TabrelTable<GameNotificationDef> {
public:
    const std::string& SelectKey(const GameNotificationDef& row) const override { return row.key; }

protected:
    std::unique_ptr<TabrelTableBase> CopyAsset() const override {
        return std::make_unique<GameNotificationDataTable>(*this);
    }
};

}  // namespace Brindlewick::Modules::Notifications
