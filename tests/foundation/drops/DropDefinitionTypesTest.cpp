/*
 * JSON definition assets are written to a temporary folder, loaded through the asset cache and
 * turned into drops by the real builders. Loading resolves type names, references to other assets
 * and global variables, and reports a bad field by asset name and path. Building then walks the
 * loaded tree through the controller, which hands each nested definition to the builder of its
 * type. The type registry and the variable resolver are static, so they must be set before a load
 * and cleared after each test.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/drops/DropDefinitionTypes.h"
#include "foundation/drops/builders/BagRandomDropBuilder.h"
#include "foundation/drops/builders/CompositeDropBuilder.h"
#include "foundation/drops/builders/CountedRandomDropBuilderImpl.h"
#include "foundation/drops/builders/CustomAssetDropBuilder.h"
#include "foundation/drops/builders/IntVariableSelectorDropBuilder.h"
#include "foundation/drops/builders/SequenceDropBuilder.h"
#include "foundation/globals/GlobalVariables.h"
#include "foundation/globals/GlobalsUpdater.h"
#include "platform/engine/assets/Assets.h"
#include "platform/engine/prefs/Preferences.h"
#include "tests/foundation/drops/DropAssetsKit.h"
#include "tests/foundation/drops/DropTestKit.h"
#include "tests/support/TempDir.h"

namespace Velloran::DropSystem {
namespace {

using namespace DropBuilders;
using Testing::FixedDropBuilder;
using Testing::FixedDropDefinition;

// Definition assets written to a fresh folder, read through the engine's asset cache.
struct DropDefinitionAssets : ::testing::Test, Testing::DropAssets {
    // Kept in memory and shared by the two random builders, which store how much of each bag has
    // been used under its guid.
    hm::engine::Preferences prefs{hm::engine::Preferences::kInMemory};
    Skerrow::Globals::GlobalVariableInt level{{.name = "Level", .customKey = "level"}};
    DropController controller;

    void SetUp() override {
        DropDefinitionTypes::RegisterAsset<FixedDropDefinition>("FixedDropDefinition");
        // Knows a single variable; any other name yields null, which the loader reports as a
        // missing GlobalVariableInt. The lambda captures the fixture, so TearDown has to clear it
        // before the fixture is destroyed.
        DropDefinitionTypes::SetIntVariableResolver(
            [this](const std::string& name) { return name == "globals/Level" ? &level : nullptr; });
        controller.RegisterBuilder(std::make_shared<FixedDropBuilder>());
        // The builders that handle nested definitions receive the controller, since the definition
        // inside may be of any registered type.
        controller.RegisterBuilder(std::make_shared<CountedRandomDropBuilderImpl>(controller, &prefs));
        controller.RegisterBuilder(std::make_shared<CompositeDropBuilder>(controller));
        controller.RegisterBuilder(std::make_shared<BagRandomDropBuilder>(controller, &prefs));
        controller.RegisterBuilder(std::make_shared<CustomAssetDropBuilder>(controller));
        controller.RegisterBuilder(std::make_shared<IntVariableSelectorDropBuilder>(controller));
        controller.RegisterBuilder(
            std::make_shared<BWK::Hollowmere::UI::Code::DropBuilders::SequenceDropBuilder>(controller));
        // These two leaves are the ends of most reference chains below: 50 Gems and 10 bones, easy
        // to tell apart in the result.
        Write(
            "drops/Gems50",
            R"({"kind": "dropDefinition", "type": "FixedDropDefinition", "itemType": "hard_currency", "itemKey": "Gems", "amount": 50})");
        Write(
            "drops/Bones",
            R"({"kind": "dropDefinition", "type": "FixedDropDefinition", "itemType": "currency", "itemKey": "bones", "amount": 10})");
    }
    void TearDown() override {
        DropDefinitionTypes::ResetForTests();
        Skerrow::Globals::GlobalsUpdater::Reset();
    }
};

TEST_F(DropDefinitionAssets, NestedAssetAndInlineDefinitionsLoadAndBuild) {
    Write("drops/Daily", R"({"kind": "dropDefinition", "type": "CountedRandomDropDefinition", "autoReset": false,
        "drops": [{"guid": "g-daily", "count": 0, "drop": "drops/Gems50"}]})");
    // Composite, bag and level selector are nested inline, and each selector entry then points to
    // an asset by name. Levels from 0 lead to the bones, levels from 5 to the daily bag and
    // through it to the gems.
    Write("drops/ByLevel", R"({"kind": "dropDefinition", "type": "CompositeDropDefinition", "drop":
        {"type": "BagRandomDropDefinition", "drops": [{"guid": "g-bag", "count": 2, "drop":
          {"type": "IntVariableSelectorDropDefinition", "variable": "globals/Level", "entries": [
            {"fromValue": 0, "drop": {"type": "CustomAssetDropDefinition", "drop": "drops/Bones"}},
            {"fromValue": 5, "drop": {"type": "CustomAssetDropDefinition", "drop": "drops/Daily"}}]}}]}})");
    Write("drops/Chain",
          R"({"kind": "dropDefinition", "type": "SequenceDropDefinition", "drops": ["drops/Gems50", "drops/Bones"]})");

    auto byLevel = Load("drops/ByLevel");
    EXPECT_EQ(byLevel->ToString(), "drops/ByLevel (CompositeDropDefinition)");
    // The guid "g-daily" is absent although the daily bag can be reached from here: guids behind a
    // reference to another asset are not listed.
    EXPECT_EQ(byLevel->EnumerateUsedGuids(), (std::vector<std::string>{"g-bag"}));
    // The level has not been set and reads 0, so the entry from 0 applies. After it is set to 7
    // the entry from 5 wins, and the new value counts at once, without waiting for a frame's end.
    EXPECT_EQ(controller.BuildDrop(byLevel.get()), Drop::Int("currency", "bones", 10));
    level.SetValue(7);
    EXPECT_EQ(controller.BuildDrop(byLevel.get()), Drop::Int("hard_currency", "Gems", 50));
    EXPECT_EQ(prefs.GetInt("g-daily"), 1) << "the count of 0 was normalised to 1 on load";
    // The daily bag held one drop, now used, and has autoReset off. The question passes down
    // through composite, bag and selector to that bag, and its answer comes back up.
    EXPECT_FALSE(controller.HasDrop(byLevel.get())) << "the daily bag is spent and does not reset";

    auto daily = std::dynamic_pointer_cast<const CountedRandomDropDefinition>(Load("drops/Daily"));
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->drops[0].count, 1);
    // Compares pointers: the reference inside the daily bag and a separate load give the same
    // object.
    EXPECT_EQ(daily->drops[0].drop, Load("drops/Gems50")) << "one object per asset name";

    auto chain = Load("drops/Chain");
    // The same definition built twice gives different drops, since a sequence moves on to its next
    // entry after each build.
    EXPECT_EQ(controller.BuildDrop(chain.get()).ItemKey(), "Gems");
    EXPECT_EQ(controller.BuildDrop(chain.get()).ItemKey(), "bones");
}

TEST_F(DropDefinitionAssets, ANullReferenceLoadsAndFailsWhenBuilt) {
    Write("drops/Empty", R"({"kind": "dropDefinition", "type": "CompositeDropDefinition", "drop": null})");
    Write("drops/Holes",
          R"({"kind": "dropDefinition", "type": "SequenceDropDefinition", "drops": [null, "drops/Bones"]})");
    // A null reference is accepted on load and fails only when the controller is asked about it,
    // with the argument name from its own null check. The temporary pointer returned by Load lives
    // until the full call has ended, so passing its raw pointer is fine.
    EXPECT_EQ(
        Testing::MessageOf<hm::core::ArgumentNullException>([&] { controller.HasDrop(Load("drops/Empty").get()); }),
        "definition");
    EXPECT_THROW(controller.HasDrop(Load("drops/Holes").get()), hm::core::ArgumentNullException);
}

TEST_F(DropDefinitionAssets, MalformedDefinitionsNameTheAssetAndField) {
    // Each message gives the full path to the field, such as drops[0].guid for a field in a list
    // element. Two rows cover opposite mistakes: an inline type used as an asset of its own, and
    // an asset type written inline.
    const struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"kind": "dropDefinition", "type": "Chest"})",
         "Asset 'drops/Bad', field 'type': unknown drop definition asset type 'Chest'"},
        {R"({"kind": "dropDefinition", "type": "BagRandomDropDefinition"})",
         "Asset 'drops/Bad', field 'type': 'BagRandomDropDefinition' is an inline drop definition: wrap it in a "
         "CompositeDropDefinition"},
        {R"({"kind": "dropDefinition", "type": "CompositeDropDefinition", "drop": {"type": "SequenceDropDefinition"}})",
         "Asset 'drops/Bad', field 'drop.type': 'SequenceDropDefinition' is a definition asset: refer to it by name "
         "through a CustomAssetDropDefinition"},
        {R"({"kind": "dropDefinition", "type": "CountedRandomDropDefinition", "drops": [{"count": 1, "drop": "drops/Bones"}]})",
         "Asset 'drops/Bad', field 'drops[0].guid': missing"},
        {R"({"kind": "dropDefinition", "type": "CountedRandomDropDefinition", "autoRest": false})",
         "Asset 'drops/Bad', field 'autoRest': unknown field"},
        {R"({"kind": "dropDefinition", "type": "CompositeDropDefinition", "drop": {"type": "IntVariableSelectorDropDefinition", "variable": "globals/Lvl"}})",
         "Asset 'drops/Bad', field 'drop.variable': no GlobalVariableInt named 'globals/Lvl'"},
        {R"({"kind": "dropDefinition", "type": "SequenceDropDefinition", "drops": ["drops/Gems50", 3]})",
         "Asset 'drops/Bad', field 'drops[1]': expected an asset name or null"},
    };
    for (const auto& c : cases) {
        Write("drops/Bad", c.json);
        // Every case reuses one asset name, so the cache is emptied to have the file just written
        // read again.
        assets.Clear();
        EXPECT_EQ(LoadError("drops/Bad"), c.message) << c.json;
    }
    Write("drops/Bad", R"({"kind": "dropDefinition", "type": "SequenceDropDefinition", "drops": ["drops/Missing"]})");
    assets.Clear();
    // Only the start of the message is compared, because the text after it depends on the error
    // from the nested load.
    EXPECT_NE(LoadError("drops/Bad").find("Asset 'drops/Bad', field 'drops[0]': cannot load the referenced asset"),
              std::string::npos);
}

TEST_F(DropDefinitionAssets, ANameTakenByAnotherTypeIsRefused) {
    // SetUp has already registered this pair, so repeating it is allowed; only a different type
    // under the same name is refused.
    EXPECT_NO_THROW(DropDefinitionTypes::RegisterAsset<FixedDropDefinition>("FixedDropDefinition"));
    EXPECT_THROW(DropDefinitionTypes::RegisterAsset<CompositeDropDefinition>("FixedDropDefinition"),
                 hm::core::InvalidOperationException);
}

}  // namespace
}  // namespace Velloran::DropSystem
