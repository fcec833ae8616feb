#pragma once
// The game's notification texts: localization rows "NotificationChannel_Name_<key>",
// "NotificationChannel_Desc_<key>", "Notification_Title_<key>" and "Notification_Body_<key>" in
// the run's language (LocalizationLanguage::CurrentLanguage); without such a row, or without a
// table, the text is the key itself.
//
// As an asset: {"type": "GameNotificationsLocalizationProviderImpl",
// "localizationDataTable": "tables/Localization"}.

#include <string>

#include "data/localization/LocalizationDataTable.h"
#include "services/notifications/GameNotificationsLocalizationProvider.h"

namespace BWK::Foundation::Scripts::Styles {

class GameNotificationsLocalizationProviderImpl final
    : public Brindlewick::Modules::Notifications::GameNotificationsLocalizationProvider {
public:
    GameNotificationsLocalizationProviderImpl() = default;
    // `table` must outlive the provider.
    explicit GameNotificationsLocalizationProviderImpl(const LocalizationDataTable* table)
        : localizationDataTable(table) {}

    const LocalizationDataTable* localizationDataTable = nullptr;

    std::string LocalizeChannelName(const std::string& key) const override;
    std::string LocalizeChannelDescription(const std::string& key) const override;
    std::string LocalizeNotificationTitle(const std::string& key) const override;
    std::string LocalizeNotificationBody(const std::string& key) const override;

    void ReadFields(hm::engine::AssetReader& reader) override;

private:
    std::string Localize(const char* prefix, const std::string& key) const;
};

}  // namespace BWK::Foundation::Scripts::Styles
