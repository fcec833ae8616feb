// The human spawn distribution: where the humans of one kind go among the elements of a town
// (free or lock areas, alone or spread, the elements' limits, points reserved for other kinds),
// and the three ways it gives up.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/field/location/LocationGeneratorSpawnDataGenerator.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Random.h"
#include "tests/battle/field/location/LocationTestKit.h"

namespace BWK::Hollowmere::Scripts::LocationGenerator {
namespace {

using Generator = LocationGeneratorSpawnDataGenerator;

class SpawnDistributionTest : public testing::LocationTest {
protected:
    SpawnDistributionTest() {
        police.SetSpawnPointPrefab("location/points/Police");
        army.SetSpawnPointPrefab("location/points/Army");
    }

    // A generated element of `max` humans; `lockArea` adds a collider on layer 10, `reserved`
    // spawn points for that unit type.
    void Town(int min, int max, bool lockArea = false, std::vector<std::string> reserved = {}) {
        // The children describe the element's content: an optional trigger collider that marks a
        // lock area and one spawn point for each reserved entry. An empty string in the list still
        // makes a point, with an empty unit type.
        nlohmann::json children = nlohmann::json::array();
        if (lockArea)
            children.push_back({{"name", "Lock Area"}, {"layer", LevelGeneratorElementSpawnData::kLockAreaLayer},
                                {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}}}}});
        for (size_t i = 0; i < reserved.size(); ++i)
            children.push_back({{"name", "Point " + std::to_string(i)},
                                {"components", {{{"type", "LocationGeneratorSpawnPoint"}, {"unitType", reserved[i]}}}}});
        // The place is taken from the number of towns so far, before this one is added: x = 0, 5,
        // 10. Being one cell wide, they do not overlap.
        auto& reference = Reference(*control, "Town " + std::to_string(elements.size()),
                                    {5.0f * static_cast<float>(elements.size()), 0, 0},
                                    Element(1, 1, Rotation::Auto, min, max, children));
        // The copy is made directly under the test's root, without running a whole generation of
        // the control.
        reference.Actualize(root->GetTransform());
        elements.emplace_back(&reference);
    }
    // Gives fresh towns with no spawn points, for tests that place humans one call at a time.
    // Generate takes the elements themselves and returns its own towns.
    Generator::Towns Towns() const {
        Generator::Towns towns;
        for (const auto& reference : elements) towns.push_back({.reference = reference});
        return towns;
    }
    // Only the expected exception type is turned into text; any other leaves the function and
    // fails the test.
    static std::string Message(const std::function<void()>& call) {
        try {
            call();
        } catch (const hm::core::InvalidOperationException& e) {
            return e.what();
        }
        return "no error";
    }

    LocationControl* control = &Control(20, 20);
    hm::engine::SceneObject* root = &Scenes().CreateObject("Generated");
    Generator::Elements elements;
    LocationGeneratorUnitAsset police, army;
};

TEST_F(SpawnDistributionTest, ItGivesUpWithNoElementsOrNoRoom) {
    LevelGeneratorLocationHumanData request{.unit = &police, .count = 2, .spawnInFreeArea = true};
    EXPECT_EQ(Message([&] { Generator::Generate({}, request, "Police"); }),
              "this.elements == null || this.elements.Length == 0");

    Town(0, 5);
    // Neither area is allowed, so even a town with room for five cannot be used. The message names
    // the free area all the same.
    LevelGeneratorLocationHumanData nowhere{.unit = &police, .count = 3};
    EXPECT_EQ(Message([&] { Generator::Generate(elements, nowhere, "Police"); }),
              "failed to find town with free area to spawn");
    // A human is taken off the count before a town is sought, so the failed first one leaves 3 - 1
    // = 2.
    EXPECT_EQ(nowhere.LeftToSpawn, 2) << "kept at the throw";

    // The only town has room but no lock area, and a request for lock areas alone does not fall
    // back to free ground.
    LevelGeneratorLocationHumanData locked{.unit = &police, .count = 1, .spawnInLockArea = true};
    EXPECT_EQ(Message([&] { Generator::Generate(elements, locked, "Police"); }),
              "failed to find town with lock area to spawn");
}

TEST_F(SpawnDistributionTest, FullTownsAreSkippedAndTheLastHumanWithoutRoomThrows) {
    Town(0, 1);
    Town(0, 1);
    Generator::Towns towns = Towns();
    // Three humans for two towns with one place each, so the third has nowhere to go.
    LevelGeneratorLocationHumanData request{.unit = &police, .count = 3, .spawnInFreeArea = true};
    hm::core::ScriptedRandom random({0.7f, 0.2f, 0.5f, 0.5f});
    hm::core::ScopedRng scoped(random);
    // One call places one human. Which town comes first does not matter to the checks, since both
    // are full after two calls.
    Generator::GenerateHumanInElements(towns, request, "Police");
    Generator::GenerateHumanInElements(towns, request, "Police");
    EXPECT_EQ(towns[0].TotalHumansToSpawn(), 1);
    EXPECT_EQ(towns[1].TotalHumansToSpawn(), 1);
    EXPECT_TRUE(towns[0].IsMaxHumans());
    EXPECT_EQ(Message([&] { Generator::GenerateHumanInElements(towns, request, "Police"); }),
              "failed to find town with free area to spawn");
}

