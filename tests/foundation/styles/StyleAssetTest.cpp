/*
 * Checks that JSON style assets load into typed name and value lists, and that bad files fail with
 * an error that helps to find the mistake. The fixture writes small files into a temporary
 * directory and loads them through a real Assets object. The last test does the same for the
 * presets in the game's own asset directory, choosing the asset class by each file's "kind".
 */
#include "foundation/styles/StyleAsset.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/assets/AssetException.h"
#include "platform/engine/assets/Assets.h"
#include "tests/support/TempDir.h"

namespace Velloran::StyleComponents::StyleAssets {
namespace {

using hm::ui::Color;

class StyleAssetTest : public ::testing::Test {
protected:
    // The name is the one later passed to Load, without ".json", and may contain a subdirectory,
    // which is created first. The stream is a temporary, so the file is flushed and closed before
    // this returns.
    void Write(const std::string& name, const std::string& json) {
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        std::ofstream(dir.Path() / (name + ".json")) << json;
    }
    hm::test::TempDir dir;
    // Declared after dir because members are built in order and this one needs its path.
    hm::engine::Assets assets{dir.Path()};
};

TEST_F(StyleAssetTest, ReadsEachKind) {
    // Covers three ways to write a colour: a hex string, three numbers and four numbers. The first
    // two leave out alpha and must equal a Color::Rgba built without it.
    Write("colors", R"({"kind": "colorStyle", "styleNames": ["Default", "Completed", "Locked"],
                        "styleValues": ["#FF0000", [0, 0.5, 1], [0, 0, 0, 0.25]]})");
    Write("flags", R"({"kind": "boolStyle", "styleNames": ["Hidden", "Shown"], "styleValues": [false, true]})");
    Write("tabs", R"({"kind": "spriteStyle", "styleNames": ["Off", "On"], "styleValues": ["tab_off"]})");
    Write("labels", R"({"kind": "textStyle", "styleNames": ["Default"], "styleValues": ["BUTTON_CLAIM"]})");

    auto colors = assets.Load<ColorStyleAsset>("colors");
    EXPECT_EQ(colors->StyleValues(),
              (std::vector<Color>{Color::Rgba(1, 0, 0), Color::Rgba(0, 0.5f, 1), Color::Rgba(0, 0, 0, 0.25f)}));
    EXPECT_EQ(assets.Load<BoolStyleAsset>("flags")->StyleValues(), (std::vector<bool>{false, true}));
    auto tabs = assets.Load<SpriteStyleAsset>("tabs");
    EXPECT_EQ(tabs->StyleNames(), (std::vector<std::string>{"Off", "On"}));
    EXPECT_EQ(tabs->StyleValues(), (std::vector<std::string>{"tab_off"})) << "fewer values than names is allowed";
    EXPECT_EQ(assets.Load<TextStyleAsset>("labels")->StyleValues()[0], "BUTTON_CLAIM");
}

TEST_F(StyleAssetTest, AValueOfTheWrongTypeNamesAssetAndField) {
    Write("bad", R"({"kind": "colorStyle", "styleNames": ["Default"], "styleValues": ["#FF0000", "red"]})");
    try {
        assets.Load<ColorStyleAsset>("bad");
        // Reached only if Load returns; without it a load that wrongly succeeds would skip the
        // catch block and pass.
        FAIL() << "expected an AssetException";
    } catch (const hm::engine::AssetException& error) {
        EXPECT_NE(std::string(error.what()).find("bad"), std::string::npos) << error.what();
        // The index counts from zero, so "red", the second value, is reported as styleValues[1].
        EXPECT_NE(std::string(error.what()).find("styleValues[1]"), std::string::npos) << error.what();
    }
    // "styleName" lacks its final s. The load must fail instead of giving a style without names.
    Write("misspelt", R"({"kind": "boolStyle", "styleName": ["Default"]})");
    EXPECT_THROW(assets.Load<BoolStyleAsset>("misspelt"), hm::engine::AssetException);
}

TEST(StyleAssetPresets, TheGamesPresetsLoad) {
    hm::engine::Assets assets(HM_ASSETS_DIR);
    // Presets are found by listing the directory, so a new file is covered without a change here.
    // Subdirectories are not descended into.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(HM_ASSETS_DIR) / "styles")) {
        const std::string name = "styles/" + entry.path().stem().string();
        // The kind is read from the raw JSON first, since Load needs the asset class as a template
        // argument. A new kind ends in the failure branch until it gets its own.
        const std::string kind = assets.LoadJson(name)->at("kind").get<std::string>();
        if (kind == "colorStyle")
            EXPECT_NO_THROW(assets.Load<ColorStyleAsset>(name)) << name;
        else if (kind == "boolStyle")
            EXPECT_NO_THROW(assets.Load<BoolStyleAsset>(name)) << name;
        else if (kind == "spriteStyle")
            EXPECT_NO_THROW(assets.Load<SpriteStyleAsset>(name)) << name;
        else if (kind == "textStyle")
            EXPECT_NO_THROW(assets.Load<TextStyleAsset>(name)) << name;
        else
            ADD_FAILURE() << name << " has kind " << kind;
    }
}

}  // namespace
}  // namespace Velloran::StyleComponents::StyleAssets
