#pragma once
// A text style for timers: reads day, hour, minute and second variables of its context, writes
// a short duration ("2D 5H", "4M 30S") and puts it into the preset text at "<time>" (or the
// placeholder `resultVariableName`), then fills the context's "{name}" variables.
//
// The format is the first that fits: days present (not empty or white space) and not exactly
// "0": `FormatDaysHours`; else hours likewise: `FormatHoursMinutes`; else minutes not empty and
// not "0": `FormatMinutesSeconds`; else `FormatSeconds`. Values are the variables' own texts: a
// variable the context lacks reads "N/A" (present, not zero). Without a context the preset text
// is set unchanged. The four formats are shared by every time style; the start-up replaces the
// defaults with the localized ones (LoadTimeFormats in data/localization). Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/styles/StyleAsset.h"
#include "foundation/styles/StyleOf.h"
#include "platform/ui/views/ViewContext.h"
#include "platform/ui/views/ViewNode.h"

namespace BWK::Foundation::Scripts::Styles {

class TMPTimeTextStyle final
    : public Velloran::StyleComponents::AssetStyleOf<hm::ui::ViewNode, std::string,
                                                     Velloran::StyleComponents::StyleAssets::TextStyleAsset> {
public:
    static constexpr const char* kDefaultFormatDaysHours = "<d>D <h>H";
    static constexpr const char* kDefaultFormatHoursMinutes = "<h>H <m>M";
    static constexpr const char* kDefaultFormatMinutesSeconds = "<m>M <s>S";
    static constexpr const char* kDefaultFormatSeconds = "<s>S";

    using AssetStyleOf::Apply;
    using AssetStyleOf::AssetStyleOf;

    const hm::ui::ViewContext* context = nullptr;  // not owned
    std::string variableDays;
    std::string variableHour;
    std::string variableMinutes;
    std::string variableSeconds;
    std::string resultVariableName = "time";

    void Apply(hm::ui::ViewNode& target, const std::string& value) override;

    // Whole seconds as the shared formats write them, from the largest unit that is not zero:
    // 30 "30S", 65 "1M 05S", 7800 "2H 10M", 97200 "1D 3H" (a unit after minutes or hours has
    // two digits). Zero or less reads as "0S".
    static std::string FormatDuration(std::int64_t seconds);

    // The text the context's variable writes; "N/A" when the context has none of that name.
    static std::string GetVariableAsString(const hm::ui::ViewContext& context, std::string_view variableName);

    static const std::string& FormatDaysHours();
    static void SetFormatDaysHours(std::string format);
    static const std::string& FormatHoursMinutes();
    static void SetFormatHoursMinutes(std::string format);
    static const std::string& FormatMinutesSeconds();
    static void SetFormatMinutesSeconds(std::string format);
    static const std::string& FormatSeconds();
    static void SetFormatSeconds(std::string format);
    // Back to the four defaults (tests).
    static void ResetFormats();

private:
    std::array<std::string, 8> timeVariables{};    // scratch: d, h, m, s pairs
    std::array<std::string, 2> resultVariables{};  // scratch: the result pair
};

}  // namespace BWK::Foundation::Scripts::Styles
