// The table loader reads asset text through an event-driven reader with a deferred-error path:
// no input may crash it, and when both the text and the JSON-value readers accept an input they
// must produce the same rows.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "data/tabrel/TabrelJson.h"
#include "platform/core/Log.h"
#include "tests/data/tabrel/TestTables.h"

namespace {

using namespace Skerrow::TabrelEditorV2;

const bool kQuiet = (hm::core::Log::SetErrorsOnly(true), true);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const NoTabrelReferences resolver;
    test::UnitTable fromText;
    bool textRead = false;
    try {
        ReadTabrelTableText(fromText, text, resolver);
        textRead = true;
        (void)FindTabrelAssetType(text, "Fuzz");
    } catch (const TabrelLoadException&) {
    }
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return 0;
    test::UnitTable fromJson;
    try {
        ReadTabrelTable(fromJson, json, resolver);
    } catch (const TabrelLoadException&) {
        return 0;
    }
    // A duplicate member whose first value is wrong fails only the text reader (which sees both),
    // so compare when both read; the last value wins in both.
    if (textRead && fromText.Items() != fromJson.Items()) __builtin_trap();
    return 0;
}
