// Global variables as scriptable assets: made from their JSON, shared by every asset that names
// them, and a missing reference reported against the asset that needs it.
#include "foundation/globals/ScriptableGlobalVariable.h"

#include <gtest/gtest.h>

#include "foundation/install/ModuleRegistry.h"
#include "platform/engine/assets/AssetException.h"
#include "foundation/install/ScriptableAssetSet.h"
#include "platform/reactive/Runtime.h"
#include "tests/support/MemoryAssets.h"

namespace Skerrow::Globals {
namespace {

using nlohmann::json;
using Velloran::Install::ScriptableAssetSet;

// An asset that names two variables.
class TwoVariables final : public Velloran::Install::ScriptableAsset {
public:
    // A reference is resolved while the asset is being read, so a missing or wrongly typed one
    // fails the load and leaves no null pointer to be found later. The pointers do not own the
    // variables; those belong to their own assets.
    void ReadFields(hm::engine::AssetReader& reader) override {
        level = &ScriptableGlobalVariableInt::Read(reader, "level");
        variant = &ScriptableGlobalVariableString::Read(reader, "variant");
    }
    GlobalVariableInt* level = nullptr;
    GlobalVariableString* variant = nullptr;
};

class ScriptableGlobalVariableTest : public ::testing::Test {
protected:
    ScriptableGlobalVariableTest() {
        // The names registered here are what the type entry of each document refers to, so this
        // has to happen before a set loads anything.
        RegisterScriptableGlobalVariables();
        Velloran::Install::ModuleRegistry::Register<TwoVariables>("TwoVariables");
    }
    ~ScriptableGlobalVariableTest() override {
        // The registry is static, so the registered types are dropped again after each test.
        Velloran::Install::ModuleRegistry::ResetForTests();
        hm::reactive::ResetForTests();
    }
    // A set over these documents; it lives until the next call.
    std::shared_ptr<ScriptableAssetSet> Set(std::map<std::string, json> documents) {
        // The set is created over a reference to these assets, which is why they are kept in a
        // member and not a local. Calling this again replaces them, so a set from an earlier call
        // must not be used afterwards.
        assets = hm::test::MemoryAssets(std::move(documents));
        return ScriptableAssetSet::Create(*assets);
    }

    std::unique_ptr<hm::engine::Assets> assets;
};

TEST_F(ScriptableGlobalVariableTest, VariablesComeFromTheirAssetsAndAreShared) {
    auto set = Set({
        {"a", {{"type", "TwoVariables"}, {"level", "globals/Level"}, {"variant", "globals/Variant"}}},
        {"b", {{"type", "TwoVariables"}, {"level", "globals/Level"}, {"variant", "globals/Variant"}}},
        {"globals/Level",
         {{"type", "GlobalVariableInt"}, {"customKey", "level"}, {"defaultValue", 3}, {"autoSave", true}}},
        {"globals/Variant", {{"type", "GlobalVariableString"}}},
    });
    auto a = set->TryLoad<TwoVariables>("a");
    auto b = set->TryLoad<TwoVariables>("b");
    ASSERT_TRUE(a && b);
    // Compares addresses, not values: both assets name globals/Level and must get the same
    // variable, so a change made through one is seen through the other.
    EXPECT_EQ(a->level, b->level);
    // The name is the last part of the asset path, while the key is the fixed prefix followed by
    // customKey.
    EXPECT_EQ(a->level->Name(), "Level");
    EXPECT_EQ(a->level->Key(), "SKERROW__GLOBALS_VARIABLES_level");
    EXPECT_EQ(a->level->DefaultValue(), 3);
    EXPECT_TRUE(a->level->AutoSave());
    // This document gives only a type, so the default value and autoSave fall back to their own
    // defaults.
    EXPECT_EQ(a->variant->DefaultValue(), "");
    EXPECT_FALSE(a->variant->AutoSave());
}

TEST_F(ScriptableGlobalVariableTest, MissingOrWrongReferencesAreAssetErrors) {
    struct Case {
        json variant;
        const char* message;
    };
    // The level reference is valid in both cases, so the error can come only from variant: first a
    // null reference, then an int variable where a string variable is needed. Only the start of
    // the message is compared, since more text may follow it.
    for (const Case& c : {Case{nullptr, "Asset 'a', field 'variant': needs a global variable"},
                          Case{"globals/Level", "Asset 'a', field 'variant': asset 'Level' is a "}}) {
        auto set = Set({
            {"a", {{"type", "TwoVariables"}, {"level", "globals/Level"}, {"variant", c.variant}}},
            {"globals/Level", {{"type", "GlobalVariableInt"}}},
        });
        try {
            set->TryLoad("a");
            // Records the failure without leaving the test, so the other case still runs.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const hm::engine::AssetException& e) {
            EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
        }
    }
}

TEST_F(ScriptableGlobalVariableTest, EveryKindReadsItsDefaultFromPlainJson) {
    auto set = Set({
        {"Owned", {{"type", "GlobalVariableListString"}, {"defaultValue", {"axe", "cart"}}}},
        {"Ratio", {{"type", "GlobalVariableFloat"}, {"defaultValue", 0.25}}},
        {"Price", {{"type", "GlobalVariableBigDouble"}, {"defaultValue", "1.5E+20"}}},
        {"Seen", {{"type", "GlobalVariableBool"}, {"defaultValue", true}}},
        {"Tick", {{"type", "GlobalEvent"}}},
    });
    EXPECT_EQ(set->TryLoad<ScriptableGlobal<GlobalVariableListString>>("Owned")->Global().DefaultValue(),
              (std::vector<std::string>{"axe", "cart"}));
    // 0.25 has an exact binary form, so the comparison needs no tolerance.
    EXPECT_EQ(set->TryLoad<ScriptableGlobal<GlobalVariableFloat>>("Ratio")->Global().DefaultValue(), 0.25f);
    // The text 1.5E+20 splits into the numerator 1.5 and the exponent 20.
    EXPECT_EQ(set->TryLoad<ScriptableGlobal<GlobalVariableBigDouble>>("Price")->Global().DefaultValue(),
              Skerrow::Numeric::BigDouble(1.5, 20));
    EXPECT_TRUE(set->TryLoad<ScriptableGlobal<GlobalVariableBool>>("Seen")->Global().DefaultValue());
    auto tick = set->TryLoad<ScriptableGlobal<GlobalEvent>>("Tick");
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->Global().Name(), "Tick");
}

// A bad default is not replaced by a fallback, as unreadable stored text is: loading throws. The
// message has to carry both the asset and the field, so that the faulty document can be found.
TEST_F(ScriptableGlobalVariableTest, ABadDefaultNamesTheAssetAndTheField) {
    auto set = Set({{"Gems", {{"type", "GlobalVariableInt"}, {"defaultValue", "12abc"}}}});
    try {
        set->TryLoad("Gems");
        FAIL() << "loaded";
    } catch (const hm::engine::AssetException& e) {
        EXPECT_NE(std::string(e.what()).find("Gems"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("defaultValue"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Skerrow::Globals
