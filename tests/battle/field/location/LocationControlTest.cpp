// The location generator: the grid's hashes, the walls round the field, the steps of a
// generation, where and how each copy stands, a second generation, a broken reference, the
// current control, and the generation in frame slices.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "battle/field/location/LocationControl.h"
#include "battle/field/location/LocationGeneratorElement.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"
#include "tests/battle/field/location/LocationTestKit.h"

namespace BWK::Hollowmere::Scripts::LocationGenerator {
namespace {

using hm::engine::SceneObject;
using testing::SteppingClock;

// ---- The grid ----

TEST(LocationGrid, HashesCountCellsFromTheLowerLeftCornerAndGoBackToTheCellsCorner) {
    // The grid has 60 by 60 cells of 2.5 units from -75 to 75, and a hash is row * 60 + column.
    // The last cell is 59 * 60 + 59 = 3599.
    EXPECT_EQ(LocationControl::PosToHash({-75.0f, 0.0f, -75.0f}), 0);
    EXPECT_EQ(LocationControl::PosToHash({74.9f, 0.0f, 74.9f}), 3599);
    struct Case {
        glm::vec3 point;
        int hash;
        glm::vec3 corner;
    };
    // In the first case x = -0.1 falls in column 29 and z = 0.1 in row 30, giving 30 * 60 + 29 =
    // 1829. In the third, z = -2.51 lies just past a cell edge and falls in row 28, two rows or
    // 120 cells below the centre's.
    const Case cases[] = {
        {{-0.1f, 7.0f, 0.1f}, 1829, {-2.5f, 0.0f, 0.0f}},  // y ignored; floors toward minus infinity
        {{0.0f, 0.0f, 0.0f}, 1830, {0.0f, 0.0f, 0.0f}},
        {{2.49f, 0.0f, -2.51f}, 1830 - 120, {0.0f, 0.0f, -5.0f}},
        {{-74.9f, 0.0f, 74.9f}, 59 * 60, {-75.0f, 0.0f, 72.5f}},
        {{74.9f, 0.0f, -74.9f}, 59, {72.5f, 0.0f, -75.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hash);
        EXPECT_EQ(LocationControl::PosToHash(c.point), c.hash);
        // The way back yields the cell's lower left corner at height zero, so neither the height
        // nor the place within the cell survives the round trip.
        EXPECT_EQ(LocationControl::HashToPos(LocationControl::PosToHash(c.point)), c.corner);
    }
}

class LocationControlTest : public testing::LocationTest {};

// ---- Walls ----

TEST_F(LocationControlTest, TheWallsInnerFacesLieOnTheFieldsCellEdgesWithAnOddCellOnTheLowerAndRightSides) {
    struct Case {
        int width, height;
        float top, bottom, left, right;  // inner faces
    };
    // An odd count puts the extra cell below and to the right. Five cells split into two above, 2
    // * 2.5 = 5, and three below, 3 * 2.5 = 7.5. A height of 7 gives 7.5 and -10, while a width of
    // 4 splits evenly into -5 and 5.
    const Case cases[] = {{5, 5, 5.0f, -7.5f, -5.0f, 7.5f},
                          {60, 60, 75.0f, -75.0f, -75.0f, 75.0f},
                          {4, 7, 7.5f, -10.0f, -5.0f, 5.0f}};
    // One control serves all three cases, so the walls are moved from case to case; the child
    // count after the loop shows that none was added.
    LocationControl& control = Control(1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        // The root comes first because the walls hang under it.
        control.UpdateRoot();
        control.UpdateBounds(c.width, c.height);
        const LocationControl::Data& data = control.GetData();
        // A wall's position is its centre, so the inner face lies half a thickness closer to the
        // field.
        const float half = LocationControl::kBoundThickness / 2.0f;
        EXPECT_FLOAT_EQ(data.boundTop->GetTransform().Position().z - half, c.top);
        EXPECT_FLOAT_EQ(data.boundBottom->GetTransform().Position().z + half, c.bottom);
        EXPECT_FLOAT_EQ(data.boundLeft->GetTransform().Position().x + half, c.left);
        EXPECT_FLOAT_EQ(data.boundRight->GetTransform().Position().x - half, c.right);
        if (c.width == 60) {
            // The field's edge at 75 plus half the thickness of 75 gives 112.5.
            EXPECT_FLOAT_EQ(data.boundTop->GetTransform().Position().z, 112.5f);
            EXPECT_FLOAT_EQ(data.boundLeft->GetTransform().Position().x, -112.5f);
        }
    }
    const LocationControl::Data& data = control.GetData();
    // Four walls, made once, under the root, each a default box grown by its scale.
    ASSERT_EQ(data.currentRoot->GetTransform().ChildCount(), 4);
    EXPECT_EQ(data.currentRoot->Name(), LocationControl::kRootName);
    EXPECT_EQ(data.currentRoot->Tag(), "EditorOnly");
    EXPECT_NE(data.currentRoot->GetComponent<LocationControlRoot>(), nullptr);
    // One wall of each direction is enough here: the top one runs along x and the left one along
    // z.
    for (SceneObject* wall : {data.boundTop.Get(), data.boundLeft.Get()}) {
        EXPECT_EQ(wall->Name(), "Bound");
        ASSERT_NE(wall->GetComponent<hm::engine::BoxCollider>(), nullptr);
        EXPECT_EQ(wall->GetComponent<hm::engine::BoxCollider>()->Size(), glm::vec3(1.0f));
    }
    // The length of 150 is the whole grid, 60 * 2.5, even though the last case was a field of 4 by
    // 7. Walls keep their size and only change place.
    EXPECT_EQ(data.boundTop->GetTransform().LocalScale(), glm::vec3(150.0f, 5.0f, 75.0f));
    EXPECT_EQ(data.boundLeft->GetTransform().LocalScale(), glm::vec3(75.0f, 5.0f, 150.0f));
}

// ---- Steps ----

TEST_F(LocationControlTest, AGenerationTakesThreeStepsAndOneAReferenceAndOneMoreToBake) {
    struct Case {
        int references;
        bool bake;
        int moreSteps;  // advances that report more
    };
    // The count is 3 plus one for each reference plus one for baking: two references with baking
    // give 3 + 2 + 1 = 6.
    for (const Case c : {Case{0, false, 3}, Case{0, true, 4}, Case{2, false, 5}, Case{2, true, 6}}) {
        SCOPED_TRACE(std::to_string(c.references) + (c.bake ? " baked" : ""));
        LocationControl& control = Control(8, 8);
        for (int i = 0; i < c.references; ++i)
            Reference(control, "House " + std::to_string(i), {2.5f * static_cast<float>(i), 0, 0}, Element(1, 1));
        LocationWorldSequence sequence = control.UpdateWorldAsync(c.bake);
        EXPECT_FALSE(control.GetData().currentRoot) << "nothing runs before the first advance";
        // Only the advances that return true are counted; the one that ends the sequence comes on
        // top, which matters for the slice counts further down.
        int more = 0;
        while (sequence.MoveNext()) ++more;
        EXPECT_EQ(more, c.moreSteps);
        EXPECT_FALSE(sequence.MoveNext()) << "an ended sequence stays ended";
        EXPECT_EQ(control.Elements().size(), static_cast<size_t>(c.references));
        EXPECT_EQ(sequence.Current(), nullptr);
        // The sequence runs once. Generating again takes a new one from the control.
        EXPECT_THROW(sequence.Reset(), hm::core::NotSupportedException);
        // The control goes before the next case makes its own, so its references cannot mix with
        // the new ones.
        Scenes().DestroyImmediate(control.GetSceneObject());
    }
}

TEST_F(LocationControlTest, AnInactiveControlEndsAtTheFirstStepWithNothingMade) {
    LocationControl& control = Control(8, 8);
    Reference(control, "House", {0, 0, 0}, Element(1, 1));
    // Switched off before the sequence is made. The first advance then ends it before the root is
    // made or the reference collected, and the bake asked for is not reached either.
    control.GetSceneObject().SetActive(false);
    LocationWorldSequence sequence = control.UpdateWorldAsync(true);
    EXPECT_FALSE(sequence.MoveNext());
    EXPECT_FALSE(control.GetData().currentRoot);
    EXPECT_TRUE(control.Elements().empty());
}

// ---- Placing ----

TEST_F(LocationControlTest, ACopyCoversItsCellsFromTheReferencesCellAndFacesTheCentre) {
    struct Case {
        const char* name;
        glm::vec3 at;
        int width, height;
        Rotation rotation, rotationOverride;
        glm::vec3 position;
        float yaw;  // degrees
    };
    // The reference's cell is the lower left one of the area covered. For the first case that cell
    // starts at (-2.5, 0), and two cells by one reach to (2.5, 2.5), with the centre at (0, 1.25).
    // For the 3 by 3 block, 20 + 7.5 / 2 gives x = 23.75.
    const Case cases[] = {
        {"2 x 1 just left of the centre", {-0.1f, 0, 0.1f}, 2, 1, Rotation::Auto, Rotation::Auto, {0, 0, 1.25f}, 180},
        {"east side faces west", {20.1f, 0, 2.6f}, 3, 3, Rotation::Auto, Rotation::Auto, {23.75f, 0, 6.25f}, -90},
        {"west side faces east", {-30.0f, 0, -1.0f}, 1, 1, Rotation::Auto, Rotation::Auto, {-28.75f, 0, -1.25f}, 90},
        {"south side faces north", {2.0f, 0, -20.0f}, 1, 1, Rotation::Auto, Rotation::Auto, {1.25f, 0, -18.75f}, 0},
        {"the reference's own turn", {2.0f, 0, -20.0f}, 1, 1, Rotation::Right, Rotation::Auto, {1.25f, 0, -18.75f}, 90},
        {"the element's override wins", {2.0f, 0, -20.0f}, 1, 1, Rotation::Right, Rotation::Left, {1.25f, 0, -18.75f}, -90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocationControl& control = Control(60, 60);
        // The turn is settled in order: the element's override, then the reference's own rotation,
        // and the turn toward the centre when both are Auto.
        auto& reference = Reference(control, "Block", c.at, Element(c.width, c.height, c.rotationOverride), c.rotation);
        control.UpdateWorld();
        SceneObject* copy = reference.InstantiatedElement();
        ASSERT_NE(copy, nullptr);
        // The copy hangs under the generated root and not under its reference.
        EXPECT_EQ(copy->GetTransform().Parent(), &control.GetData().currentRoot->GetTransform());
        EXPECT_EQ(copy->Tag(), "EditorOnly");
        const glm::vec3 p = copy->GetTransform().Position();
        EXPECT_NEAR(p.x, c.position.x, 1e-4f);
        EXPECT_NEAR(p.y, c.position.y, 1e-4f);
        EXPECT_NEAR(p.z, c.position.z, 1e-4f);
        // Directions are compared instead of angles, since 180 and -180 degrees are the same turn.
        // Yaw 0 looks along positive z and 90 along positive x.
        const glm::vec3 forward = copy->GetTransform().Forward();
        const float radians = glm::radians(c.yaw);
        EXPECT_NEAR(forward.x, std::sin(radians), 1e-4f);
        EXPECT_NEAR(forward.z, std::cos(radians), 1e-4f);
        // Root and control are both removed, so the next case starts without copies or a control
        // from this one.
        Scenes().DestroyImmediate(*control.GetData().currentRoot);
        Scenes().DestroyImmediate(control.GetSceneObject());
    }
}

TEST_F(LocationControlTest, ASecondGenerationMakesNothingNewAndMovesOnlyTheWalls) {
    LocationControl& control = Control(10, 10);
    auto& house = Reference(control, "House", {0, 0, 5}, Element(1, 1));
    Reference(control, "Shop", {5, 0, 5}, Element(1, 1));
    control.UpdateWorld();
    SceneObject* root = control.GetData().currentRoot.Get();
    SceneObject* top = control.GetData().boundTop.Get();
    const int children = root->GetTransform().ChildCount();
    // Four walls and one copy for each of the two references.
    ASSERT_EQ(children, 4 + 2);
    // The copy is put well away from its reference, so a second generation that placed it again
    // would be noticed.
    house.InstantiatedElement()->GetTransform().SetPosition({40.0f, 0.0f, 40.0f});  // moved by hand

    control.SetSize(20, 20);
    control.UpdateWorld();
    EXPECT_EQ(control.GetData().currentRoot.Get(), root);
    EXPECT_EQ(control.GetData().boundTop.Get(), top);
    EXPECT_EQ(root->GetTransform().ChildCount(), children);
    EXPECT_EQ(house.InstantiatedElement()->GetTransform().Position(), glm::vec3(40.0f, 0.0f, 40.0f));
    // Twenty cells put ten above the centre, 10 * 2.5 = 25, and half the wall's thickness adds
    // 37.5.
    EXPECT_FLOAT_EQ(top->GetTransform().Position().z, 25.0f + 37.5f);
}

TEST_F(LocationControlTest, AReferenceWithoutAnElementIsLoggedAndTheTownIsStillBuilt) {
    LocationControl& control = Control(10, 10);
    // The broken reference comes before the good one, so the test also shows that generation
    // carries on past it.
    auto& broken = Reference(control, "Broken Barn", {0, 0, 0}, nullptr);
    auto& after = Reference(control, "House", {5, 0, 5}, Element(1, 1));
    // The capture starts after the setup and covers the generation alone, which lets the test
    // count errors exactly.
    hm::core::ScopedLogCapture log;
    control.UpdateWorld();
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "Null element on 'Broken Barn'. Please FIX or REMOVE it"));
    EXPECT_EQ(log->Count(hm::core::LogLevel::Error), 1u);
    EXPECT_EQ(broken.InstantiatedElement(), nullptr);
    EXPECT_NE(after.InstantiatedElement(), nullptr);
    EXPECT_EQ(control.Elements().size(), 2u) << "the broken reference still takes its step";
}

TEST_F(LocationControlTest, OnlyActiveReferencesAreGeneratedInHierarchyOrder) {
    LocationControl& control = Control(10, 10);
    auto& first = Reference(control, "First", {0, 0, 0}, Element(1, 1));
    auto& hidden = Reference(control, "Hidden", {5, 0, 0}, Element(1, 1));
    // Nested hangs under First, so it comes right after its parent and before the parent's sibling
    // Last.
    auto& nested = Reference(first.GetSceneObject(), "Nested", {0, 0, 5}, Element(1, 1));
    auto& last = Reference(control, "Last", {-5, 0, 0}, Element(1, 1));
    hidden.GetSceneObject().SetActive(false);
    control.UpdateWorld();
    // The inactive reference is left out when references are collected, so it takes no step,
    // unlike one with a missing element.
    ASSERT_EQ(control.Elements().size(), 3u);
    EXPECT_EQ(control.Elements()[0].Get(), &first);
    EXPECT_EQ(control.Elements()[1].Get(), &nested);
    EXPECT_EQ(control.Elements()[2].Get(), &last);
    EXPECT_EQ(hidden.InstantiatedElement(), nullptr);
}

// ---- The current control ----

TEST_F(LocationControlTest, TheCurrentControlIsTheOneEnabledLastAndAnyDisableClearsIt) {
    LocationControl& a = Control(4, 4);
    EXPECT_EQ(LocationControl::Current(), &a);
    LocationControl& b = Control(6, 6);
    EXPECT_EQ(LocationControl::Current(), &b);
    EXPECT_EQ(LocationGeneratorHooks::CurrentLocationControl(), &b);
    // The current control is b at this point, yet disabling a clears it. While b stays enabled it
    // does not become current again by itself, so callers must be ready for null.
    a.GetSceneObject().SetActive(false);
    EXPECT_EQ(LocationControl::Current(), nullptr);
    a.GetSceneObject().SetActive(true);
    EXPECT_EQ(LocationControl::Current(), &a);
    // Destroying an enabled control clears the current one in the same way as disabling it.
    Scenes().DestroyImmediate(a.GetSceneObject());
    EXPECT_EQ(LocationControl::Current(), nullptr);
}

TEST_F(LocationControlTest, TheEditorHooksDoNothingAtRunTimeButSayWhatTheyCannotDo) {
    LocationControl& control = Control(4, 4);
    hm::core::ScopedLogCapture log;
    LocationGeneratorHooks::EditorOnlyUpdateWorldNextFrame(control);
    EXPECT_TRUE(log->Contains(hm::core::LogLevel::Error, "EditorOnlyUpdateWorldNextFrame not supported at runtime"));
    // The path starts filled so that the test can tell that the call empties it as well as
    // returning false.
    std::string path = "something";
    EXPECT_FALSE(LocationGeneratorHooks::EditorOnlyUnpackPrefab(control.GetSceneObject(), path));
    EXPECT_TRUE(path.empty());
    EXPECT_FALSE(control.GetData().currentRoot);
}

// ---- Slices ----

TEST_F(LocationControlTest, TheSlicerStepsUntilItsBudgetIsSpentAndAtLeastOnceASlice) {
    LocationControl& control = Control(20, 20);
    for (int i = 0; i < 10; ++i) Reference(control, "House " + std::to_string(i), {2.5f * static_cast<float>(i), 0, 0}, Element(1, 1));
    // Binary fractions of this kind add up without rounding, so the number of steps that fit a
    // slice is the same on every run.
    SteppingClock clock(1.0 / 256.0);  // every read of the clock is about 3.9 ms later (exact in binary)
    LocationGenerationSlicer slicer(control, false, LocationGenerationSlicer::kSliceSeconds, &clock);
    std::vector<int> perSlice;
    bool more = true;
    while (more) {
        more = slicer.Slice();
        // Recorded after the call and before the loop ends, so the last slice, which returns
        // false, is included.
        perSlice.push_back(slicer.StepsInLastSlice());
    }
    // Ten references take 13 advances that report more and one that ends, 14 in all, split as 6 +
    // 6 + 2. The last slice is short because the work ran out, not the budget.
    EXPECT_EQ(perSlice, (std::vector<int>{6, 6, 2})) << "3 + 10 steps that report more and the one that ends";
    EXPECT_EQ(slicer.Slices(), 3);
    EXPECT_TRUE(slicer.Done());
    // Slicing a finished generation does nothing and is not counted.
    EXPECT_FALSE(slicer.Slice());
    EXPECT_EQ(slicer.Slices(), 3);

    LocationControl& slow = Control(20, 20);
    Reference(slow, "Tower", {0, 0, 0}, Element(1, 1));
    SteppingClock stalled(0.05);  // a step longer than the whole budget
    LocationGenerationSlicer patient(slow, true, LocationGenerationSlicer::kSliceSeconds, &stalled);
    while (patient.Slice()) EXPECT_EQ(patient.StepsInLastSlice(), 1);
    // Three basic steps, one reference, the bake and the ending advance, at one step a slice.
    // Without the guarantee of one step a slice, a slow step could keep the generation from ever
    // finishing.
    EXPECT_EQ(patient.Slices(), 3 + 1 + 1 + 1);
    EXPECT_NE(slow.Elements().front()->InstantiatedElement(), nullptr);
}

}  // namespace
}  // namespace BWK::Hollowmere::Scripts::LocationGenerator
