#include "data/DataTableTypes.h"

#include "data/localization/LocalizationDataTable.h"
#include "data/notifications/GameNotificationDataTable.h"
#include "data/purchasing/ProductDataTable.h"

namespace BWK::Hollowmere::ECS::Code::Data {

void AddDataTableTypes(Skerrow::TabrelEditorV2::TabrelTableTypes& types) {
    types.Add<BWK::Foundation::Scripts::Styles::LocalizationDataTable>("LocalizationDataTable");
    types.Add<Brindlewick::Modules::Notifications::GameNotificationDataTable>("GameNotificationDataTable");
    types.Add<Brindlewick::Modules::Purchasing::ProductDataTable>("ProductDataTable");
}

}  // namespace BWK::Hollowmere::ECS::Code::Data
