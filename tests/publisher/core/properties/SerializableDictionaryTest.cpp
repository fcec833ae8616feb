/*
 * Checks that a map survives the trip through two parallel JSON lists, and that a map of mixed
 * values turns into text. In both halves a null source counts as an empty map.
 */
#include "publisher/core/properties/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "publisher/core/properties/DictionaryExtension.h"

namespace Quenmark {
namespace {

TEST(SerializableDictionary, WritesBothListsAndReadsPairsUpToTheShorterList) {
    SerializableDictionary<std::string, int> counts;
    const std::map<std::string, int> source{{"gems", 3}, {"keys", 1}};
    counts.FromDictionary(&source);
    const nlohmann::json json = counts;
    EXPECT_EQ(json.dump(), R"({"_keys":["gems","keys"],"_values":[3,1]})");
    EXPECT_EQ(json.get<decltype(counts)>().Dictionary(), source);

    // Pairs form by index: a=1, b=2, then a=3 overwrites the first a. The fourth value has no key
    // and is dropped.
    const auto uneven = nlohmann::json::parse(R"({"_keys":["a","b","a"],"_values":[1,2,3,4]})").get<decltype(counts)>();
    EXPECT_EQ(uneven.Dictionary(), (std::map<std::string, int>{{"a", 3}, {"b", 2}}));

    // A null source must clear the two earlier entries, not leave them. The type is spelled out
    // because nullptr gives the template nothing to deduce from.
    counts.FromDictionary<std::map<std::string, int>>(nullptr);
    EXPECT_TRUE(counts.Dictionary().empty());
}

TEST(DictionaryExtension, TextsOfValuesAndNullSources) {
    const PropertyMap data{{"level", std::int32_t{4}}, {"paid", true}, {"price", 0.5}, {"name", std::string("n")}};
    EXPECT_EQ(DictionaryExtension::ToStringVals(&data),
              (std::map<std::string, std::string>{{"level", "4"}, {"name", "n"}, {"paid", "True"}, {"price", "0.5"}}));
    EXPECT_EQ(DictionaryExtension::TryGetString(&data, "level"), "4");
    EXPECT_EQ(DictionaryExtension::TryGetString(&data, "missing"), std::nullopt);
    EXPECT_TRUE(DictionaryExtension::ToStringVals(nullptr).empty());
    EXPECT_TRUE(DictionaryExtension::Copy<PropertyMap>(nullptr).empty());
    EXPECT_EQ(DictionaryExtension::Copy(&data), data);
}

}  // namespace
}  // namespace Quenmark
