/*
 * Checks the record of what a player gains or loses in one step: an optional offer id and items
 * keyed by name. It can be built from a loose parameter list, by adding items or from JSON. The
 * first two throw on input they cannot accept, while the JSON reader fills in defaults.
 */
#include "publisher/core/events/EconomyChange.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Quenmark {
namespace {

TEST(EconomyChange, ParametersAreAnOptionalOfferAndTriplesInLowerCase) {
    // Four parameters are one offer id and one triple of type, name and value. The nine below are
    // three triples and no offer.
    const EconomyChange offer({"offer1", "Currency", "Gems", 5});
    EXPECT_EQ(offer.OfferId(), "offer1");
    ASSERT_EQ(offer.ItemChanges().size(), 1u);
    EXPECT_EQ(offer.ItemChanges().at("gems"), EconomyItem("currency", "gems", 5));

    const EconomyChange two({"Currency", "Gems", std::int64_t{7}, "Item", "Sword", "2", "Card", "Rare", 2.5});
    EXPECT_EQ(two.OfferId(), "");
    EXPECT_EQ(two.ItemChanges().at("sword").Value, 2);
    EXPECT_EQ(two.ItemChanges().at("rare").Value, 2) << "a midpoint to the even neighbour";
    EXPECT_TRUE(EconomyChange(std::vector<EconomyParam>{}).ItemChanges().empty());

    // Two and five parameters both leave two over after the triples, which is neither a bare list
    // nor one with an offer.
    for (const std::vector<EconomyParam>& bad :
         {std::vector<EconomyParam>{"a", "b"}, std::vector<EconomyParam>{"offer", "a", "b", 1, "c"}}) {
        try {
            EconomyChange{bad};
            ADD_FAILURE() << "no exception for " << bad.size() << " parameters";
        } catch (const hm::core::ArgumentException& error) {
            EXPECT_STREQ(error.what(), EconomyChange::kParameterCountMessage);
        }
    }
    EXPECT_THROW(EconomyChange({"currency", "gems", "many"}), hm::core::ArgumentException);
    // A number too large for the integer value is refused, not cut down.
    EXPECT_THROW(EconomyChange({"currency", "gems", 1e30}), hm::core::ArgumentException);
}

TEST(EconomyChange, ZeroIsRefusedAndANameTwiceThrowsKeepingTheFirst) {
    hm::core::ScopedLogCapture log;
    EconomyChange change;
    change.Add(EconomyItem("currency", "gems", 0));
    EXPECT_TRUE(change.ItemChanges().empty());
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "[EconomyChange] EconomyItem Value cannot be 0"));
    change.Add(EconomyItem("currency", "gems", 3));
    // Items are keyed by name alone, so another type does not make "gems" a new entry.
    EXPECT_THROW(change.Add(EconomyItem("item", "gems", 9)), hm::core::ArgumentException);
    EXPECT_EQ(change.ItemChanges().at("gems").Value, 3);
}

TEST(EconomyChange, TheJsonFormReadsBackAndIsReadLeniently) {
    EconomyChange change({"starter"});
    change.Add(EconomyItem("currency", "gems", 100, {{"Source", "shop"}}));
    const nlohmann::ordered_json json = change.ToJson();
    // Dictionaries are written as two parallel lists, where a key and its value share a position.
    EXPECT_EQ(json.dump(),
              R"({"_offerId":"starter","_itemChangesDictionary":{"_keys":["gems"],"_values":[{"Type":"currency",)"
              R"("Name":"gems","Value":100,"customData":{"_keys":["Source"],"_values":["shop"]}}]}})");
    EXPECT_EQ(EconomyChange::FromJson(json), change);

    // The numeric offer id reads as empty, the missing name as empty and the value "x" as 0. Key
    // "b" has no partner and is dropped.
    const auto lenient = EconomyChange::FromJson(nlohmann::ordered_json::parse(
        R"({"_offerId":5,"_itemChangesDictionary":{"_keys":["a","b"],"_values":[{"Type":"t","Value":"x"}]}})"));
    ASSERT_TRUE(lenient.has_value());
    EXPECT_EQ(lenient->OfferId(), "");
    ASSERT_EQ(lenient->ItemChanges().size(), 1u) << "pairs up to the shorter list";
    EXPECT_EQ(lenient->ItemChanges().at("a"), EconomyItem("t", "", 0));
    EXPECT_FALSE(EconomyChange::FromJson(nlohmann::ordered_json::array()).has_value());
}

}  // namespace
}  // namespace Quenmark
