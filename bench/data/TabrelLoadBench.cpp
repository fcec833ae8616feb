// Start-up loading of every table asset: 5,000 rows in the mix the game has (mostly localization
// texts in seven languages, plus products, notifications and a variant), read from files,
// parsed and filled through the table set. Target: at most 20 ms.
#include <benchmark/benchmark.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "bench/support/Bench.h"
#include "data/DataTableTypes.h"
#include "data/tabrel/TabrelJson.h"
#include "data/tabrel/TabrelTableSet.h"
#include "meta/models/MetaModels.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace {

using Skerrow::TabrelEditorV2::TabrelTableSet;
using Skerrow::TabrelEditorV2::TabrelTableTypes;

const bool kQuiet = (hm::core::Log::SetErrorsOnly(true), true);

std::string Text(const char* prefix, int i) {
    return std::string(prefix) + " text number " + std::to_string(i) + " for the horde";
}

nlohmann::json LocalizationRows(int first, int count) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = first; i < first + count; ++i) {
        rows.push_back({{"key", "KEY_" + std::to_string(i)},
                        {"english", Text("English", i)},
                        {"russian", Text("Russian", i)},
                        {"dutch", Text("German", i)},
                        {"french", Text("French", i)},
                        {"japanese", Text("Japanese", i)},
                        {"korean", Text("Korean", i)},
                        {"spanish", Text("Spanish", i)}});
    }
    return rows;
}

nlohmann::json ProductRows(int count) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        rows.push_back({{"key", "product_" + std::to_string(i)},
                        {"androidID", "hollowmere.product." + std::to_string(i)},
                        {"iosID", "hollowmere.ios.product." + std::to_string(i)},
                        {"type", i % 3 == 0 ? "Consumable" : (i % 3 == 1 ? "NonConsumable" : "Subscription")},
                        {"price", 99 + i}});
    }
    return rows;
}

nlohmann::json NotificationRows(int count) {
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < count; ++i) {
        rows.push_back({{"key", "Notification_" + std::to_string(i)},
                        {"enabled", i % 4 != 0},
                        {"channel", i % 2 ? "city" : "rewards"},
                        {"id", 1000 + i},
                        {"smallIcon", "icon_small"},
                        {"largeIcon", ""}});
    }
    return rows;
}

// Laid out as the game's assets are: the header members first ("type" leading, so finding the
// table type reads no rows), then one row per line.
void Write(const hm::test::TempDir& dir, const std::string& name, const nlohmann::json& asset) {
    std::ofstream out(dir / (name + ".json"));
    out << "{\n  \"type\": " << asset.at("type").dump();
    for (auto member = asset.begin(); member != asset.end(); ++member) {
        if (member.key() == "type" || member.key() == "items") continue;
        out << ",\n  \"" << member.key() << "\": " << member->dump();
    }
    const nlohmann::json& rows = asset.at("items");
    out << ",\n  \"items\": [\n";
    for (size_t i = 0; i < rows.size(); ++i) out << (i ? ",\n    " : "    ") << rows[i].dump();
    out << "\n  ]\n}\n";
}

// 3,000 + 1,000 localization rows, 500 products, 500 notifications.
void WriteGameSizedAssets(const hm::test::TempDir& dir) {
    Write(dir, "Localization", {{"type", "LocalizationDataTable"}, {"items", LocalizationRows(0, 3000)}});
    Write(dir, "Localization Extra", {{"type", "LocalizationDataTable"}, {"items", LocalizationRows(3000, 1000)}});
    Write(dir, "Products",
          {{"type", "ProductDataTable"},
           {"variants", {{{"variant", "B [Products]"}, {"IsCustomSheetVariant", false}}}},
           {"items", ProductRows(250)}});
    Write(dir, "B [Products]", {{"type", "ProductDataTable"}, {"baseTable", "Products"}, {"items", ProductRows(250)}});
    Write(dir, "GameNotifications", {{"type", "GameNotificationDataTable"}, {"items", NotificationRows(500)}});
}

// Rows in every table of a set, variants' own rows included.
long long RowCount(const TabrelTableSet& set) {
    long long rows = 0;
    for (const std::string& name : set.Names()) {
        for (const std::string& key : set.FindTable(name)->EnumerateKeys()) rows += !key.empty();
    }
    return rows;
}

// Reports the rows of the last set loaded, and fails unless it holds `expectedRows`.
void LoadFolder(benchmark::State& state, const std::filesystem::path& folder, long long expectedRows) {
    TabrelTableTypes types;
    BWK::Hollowmere::ECS::Code::Data::AddDataTableTypes(types);
    BWK::Hollowmere::ECS::Code::Models::AddMetaTableTypes(types);
    // Loaded tables live for the run: freeing them is not part of the start-up figure.
    std::vector<std::unique_ptr<TabrelTableSet>> loaded;
    long long rows = 0;
    for (auto _ : state) {
        auto set = std::make_unique<TabrelTableSet>(types);
        set->LoadDirectory(folder);
        state.PauseTiming();
        rows = RowCount(*set);
        loaded.push_back(std::move(set));
        if (loaded.size() == 16) loaded.clear();
        state.ResumeTiming();
    }
    hm::bench::Report(state, "rows", static_cast<double>(rows));
    hm::bench::Require(state, expectedRows < 0 ? rows > 0 : rows == expectedRows, "the set did not hold every row");
}

void BM_LoadAllTables5000Rows(benchmark::State& state) {
    hm::test::TempDir dir("hm-bench-tables");
    WriteGameSizedAssets(dir);
    LoadFolder(state, dir.Path(), 5000);
}
BENCHMARK(BM_LoadAllTables5000Rows)->Unit(benchmark::kMillisecond);

// The floor: the JSON library's event parser alone over the same files, with a handler that does
// nothing (no rows, no reading of files).
struct IgnoreEvents {
    using Json = nlohmann::json;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(Json::number_integer_t) { return true; }
    bool number_unsigned(Json::number_unsigned_t) { return true; }
    bool number_float(Json::number_float_t, const std::string&) { return true; }
    bool string(std::string&) { return true; }
    bool binary(Json::binary_t&) { return true; }
    bool start_object(std::size_t) { return true; }
    bool key(std::string&) { return true; }
    bool end_object() { return true; }
    bool start_array(std::size_t) { return true; }
    bool end_array() { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

void BM_JsonLibraryParseOnly5000Rows(benchmark::State& state) {
    hm::test::TempDir dir("hm-bench-tables");
    WriteGameSizedAssets(dir);
    std::vector<std::string> texts;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        texts.push_back(Skerrow::TabrelEditorV2::ReadTabrelAssetText(entry.path()));
    }
    long long parsed = 0;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            IgnoreEvents events;
            parsed += nlohmann::json::sax_parse(text, &events);
        }
    }
    hm::bench::Require(state, parsed == static_cast<long long>(texts.size() * state.iterations()),
                       "a file did not parse");
}
BENCHMARK(BM_JsonLibraryParseOnly5000Rows)->Unit(benchmark::kMillisecond);

void BM_LoadGameTableAssets(benchmark::State& state) {
    LoadFolder(state, std::filesystem::path(HM_ASSETS_DIR) / "tables", -1);
}
BENCHMARK(BM_LoadGameTableAssets)->Unit(benchmark::kMicrosecond);

}  // namespace
