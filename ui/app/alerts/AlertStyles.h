#pragma once
// The alert styles of the game and how each is pushed. A style key selects the alert's texts
// and look from the alert template's style data (localization keys "ALERT_<style>_TITLE",
// "ALERT_<style>_TEXT", whose text may show the "{message}", and "ALERT_<style>_OK").

#include <array>
#include <string_view>

namespace BWK::Hollowmere::UI::Code::Widgets::Alerts {

struct AlertStyleUse {
    std::string_view style;
    bool closeable = false;   // has a close control
    bool hasMessage = false;  // pushed with a message
    bool overlay = false;     // wrapped in a transparent overlay
};

inline constexpr std::array<AlertStyleUse, 11> kAlertStyles{{
    {.style = "Force_Update"},
    {.style = "Leaderboard_Login", .hasMessage = true},
    {.style = "Abandon_Level", .closeable = true},
    {.style = "Return_Later"},
    {.style = "Ad_Not_Available"},
    {.style = "Not_Enough_Gems", .closeable = true},
    {.style = "Purchases_Restored", .hasMessage = true},
    {.style = "Purchases_Restore_Failed", .hasMessage = true},
    {.style = "PersonalizedAds_Info", .closeable = true, .overlay = true},
    {.style = "PersonalizedAdsAccept", .closeable = true, .overlay = true},
    {.style = "CCPA_DoNotSellMyData", .closeable = true, .overlay = true},
}};

}  // namespace BWK::Hollowmere::UI::Code::Widgets::Alerts
