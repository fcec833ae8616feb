/*
 * Checks that Assets turns JSON documents into typed objects, shares what it has loaded, and
 * reports bad input by asset name and field. Palette and Other are small kinds made for these
 * tests, and the fixture writes their files into a temporary folder. Load finds the document by
 * name, checks its kind and hands an AssetReader to the kind's FromAsset. Each reader call either
 * returns a value or throws an AssetException naming the field. The last test uses AssetReader
 * directly, without a folder.
 */
#include "platform/engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/assets/Asset.h"
#include "platform/engine/assets/AssetReader.h"
#include "tests/support/TempDir.h"

namespace hm::engine {
namespace {

// A small asset kind for these tests.
struct Palette final : public Asset {
    // Must match the document's "kind" field, or the load fails.
    static constexpr std::string_view kAssetKind = "palette";
    static std::shared_ptr<Palette> FromAsset(AssetReader& reader) {
        auto p = std::make_shared<Palette>();
        // No default is given, so a missing title is an error; the fields below with a second
        // argument are optional.
        p->title = reader.String("title");
        p->count = reader.Int("count", 1);
        p->weight = reader.Float("weight", 0.5f);
        p->colour = reader.Color("colour", glm::vec4(1));
        // Each element comes with its own reader that knows its place, which is how an error can
        // name "swatches[0].name".
        for (const AssetReader& swatch : reader.Objects("swatches")) p->swatches.push_back(swatch.String("name"));
        return p;
    }
    std::string title;
    // A loaded palette without a count gets the reader's default of 1, not this 0.
    int count = 0;
    float weight = 0;
    glm::vec4 colour{0};
    std::vector<std::string> swatches;
};

// A second kind that reads no fields, there to ask for an asset under the wrong type.
struct Other final : public Asset {
    static constexpr std::string_view kAssetKind = "other";
    static std::shared_ptr<Other> FromAsset(AssetReader&) { return std::make_shared<Other>(); }
};

class AssetsTest : public ::testing::Test {
protected:
    void Write(const std::string& name, const std::string& text) {
        const auto path = dir.Path() / (name + ".json");
        // Names such as "looks/Main" contain a folder, which must exist before the file can be
        // opened.
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // any load.
        std::ofstream(path) << text;
    }
    // Must stay above `assets`, whose initialiser uses its path; it is also destroyed after it.
    hm::test::TempDir dir;
    Assets assets{dir.Path()};
};

TEST_F(AssetsTest, LoadsATypedAssetOnceByName) {
    Write("looks/Main", R"({"kind": "palette", "title": "Main", "count": 3, "colour": "#ff800080",
                           "swatches": [{"name": "a"}, {"name": "b"}], "_note": "comments pass"})");
    auto p = assets.Load<Palette>("looks/Main");
    EXPECT_EQ(p->Name(), "looks/Main");
    EXPECT_EQ(p->title, "Main");
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->weight, 0.5f);
    // "#ff800080" has 0x80 = 128 for both green and alpha, and channels are scaled by 255.
    EXPECT_FLOAT_EQ(p->colour.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(p->colour.a, 128.0f / 255.0f);
    EXPECT_EQ(p->swatches, (std::vector<std::string>{"a", "b"}));
    // Compares pointers: the second load hands back the same object.
    EXPECT_EQ(assets.Load<Palette>("looks/Main"), p);
    // The name is already loaded as a Palette, and asking for it as another kind throws instead of
    // casting.
    EXPECT_THROW(assets.Load<Other>("looks/Main"), AssetException);
}

struct BadAsset {
    const char* text;
    // The whole expected text, compared exactly, so rewording an error means changing this table
    // too.
    const char* message;
};

class BadAssets : public AssetsTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(BadAssets, NameTheAssetAndTheField) {
    Write("Bad", GetParam().text);
    try {
        assets.Load<Palette>("Bad");
        FAIL() << "loaded";
    } catch (const AssetException& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
        EXPECT_EQ(e.Asset(), "Bad");
    }
    // A failed load is not cached: the fixed file loads.
    assets.Clear();
    // Replaces the bad file under the same name, so a leftover of the failed load would show up
    // here.
    Write("Bad", R"({"kind": "palette", "title": "fixed"})");
    EXPECT_EQ(assets.Load<Palette>("Bad")->title, "fixed");
}

INSTANTIATE_TEST_SUITE_P(
    Assets, BadAssets,
    ::testing::Values(
        BadAsset{R"({"kind": "palette"})", "Asset 'Bad', field 'title': missing"},
        BadAsset{R"({"kind": "palette", "title": 7})", "Asset 'Bad', field 'title': expected a string, found a number"},
        BadAsset{R"({"kind": "palette", "title": "t", "count": 2.5})",
                 "Asset 'Bad', field 'count': expected a whole number, found 2.5"},
        BadAsset{R"({"kind": "palette", "title": "t", "count": 99999999999})",
                 "Asset 'Bad', field 'count': whole number out of range"},
        BadAsset{R"({"kind": "palette", "title": "t", "weight": 1e300})",
                 "Asset 'Bad', field 'weight': number out of range"},
        BadAsset{R"({"kind": "palette", "title": "t", "colour": "#12345"})",
                 "Asset 'Bad', field 'colour': expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"#12345\""},
        BadAsset{R"({"kind": "palette", "title": "t", "swatches": [{"name": "a"}, 3]})",
                 "Asset 'Bad', field 'swatches[1]': expected an object, found a number"},
        BadAsset{R"({"kind": "palette", "title": "t", "swatches": [{"nmae": "a"}]})",
                 "Asset 'Bad', field 'swatches[0].name': missing"},
        BadAsset{R"({"kind": "palette", "title": "t", "tilte": "x"})", "Asset 'Bad', field 'tilte': unknown field"},
        BadAsset{R"({"title": "t"})", "Asset 'Bad', field 'kind': missing (expected \"palette\")"},
        BadAsset{R"([1, 2])", "Asset 'Bad': expected a JSON object at the top"},
        BadAsset{"{\"kind\": \"palette\",\n \"title\": }", "Asset 'Bad': malformed JSON at line 2, column 11"}));

TEST_F(AssetsTest, MissingAndUnsafeNamesAreErrors) {
    try {
        assets.Load<Palette>("Gone");
        FAIL();
    } catch (const AssetException& e) {
        // rfind with position 0 tests for a prefix. The rest of the message is not compared,
        // because it goes on about the file, whose folder is temporary.
        EXPECT_EQ(std::string(e.what()).rfind("Asset 'Gone': not found (no file ", 0), 0u) << e.what();
    }
    // Names that climb out of the folder or are absolute paths are refused.
    EXPECT_THROW(assets.LoadJson("../outside"), AssetException);
    EXPECT_THROW(assets.LoadJson("/etc/passwd"), AssetException);
    // Asking whether a missing asset exists gives false, without throwing.
    EXPECT_FALSE(assets.Exists("Gone"));
}

TEST_F(AssetsTest, AnAddedDocumentStandsInFrontOfTheFolder) {
    Write("looks/Main", R"({"kind": "palette", "title": "from the file"})");
    assets.AddDocument("looks/Main", {{"kind", "palette"}, {"title", "from memory"}});
    // The fractional count shows that documents from memory pass through the same checks as files.
    assets.AddDocument("looks/Extra", {{"kind", "palette"}, {"title", "extra"}, {"count", 2.5}});
    EXPECT_TRUE(assets.Exists("looks/Extra"));
    EXPECT_EQ(assets.Load<Palette>("looks/Main")->title, "from memory");
    try {
        assets.Load<Palette>("looks/Extra");
        FAIL() << "loaded";
    } catch (const AssetException& e) {
        EXPECT_EQ(std::string(e.what()), "Asset 'looks/Extra', field 'count': expected a whole number, found 2.5");
    }
}

// The reader's own reads for fields a kind parses itself, and a family loader it carries along.
TEST(AssetReader, ReadsDoublesAndRawValuesAndCarriesItsReferenceLoader) {
    // Empty on purpose: only its address is compared, to show that the reader carries it along
    // unchanged.
    struct Loader final : IAssetReferenceLoader {};
    Loader loader;
    // The outer pairs build a JSON object, while {1, 2} builds an array.
    const nlohmann::json document = {{"big", 1e300}, {"raw", {1, 2}}, {"text", "x"}};
    AssetReader reader("Doc", document, nullptr, &loader);
    EXPECT_EQ(reader.ReferenceLoader(), &loader);
    EXPECT_EQ(reader.Double("big", 0.0), 1e300) << "no float range here";
    EXPECT_EQ(reader.Double("none", 0.5), 0.5);
    EXPECT_EQ(reader.Raw("raw"), nlohmann::json({1, 2}));
    EXPECT_THROW(reader.Double("text", 0.0), AssetException);
    // Raw has no default, so a missing field throws, unlike Double above, which falls back to 0.5.
    EXPECT_THROW(reader.Raw("none"), AssetException);
    // The loader argument is optional, and a reader made without one reports null.
    EXPECT_EQ(AssetReader("Doc", document, nullptr).ReferenceLoader(), nullptr);
}

}  // namespace
}  // namespace hm::engine
