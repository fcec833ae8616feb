#pragma once
// The constructions' two view templates, by asset name: the badge the battlefield's construction
// spawner places over every construction it shows (`InfoPrefab`), and a notification look that
// nothing reads yet (`NotificationPrefab`).
//
//   assets/contexts/Construction.json:
//   {"type": "ConstructionContext", "notificationPrefab": "", "infoPrefab": ""}

#include <string>

#include "foundation/install/ScriptableAsset.h"
#include "foundation/install/ScriptableReferences.h"

namespace BWK::Hollowmere::ECS::Code::Construction {

class ConstructionContext final : public Velloran::Install::ScriptableAsset {
public:
    const std::string& NotificationPrefab() const { return notificationPrefab_; }
    const std::string& InfoPrefab() const { return infoPrefab_; }

    void ReadFields(hm::engine::AssetReader& reader) override {
        notificationPrefab_ = reader.String("notificationPrefab", "");
        infoPrefab_ = reader.String("infoPrefab", "");
    }

private:
    std::string notificationPrefab_;
    std::string infoPrefab_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Construction
