#pragma once
// The game's notification texts: localization rows "NotificationChannel_Name_<key>",
// "NotificationChannel_Desc_<key>", "Notification_Title_<key>" and "Notification_Body_<key>" in
// the run's language; a missing row gives the key itself.
//
//   GameNotificationsLocalizationProviderImpl texts(
//       GameNotificationsLocalizationProviderImpl::FromTable(localizationTable, language));
//
// Texts come through a lookup (localization key -> text, none without a row), so the provider
// does not depend on where the run's language is decided; `FromTable` reads a localization table
// in a given language.

#include <functional>
#include <optional>
#include <string>

#include "data/localization/LocalizationDataTable.h"
#include "data/localization/SystemLanguage.h"
#include "services/notifications/GameNotificationsLocalizationProvider.h"

namespace BWK::Foundation::Scripts::Styles {

class GameNotificationsLocalizationProviderImpl final
    : public Brindlewick::Modules::Notifications::GameNotificationsLocalizationProvider {
public:
    using TextLookup = std::function<std::optional<std::string>(const std::string& localizationKey)>;

    GameNotificationsLocalizationProviderImpl() = default;
    explicit GameNotificationsLocalizationProviderImpl(TextLookup lookup) : lookup_(std::move(lookup)) {}
    void SetLookup(TextLookup lookup) { lookup_ = std::move(lookup); }

    // The row's text in `language` (`GetLocalizedText`); `table` must outlive the lookup.
    static TextLookup FromTable(const LocalizationDataTable& table, SystemLanguage language);

    std::string LocalizeChannelName(const std::string& key) const override;
    std::string LocalizeChannelDescription(const std::string& key) const override;
    std::string LocalizeNotificationTitle(const std::string& key) const override;
    std::string LocalizeNotificationBody(const std::string& key) const override;

private:
    std::string Localize(const char* prefix, const std::string& key) const;

    TextLookup lookup_;  // none: every text is its key
};

}  // namespace BWK::Foundation::Scripts::Styles
