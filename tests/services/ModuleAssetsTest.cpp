// The notifications and back-end login modules as the composition root names them: each field
// they need is checked as the asset loads, and the error names the asset and the field.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/install/MainInstallerPreload.h"
#include "platform/engine/assets/AssetException.h"
#include "services/kestavo/KestavoModule.h"
#include "services/notifications/GameNotificationsModule.h"
#include "tests/services/support/ModuleRun.h"

namespace Brindlewick::Modules {
namespace {

using nlohmann::json;
using Velloran::Install::MainInstallerPreload;

// Each check is one full load of a composition root with a single module, its outcome turned into
// text that can be compared.
class ModuleAssets : public hm::test::ModuleRun {
protected:
    // The root's one module, "modules/M", loaded over the game's assets.
    std::string LoadError(const json& module) {
        // Kept in a member and not in a local, because the preload is handed only a plain pointer
        // to it.
        assets_ = GameAssets({{"CompositionRoot", {{"type", "ScriptableCompositionRoot"}, {"modules", {"modules/M"}}}},
                              {"modules/M", module}});
        MainInstallerPreload::SetAssets(assets_.get());
        try {
            MainInstallerPreload::LoadCompositionRoot();
        } catch (const hm::engine::AssetException& e) {
            // Only asset errors become text; another kind of exception leaves the helper and fails
            // the test.
            return e.what();
        }
        // A text of its own, so that a successful load is compared in the same way as a failed
        // one.
        return "(no error)";
    }
};

// Both complete forms must load first, for otherwise the errors below could come from something
// other than the one field that was changed.
TEST_F(ModuleAssets, TheShippedFormsLoadAndEveryNeededFieldIsChecked) {
    const json notifications = {{"type", "GameNotificationsModule"},
                                {"dataTable", "tables/GameNotifications"},
                                {"localizationProvider", "providers/GameNotificationsLocalization"}};
    const json kestavo = {{"type", "KestavoModule"},
                          {"displayName", "globals/DisplayName"},
                          {"kestavoPlayerId", "globals/KestavoPlayerId"}};
    EXPECT_EQ(LoadError(notifications), "(no error)");
    EXPECT_EQ(LoadError(kestavo), "(no error)");

    // The root wraps the module's own error, so the full text leads from the root's field down to
    // the module's field. The index is 0 because the root lists one module.
    const std::string wrapped = "Asset 'CompositionRoot', field 'modules[0]': cannot load the referenced asset: ";
    // Takes the module by value, as the next helper does, so the good form stays intact for the
    // checks that follow.
    const auto without = [](json module, const char* field) {
        module.erase(field);
        return module;
    };
    // A nullptr becomes a JSON null, which leaves the field present but empty. That is told apart
    // from an absent field: the error says what is needed and not "missing".
    const auto with = [](json module, const char* field, json value) {
        module[field] = std::move(value);
        return module;
    };
    EXPECT_EQ(LoadError(without(notifications, "dataTable")), wrapped + "Asset 'modules/M', field 'dataTable': missing");
    // The referenced table exists but holds another type of row, so the error names both table
    // types.
    EXPECT_EQ(LoadError(with(notifications, "dataTable", "tables/Products")),
              wrapped + "Asset 'modules/M', field 'dataTable': asset 'Products' is a 'ProductDataTable' table, not a "
                        "'GameNotificationDataTable' table");
    EXPECT_EQ(LoadError(with(notifications, "localizationProvider", nullptr)),
              wrapped + "Asset 'modules/M', field 'localizationProvider': needs a localization provider");
    EXPECT_EQ(LoadError(without(kestavo, "kestavoPlayerId")),
              wrapped + "Asset 'modules/M', field 'kestavoPlayerId': missing");
    EXPECT_EQ(LoadError(with(kestavo, "displayName", nullptr)),
              wrapped + "Asset 'modules/M', field 'displayName': needs a global variable");
}

}  // namespace
}  // namespace Brindlewick::Modules
