// The game's own table assets: they load, and hold the rows the foundation and services read.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/DataTableTypes.h"
#include "data/localization/LocalizationDataTable.h"
#include "data/notifications/GameNotificationDataTable.h"
#include "data/purchasing/ProductDataTable.h"
#include "data/tabrel/TabrelJson.h"
#include "data/tabrel/TabrelTableSet.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::ECS::Code::Data {
namespace {

using Brindlewick::Modules::Notifications::GameNotificationDataTable;
using Brindlewick::Modules::Purchasing::ProductDataTable;
using BWK::Foundation::Scripts::Styles::LocalizationDataTable;
using BWK::Foundation::Scripts::Styles::LocalizationDefComponent;
using BWK::Foundation::Scripts::Styles::SystemLanguage;
using Skerrow::TabrelEditorV2::TabrelTableSet;
using Skerrow::TabrelEditorV2::TabrelTableTypes;

// Loads three table assets afresh for each test. Rows are read through the table set, and texts
// through the Localization table.
struct GameTables : ::testing::Test {
    // The set is built on types while that is still empty; the table types are added next, and
    // both steps must come before LoadTexts, which needs them to read the rows.
    GameTables() : set(types) {
        AddDataTableTypes(types);
        // This layer's tables only; the meta tests load the whole folder with every layer's types.
        const std::filesystem::path folder = std::filesystem::path(HM_ASSETS_DIR) / "tables";
        std::vector<std::pair<std::string, std::string>> assets;
        for (const std::string name : {"GameNotifications", "Localization", "Products"})
            assets.emplace_back(name, Skerrow::TabrelEditorV2::ReadTabrelAssetText(folder / (name + ".json")));
        set.LoadTexts(assets);
    }
    // Reports empty and repeated keys as failures and returns the distinct ones, so a caller can
    // also check that there are rows at all. insert() gives false in second when the key is
    // already there.
    template <typename TTable>
    std::set<std::string> UniqueKeys(const TTable& table) {
        std::set<std::string> keys;
        for (const auto& row : table.Items()) {
            EXPECT_FALSE(row.key.empty()) << table.name();
            EXPECT_TRUE(keys.insert(row.key).second) << table.name() << ": duplicate key " << row.key;
        }
        return keys;
    }
    // A missing key and a row without English text both give "", so one emptiness check covers
    // both cases.
    std::string English(const std::string& key) {
        LocalizationDefComponent row;
        return localization().TryGetValue(key, row) ? row.GetLocalizedText(SystemLanguage::English) : "";
    }
    const LocalizationDataTable& localization() { return set.Get<LocalizationDataTable>("Localization"); }

    // Declared first so that it already captures while the constructor loads the tables.
    hm::core::ScopedLogCapture log;
    TabrelTableTypes types;
    // Must stay below types, which its constructor receives.
    TabrelTableSet set;
};

TEST_F(GameTables, LoadWithoutWarningsAndWithUniqueKeys) {
    EXPECT_EQ(log->Records().size(), 0u) << (log->Records().empty() ? "" : log->Records()[0].message);
    UniqueKeys(localization());
    // Only Products is required to have rows here; the other two tables are checked just for their
    // keys.
    EXPECT_FALSE(UniqueKeys(set.Get<ProductDataTable>("Products")).empty());
    UniqueKeys(set.Get<GameNotificationDataTable>("GameNotifications"));
}

TEST_F(GameTables, LocalizationHoldsTheTimeFormatsInEnglish) {
    for (const char* key : {"TIME_D_H", "TIME_H_M", "TIME_M_S", "TIME_S"}) {
        EXPECT_FALSE(English(key).empty()) << key;
    }
    EXPECT_EQ(English("TIME_M_S"), "<m>m <s>s");
}

TEST_F(GameTables, EveryNotificationHasItsOwnIdItsChannelAndTexts) {
    std::set<int32_t> ids;
    for (const auto& row : set.Get<GameNotificationDataTable>("GameNotifications").Items()) {
        EXPECT_TRUE(ids.insert(row.id).second) << row.key << ": cancelling by id would hit another notification";
        EXPECT_FALSE(row.channel.empty()) << row.key;
        // A row with key K and channel C needs four texts: the name and description of C, and the
        // title and body of K. Rows that share a channel share its two texts.
        for (const std::string& key :
             {"NotificationChannel_Name_" + row.channel, "NotificationChannel_Desc_" + row.channel,
              "Notification_Title_" + row.key, "Notification_Body_" + row.key}) {
            EXPECT_FALSE(English(key).empty()) << key;
        }
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Data