TEST_F(SpawnDistributionTest, AloneHumansGoOneATownInTownOrder) {
    // One town could hold all three humans with its limit of 4; only the request to stand alone
    // spreads them.
    for (int i = 0; i < 3; ++i) Town(0, 4);
    LevelGeneratorLocationHumanData request{.unit = &police, .count = 3, .alonePosition = true, .spawnInFreeArea = true};
    const Generator::Towns towns = Generator::Generate(elements, request, "Police");
    ASSERT_EQ(towns.size(), 3u);
    for (const auto& town : towns) {
        EXPECT_EQ(town.GetTotalHumansToSpawnByType("Police"), 1);
        ASSERT_EQ(town.spawnPoints.size(), 1u);
        EXPECT_EQ(town.spawnPoints[0].unit, &police);
    }
    EXPECT_EQ(request.LeftToSpawn, 0);
}

TEST_F(SpawnDistributionTest, PointsReservedForOtherKindsCountTowardATownsLoad) {
    Town(0, 2, false, {"Army", "Army", "Police", ""});  // two for another kind; its own and empty ones do not count
    Town(0, 2);
    LevelGeneratorLocationHumanData request{.unit = &police, .count = 2, .spawnInFreeArea = true};
    const Generator::Towns towns = Generator::Generate(elements, request, "Police");
    ASSERT_EQ(towns[0].spawnPoints.size(), 1u);
    EXPECT_EQ(towns[0].spawnPoints[0].unit, nullptr);
    // The two Army points are kept as one entry without a unit that counts 2, which already
    // reaches the town's limit of 2.
    EXPECT_EQ(towns[0].spawnPoints[0].unitToSpawn, 2);
    EXPECT_TRUE(towns[0].IsMaxHumans()) << "full from the start";
    // With the first town full, both humans go to the second, although spreading them would
    // otherwise be possible.
    EXPECT_EQ(towns[1].GetTotalHumansToSpawnByType("Police"), 2);

    // A request without a unit adds to the entry without one.
    LevelGeneratorLocationHumanData nobody{.unit = nullptr, .count = 1, .alonePosition = true, .spawnInFreeArea = true};
    Generator::Towns seeded{{.reference = elements[0]}};
    // The entry is seeded by hand with one human. The call must raise it to 2 instead of adding a
    // second entry without a unit.
    seeded[0].spawnPoints.push_back({.unit = nullptr, .unitToSpawn = 1});
    Generator::GenerateHumanInElements(seeded, nobody, "Police");
    ASSERT_EQ(seeded[0].spawnPoints.size(), 1u);
    EXPECT_EQ(seeded[0].spawnPoints[0].unitToSpawn, 2);
}

TEST_F(SpawnDistributionTest, LockAreasAreAskedFirstAndSpreadHumansGoToARandomTown) {
    Town(0, 5);                // free
    Town(0, 5, true);          // lock area
    Town(0, 5, true);          // lock area
    Generator::Towns towns = Towns();
    EXPECT_FALSE(towns[0].HasLockArea());
    EXPECT_TRUE(towns[1].HasLockArea());
    LevelGeneratorLocationHumanData request{.unit = &army, .count = 1, .spawnInLockArea = true};
    // Candidates (lock areas only): towns 1 and 2; the random keys pick the second.
    hm::core::ScriptedRandom random({0.9f, 0.1f});
    // Town 1 draws 0.9 and town 2 draws 0.1, and the smaller key comes first. The free town draws
    // none, as it is no candidate.
    hm::core::ScopedRng scoped(random);
    Generator::GenerateHumanInElements(towns, request, "Army");
    EXPECT_EQ(towns[0].TotalHumansToSpawn(), 0);
    EXPECT_EQ(towns[1].TotalHumansToSpawn(), 0);
    EXPECT_EQ(towns[2].GetTotalHumansToSpawnByType("Army"), 1);
}

TEST_F(SpawnDistributionTest, ATownsLoadLiesBetweenItsLimits) {
    Town(2, 6);
    Town(3, 3);
    Generator::Towns towns = Towns();
    struct Case {
        int total;
        float load;
        bool underMin;
    };
    // The load is (total - min) / (max - min), held between 0 and 1. With limits 2 and 6, a total
    // of 4 gives 2 / 4 = 0.5, a total of 9 would give 1.75 and is cut to 1, and 0 is raised from
    // -0.5 to 0.
    for (const Case c : {Case{0, 0.0f, true}, Case{2, 0.0f, false}, Case{4, 0.5f, false}, Case{9, 1.0f, false}}) {
        towns[0].spawnPoints = {{.unit = &police, .unitToSpawn = c.total}};
        EXPECT_FLOAT_EQ(towns[0].LoadPercent(), c.load) << c.total;
        EXPECT_EQ(towns[0].HumansCountUnderMinLimit(), c.underMin) << c.total;
    }
    towns[1].spawnPoints = {{.unit = &police, .unitToSpawn = 1}};
    // Equal limits would divide by zero, so the load is given as 0.
    EXPECT_FLOAT_EQ(towns[1].LoadPercent(), 0.0f) << "min equals max";
    // A unit type with no entry in the town counts as zero.
    EXPECT_EQ(towns[0].GetTotalHumansToSpawnByType("Army"), 0);
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::LocationGenerator
