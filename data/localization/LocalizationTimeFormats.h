#pragma once
// The start-up step that gives the time styles their localized duration formats: each of
// TMPTimeTextStyle's four formats becomes the text of its key in the run's language, in this
// order: "TIME_D_H", "TIME_H_M", "TIME_M_S", "TIME_S". A key the table lacks gives
// "<d>:<h>:<m>:<s>".

#include <string>
#include <string_view>

#include "data/localization/LocalizationDataTable.h"

namespace BWK::Foundation::Scripts::Styles {

inline constexpr const char* kMissingTimeFormat = "<d>:<h>:<m>:<s>";

std::string GetTimeFormat(const LocalizationDataTable& table, std::string_view key);
void LoadTimeFormats(const LocalizationDataTable& table);

}  // namespace BWK::Foundation::Scripts::Styles
