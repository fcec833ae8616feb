/*
 * Checks the boost marker catalogue against the marker types it describes. The static assertions
 * pin single markers at compile time, while the tests walk kBoostMarkers as data or visit the
 * types through ForEachBoostMarker, so a row that disagrees with its type, its name or its
 * neighbours shows up by name. Exact totals and name lists back the loops: adding or changing a
 * marker usually means updating them too. The boost registries are reached through static calls on
 * the marker type, so the test that fills some also resets them.
 */
#include "boosts/markers/BoostMarkers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "boosts/BigDoubleBoost.h"
#include "boosts/FloatBoost.h"
#include "platform/ecs/ComponentType.h"

namespace BWK::Hollowmere::ECS::Code::Boosts {
namespace {

using Units::Components::MegaKnightDamagePercentBoostMarker;

static_assert(!RegisteredFloatBoostMarker<MegaKnightDamagePercentBoostMarker>,
              "nothing writes or reads it, so it has no registry");
static_assert(RegisteredFloatBoostMarker<Units::Components::UnitBuffUnitHealthPercentBoostMarker>,
              "read but never written: its registry exists and stays empty");
static_assert(BoolBoostMarker<AdOffers::Components::AdOfferVisibleMultiplyBoostMarker>);
// An additive name does not imply the float kind: this marker must stay outside the float concept.
static_assert(!FloatBoostMarker<Currencies::Components::CurrencyRateAdditiveBoostMarker>);

// Returns the first row with that name, as a pointer into kBoostMarkers itself, or null when there
// is none. The duplicate check relies on both.
const BoostMarkerInfo* Find(std::string_view name) {
    for (const BoostMarkerInfo& info : kBoostMarkers) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

// The size test must come first: for "Marker" against "BoostMarker" the unsigned 6 - 11 would wrap
// round and substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

TEST(BoostMarkers, TheCatalogueHoldsEveryMarkerOnceWithTheKindOfItsInterface) {
    int floats = 0, bigs = 0, bools = 0, floatRegistries = 0, bigRegistries = 0;
    // Collected over the whole walk, so one failure lists each marker that disagrees.
    std::vector<std::string> mismatches;
    ForEachBoostMarker([&]<class TMarker>() {
        const BoostMarkerInfo& info = InfoOf<TMarker>();
        if (info.name != hm::ecs::ShortTypeName<TMarker>()) mismatches.push_back(std::string(info.name) + " name");
        // Bool is what remains when neither numeric concept holds, so a type with no boost
        // interface would land here too; the AnyBoostMarker test below rejects it.
        const BoostKind kind = FloatBoostMarker<TMarker>       ? BoostKind::Float
                               : BigDoubleBoostMarker<TMarker> ? BoostKind::BigDouble
                                                               : BoostKind::Bool;
        if (!AnyBoostMarker<TMarker> || info.kind != kind) mismatches.push_back(std::string(info.name) + " kind");
        if (info.HasRegistry() != (RegisteredFloatBoostMarker<TMarker> || RegisteredBigDoubleBoostMarker<TMarker>)) {
            mismatches.push_back(std::string(info.name) + " registry");
        }
        static_assert(std::is_empty_v<TMarker>, "a marker is a tag");
        // A concept yields true or false, which adds 1 or 0. The kinds must come to 70 + 12 + 1 =
        // 83, and 69 registries for 70 float markers leave exactly one float marker without.
        floats += FloatBoostMarker<TMarker>;
        bigs += BigDoubleBoostMarker<TMarker>;
        bools += BoolBoostMarker<TMarker>;
        floatRegistries += RegisteredFloatBoostMarker<TMarker>;
        bigRegistries += RegisteredBigDoubleBoostMarker<TMarker>;
    });
    EXPECT_TRUE(mismatches.empty()) << ::testing::PrintToString(mismatches);
    EXPECT_EQ(kBoostMarkerCount, 83u);
    EXPECT_EQ(floats, 70);
    EXPECT_EQ(bigs, 12);
    EXPECT_EQ(bools, 1);
    EXPECT_EQ(floatRegistries, 69);
    EXPECT_EQ(bigRegistries, 12);
    for (size_t i = 0; i < kBoostMarkers.size(); ++i) {
        // Find stops at the first match, so if row 5 repeated the name of row 2, it would return
        // the address of row 2 and the comparison would fail.
        EXPECT_EQ(Find(kBoostMarkers[i].name), &kBoostMarkers[i]) << kBoostMarkers[i].name << " is listed twice";
    }
}

TEST(BoostMarkers, NamesTellTheRuleAndOnlyTheCollectorAndAutoSpawnMarkersEndInComponent) {
    std::vector<std::string_view> components;
    for (const BoostMarkerInfo& info : kBoostMarkers) {
        if (EndsWith(info.name, "BoostComponent")) {
            components.push_back(info.name);
        } else {
            EXPECT_TRUE(EndsWith(info.name, "BoostMarker")) << info.name;
        }
        const std::string_view name = info.name;
        // These name checks run one way: a name with none of the three words, such as
        // BoneCollectorNonConsumableCountBoostComponent, may have another rule.
        if (name.find("AdditiveBoost") != std::string_view::npos) {
            EXPECT_TRUE(info.rule == BoostReadRule::Additive || info.rule == BoostReadRule::CachedAdditive) << name;
        }
        // Rule None is let through because MegaKnightDamagePercentBoostMarker has a percent name
        // but no reader.
        if (name.find("PercentBoost") != std::string_view::npos && info.rule != BoostReadRule::None) {
            EXPECT_TRUE(info.rule == BoostReadRule::Percent || info.rule == BoostReadRule::CachedPercent) << name;
        }
        if (name.find("MultiplyBoost") != std::string_view::npos) {
            EXPECT_EQ(info.rule, BoostReadRule::Gate) << name;
        }
        // Holds in both directions: a gate must be a bool marker and a bool marker must be a gate.
        EXPECT_EQ(info.rule == BoostReadRule::Gate, info.kind == BoostKind::Bool) << name;
        if (info.rows == BoostRows::Collector) {
            EXPECT_EQ(info.rule, BoostReadRule::CachedAdditive) << name << " is read with a count of 1";
        }
    }
    // The comparison includes order, so moving these rows within the catalogue also breaks it.
    EXPECT_EQ(components,
              (std::vector<std::string_view>{
                  "ZombieAutoSpawnCountAdditiveBoostComponent", "ZombieAutoSpawnTimeAdditiveBoostComponent",
                  "BoneCollectorCapacityAdditiveBoostComponent", "BoneCollectorNonConsumableCountBoostComponent",
                  "BoneCollectorExtraBoneProbabilityBoostComponent"}));
}

TEST(BoostMarkers, AnAdditiveAndAPercentMarkerOfOneParameterShareKindRowsAndReader) {
    int pairs = 0;
    for (const BoostMarkerInfo& percent : kBoostMarkers) {
        const size_t at = percent.name.find("PercentBoost");
        if (at == std::string_view::npos) continue;
        std::string additiveName(percent.name);
        // Swaps only the word "Percent": UnitDamagePercentBoostMarker becomes
        // UnitDamageAdditiveBoostMarker. A percent marker without such a partner is skipped, and
        // the pair count at the end keeps the loop from passing on no pairs.
        additiveName.replace(at, std::string_view("Percent").size(), "Additive");
        const BoostMarkerInfo* additive = Find(additiveName);
        if (additive == nullptr) continue;
        ++pairs;
        EXPECT_EQ(additive->kind, percent.kind) << percent.name;
        EXPECT_EQ(additive->rows, percent.rows) << percent.name;
        // Compares the reader text up to " (", leaving out the remark in brackets; without a
        // bracket, find gives npos and substr keeps the whole text.
        const auto parameter = [](std::string_view reader) { return reader.substr(0, reader.find(" (")); };
        EXPECT_EQ(parameter(additive->reader), parameter(percent.reader)) << percent.name;
    }
    EXPECT_EQ(pairs, 17) << "6 unit, 8 buff, 2 currency and 1 card parameter";
}

TEST(BoostMarkers, OnlyTheNamedMarkersLackAWriterOrAReader) {
    std::vector<std::string_view> unwritten;
    for (const BoostMarkerInfo& info : kBoostMarkers) {
        if (info.Writers() == kNoWriter) unwritten.push_back(info.name);
        EXPECT_EQ(info.rule == BoostReadRule::None, info.name == "MegaKnightDamagePercentBoostMarker") << info.name;
    }
    EXPECT_EQ(unwritten, (std::vector<std::string_view>{
                             "MegaKnightDamagePercentBoostMarker", "UnitBuffUnitHealthPercentBoostMarker",
                             "UnitBuffVampireHealAdditiveBoostMarker", "UnitBuffBonerForDeathAdditiveBoostMarker"}));
    const BoostMarkerInfo& megaKnight = InfoOf<MegaKnightDamagePercentBoostMarker>();
    EXPECT_EQ(megaKnight.rows, BoostRows::None);
    EXPECT_FALSE(megaKnight.HasRegistry());

    // An unwritten marker is read as the sum zero.
    float health = 40.0f;
    // A percent sum of zero must leave the value exactly as it was, hence 40 is compared without a
    // tolerance.
    FloatBoost::ApplyMultiplicativePercent<Units::Components::UnitBuffUnitHealthPercentBoostMarker>(0, health);
    EXPECT_EQ(health, 40.0f);
}

TEST(BoostMarkers, WriterCodesComeFromTheFirstLetterOfEachItem) {
    struct Case {
        std::string_view text;
        std::uint8_t writers;
    };
    // Repeated letters set the same bit once, and words after the letter, as in "C deck", change
    // nothing. Commas inside brackets do not start an item: "G (a, K)" gives only the gem upgrade
    // bit, not the champion one.
    const std::vector<Case> cases{
        {"U, C, C fn (spawned-on-death and summoned units), L, K, E",
         kUpgradeWriter | kZombieCardWriter | kLocationWriter | kChampionWriter | kChampionEquipmentWriter},
        {"U, G, C deck (the \"Brains\" row)", kUpgradeWriter | kGemUpgradeWriter | kZombieCardWriter},
        {"U (rows \"Brains_Recover\" and \"Zombie_Become\")", kUpgradeWriter},
        {"C all deck", kZombieCardWriter},
        {"A", kAdOfferGateWriter},
        {"none", kNoWriter},
        {"G (a, K)", kGemUpgradeWriter},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseBoostWriters(c.text), c.writers) << c.text;
    // Ties the parser to a real catalogue row, so the first case must stay first.
    EXPECT_EQ(InfoOf<Units::Components::UnitDamageAdditiveBoostMarker>().Writers(), cases[0].writers);
}

TEST(BoostMarkers, TheTestResetEmptiesEveryCatalogueRegistry) {
    using Marker = Core::Components::BoneCollectorCapacityAdditiveBoostComponent;
    // One BigDouble and one float marker are filled, so a reset that cleared only one kind of
    // registry would fail.
    BigDoubleBoost::Register<Marker>(0, [] { return Skerrow::Numeric::BigDouble(3); });
    FloatBoost::Register<Chances::Components::ChanceBoostMarker>(0, [] { return 1.0f; });
    ResetBoostRegistriesForTests();
    EXPECT_TRUE(BigDoubleBoost::Registry<Marker>::Boosts().empty());
    EXPECT_TRUE(FloatBoost::Registry<Chances::Components::ChanceBoostMarker>::Boosts().empty());
}

}  // namespace
}  // namespace BWK::Hollowmere::ECS::Code::Boosts
