// The game player's choice of the human to raise the next zombie beside: the least crowded first,
// whatever order the world lists the humans in.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "tests/game/support/GamePlayer.h"

namespace BWK::Hollowmere::Scripts::Legacy {
namespace {

using Testing::TapOrder;

constexpr float kRadius = 3.0f;
constexpr int kEnough = 3;

struct TapOrderCase {
    std::string name;
    std::vector<glm::vec3> humans;
    std::vector<glm::vec3> zombies;
    std::vector<std::size_t> order;
};

TEST(TapOrder, TheLeastCrowdedHumanComesFirst) {
    const glm::vec3 a{0, 0, 0}, b{10, 0, 0}, c{20, 0, 0};
    const std::vector<TapOrderCase> cases = {
        {"no zombies: as listed", {a, b, c}, {}, {0, 1, 2}},
        // The fault this guards: every tap went beside the first listed human, whom the
        // whole first wave then crowded while the rest of the town stood untouched.
        {"a crowded first human goes last", {a, b, c}, {a, a, {1, 0, 1}}, {1, 2, 0}},
        {"fewer zombies before more", {a, b, c}, {a, a, a, {10, 0, 1}}, {2, 1, 0}},
        {"equal crowds: as listed", {a, b, c}, {a, b, c}, {0, 1, 2}},
        // Measured on the ground: a zombie's height does not take it away from the human.
        {"height ignored", {a, b}, {{0, 5, 0}}, {1, 0}},
        {"the radius's edge counts, beyond it not", {a, b}, {{0, 0, kRadius}, {10, 0, kRadius + 0.01f}}, {1, 0}},
        // A full pack counts as no more than that: past it the listed order stands.
        {"packs of enough are equals", {a, b, c}, {a, a, a, a, a, b, b, b, {20, 0, 1}}, {2, 0, 1}},
        {"no humans", {}, {a}, {}},
    };
    for (const TapOrderCase& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(TapOrder(test.humans, test.zombies, kRadius, kEnough), test.order);
    }
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::Legacy
