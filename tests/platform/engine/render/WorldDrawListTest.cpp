/*
 * Checks the screen-space items and primitives that a draw list builds from an engine's drawables,
 * a camera and a set of options. The drawing tests place objects, aim a camera with Look, rebuild
 * with Draw and compare pixels, colours, depths and order with expected values. Look has to run
 * before Draw, since it sets the camera that Draw uses, and each Draw rebuilds the one list that
 * earlier items and points were read from. Two tests build no drawing and check only the particle
 * emit record and the line points.
 */
#include "platform/engine/render/WorldDrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/camera/Camera.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/WorldBar.h"
#include "platform/engine/render/WorldLight.h"
#include "platform/engine/render/WorldText.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

// The default tolerance is a twentieth of a pixel, enough to absorb rounding in the rotation and
// projection arithmetic.
void ExpectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 0.05f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectColor(glm::vec4 actual, glm::vec4 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

// Starts inside out, with low above high, so the first point added sets both corners. Bounds that
// received no point overlap nothing.
struct Bounds {
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    void Add(glm::vec2 p) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    // The comparisons are strict: boxes that only share an edge do not count as overlapping.
    bool Overlaps(const Bounds& o) const {
        return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
    }
};

class WorldDrawListTest : public test::EngineFixture {
protected:
    // A square screen of known size makes pixel positions predictable. The orthographic size is
    // half the visible height, so size 10 shows 20 units on 1000 pixels, or 50 pixels per unit.
    WorldDrawListTest() { engine->GetScreen().SetSize(1000, 1000); }

    // An orthographic camera 50 units back from `target`, `pitch` degrees down, turned `yaw`.
    Camera& Look(float pitch, float yaw, float size, glm::vec3 target = {0, 0, 0}) {
        SceneObject& eye = Scenes().CreateObject("Eye");
        eye.GetTransform().SetEulerAngles({pitch, yaw, 0});
        // The rotation has to be set first, because Forward depends on it. At pitch 90 forward is
        // (0, -1, 0), which puts the eye at (0, 50, 0) for a target at the origin.
        eye.GetTransform().SetPosition(target - eye.GetTransform().Forward() * 50.0f);
        camera = &eye.AddComponent<Camera>();
        camera->SetOrthographicSize(size);
        return *camera;
    }
    // The size is the footprint along x and z, and the height runs along y. The renderer is
    // returned so that a test can go on changing it between drawings.
    Renderer& Add(const char* name, Renderer::Shape shape, glm::vec3 at, glm::vec2 size, float height,
                  glm::vec4 color = glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)) {
        SceneObject& o = Scenes().CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<Renderer>();
        r.SetShape(shape);
        r.SetSize(size);
        r.SetHeight(height);
        r.SetColor(color);
        return r;
    }
    // Rebuilds the shared list and returns a reference to it, not a copy. Values to be compared
    // across two drawings must be copied out before the second call.
    const WorldDrawList& Draw(std::optional<glm::vec2> pointer = std::nullopt) {
        WorldDrawOptions options;
        options.now = engine->GetTime().UnscaledTime();
        options.pointer = pointer;
        // Read again at each call, so a change to the engine's render settings shows in the next
        // drawing.
        options.lighting = engine->GetRenderSettings();
        world.Build(engine->Drawables(), *camera, options);
        return world;
    }
    // The second argument lets the search find inactive objects too. The name must exist, since
    // the result is dereferenced at once.
    int Id(const char* name) { return Scenes().Find(name, true)->InstanceId(); }
    const DrawItem& Item(const char* name) {
        // A failed expectation does not end the test, so a negative index is raised to 0 before it
        // is used. The list must therefore hold at least one item.
        const int index = world.IndexOf(Id(name));
        EXPECT_GE(index, 0) << name << " was not drawn";
        return world.Items()[static_cast<size_t>(std::max(index, 0))];
    }
    Bounds Extent(const DrawItem& item) {
        Bounds b;
        for (const DrawPrimitive& prim : world.PrimitivesOf(item))
            for (glm::vec2 p : world.PointsOf(prim)) b.Add(p);
        return b;
    }
    // One object can be drawn as several items, as a long wall may be, so this joins the extents
    // of all the items that carry its id.
    Bounds Extent(const char* name) {
        Bounds b;
        for (const DrawItem& item : world.Items())
            if (item.objectId == Id(name)) {
                const Bounds e = Extent(item);
                b.Add(e.low);
                b.Add(e.high);
            }
        return b;
    }

    // Null until Look runs; afterwards it points to the camera made by the latest call.
    Camera* camera = nullptr;
    WorldDrawList world;
};

// ---- the engine's test scene seen from straight above: 50 pixels per world unit, the origin at
// the middle of the screen, +x to the right and +z up the screen.

TEST_F(WorldDrawListTest, FlatShapesLinesAndTheirOrderFromAbove) {
    // The scene has to be fully loaded before drawing, as it supplies the objects this test looks
    // up by name.
    Await(*Scenes().LoadSceneAsync("Effects"));
    Look(90, 0, 10);
    Draw();
    ASSERT_EQ(world.Items().size(), 3u);  // hut, beam (order 0), zombie (order 1)
    const DrawItem& hut = world.Items()[0];
    EXPECT_EQ(hut.objectId, Id("Hut"));
    ASSERT_EQ(hut.primitiveCount, 1u);  // flat: its top only
    const auto corners = world.PointsOf(world.PrimitivesOf(hut)[0]);
    ASSERT_EQ(corners.size(), 4u);
    // The 2 x 2 hut at (-3, 3), turned 45 degrees: a diamond with corners sqrt(2) from its centre.
    ExpectNear(corners[0], {500 + 50 * (-3 - std::sqrt(2.0f)), 650});
    // The centre at x -3, z 3 lands at 500 - 150 = 350 and 500 + 150 = 650, so screen y grows
    // upwards.
    ExpectNear(hut.anchor, {350, 650});
    ExpectColor(hut.color, {0.5f, 0.4f, 0.3f, 1.0f});

    EXPECT_EQ(world.Items()[1].kind, DrawItem::Kind::Line);
    const DrawPrimitive& beam = world.PrimitivesOf(world.Items()[1])[0];
    ASSERT_EQ(beam.kind, DrawPrimitive::Kind::Polyline);
    ExpectNear(world.PointsOf(beam)[0], {500, 500});
    // Four units along x are 200 pixels. The beam's height does not show from straight above.
    ExpectNear(world.PointsOf(beam)[1], {700, 500});
    EXPECT_NEAR(beam.width, 10.0f, 0.05f);

    const DrawItem& zombie = world.Items()[2];
    EXPECT_EQ(zombie.kind, DrawItem::Kind::Circle);
    ExpectNear(zombie.anchor, {650, 350});
    const Bounds disc = Extent(zombie);
    EXPECT_NEAR(disc.high.x - disc.low.x, 50.0f, 0.5f);  // 1 unit across
}

TEST_F(WorldDrawListTest, SwitchedOffAndInactiveDrawablesLeaveTheDrawing) {
    Await(*Scenes().LoadSceneAsync("Effects"));
    Look(90, 0, 10);
    EXPECT_EQ(Draw().Items().size(), 3u);
    Scenes().Find("Zombie")->GetComponent<Renderer>()->SetEnabled(false);
    Scenes().Find("Hut")->SetActive(false);
    ASSERT_EQ(Draw().Items().size(), 1u);
    EXPECT_EQ(world.Items()[0].kind, DrawItem::Kind::Line);
    // An inactive object is found only by asking for inactive ones as well, hence the second
    // argument here.
    Scenes().Find("Hut", true)->SetActive(true);
    // Destroyed at once rather than later in the frame, because no frame runs before the next
    // drawing.
    Scenes().DestroyImmediate(*Scenes().Find("Beam"));
    ASSERT_EQ(Draw().Items().size(), 1u);
    EXPECT_EQ(world.Items()[0].objectId, Id("Hut"));
    // Out of the picture: beyond the screen's edge, or behind the camera.
    Scenes().Find("Hut")->GetTransform().SetPosition({40, 0, 0});
    // At x = 40 the hut is 2000 pixels right of the centre, while the screen ends 500 pixels from
    // it.
    EXPECT_TRUE(Draw().Items().empty());
    Scenes().Find("Hut")->GetTransform().SetPosition({0, 80, 0});
    // The camera sits at height 50 looking down, so an object at height 80 is behind it.
    EXPECT_TRUE(Draw().Items().empty());
}

TEST_F(WorldDrawListTest, EmissionsShowAsDotsThatFadeOverTheirLifetime) {
    Await(*Scenes().LoadSceneAsync("Effects"));
    Look(90, 0, 10);
    auto* sparks = Scenes().Find("Sparks")->GetComponent<ParticleSystem>();
    sparks->Emit(3);
    ParticleSystem::EmitParams params;
    params.position = glm::vec3(1, 0, 0);  // local space: (3, 0, 0)
    sparks->Emit(params, 1);
    // Each call to Emit makes one record however many particles it asks for: 3 and 1 particles
    // give two records and a total of 4.
    ASSERT_EQ(sparks->Emits().size(), 2u);
    EXPECT_EQ(sparks->TotalEmitted(), 4);
    EXPECT_EQ(sparks->Emits()[1].worldPosition, glm::vec3(3, 0, 0));
    // Draws anew at each call. The pointers lead into the list's own items, so they are good only
    // until the next drawing.
    auto particles = [this] {
        std::vector<const DrawItem*> out;
        for (const DrawItem& item : Draw().Items())
            if (item.kind == DrawItem::Kind::Particle) out.push_back(&item);
        return out;
    };
    auto dots = particles();
    ASSERT_EQ(dots.size(), 2u);
    // One record becomes one item, with a dot for each of its three particles.
    EXPECT_EQ(dots[0]->primitiveCount, 3u);
    ExpectNear(dots[1]->anchor, {650, 500});
    const Bounds dot = Extent(*dots[1]);
    EXPECT_NEAR(dot.high.x - dot.low.x, 30.0f, 0.5f);  // start size 2 x 0.15 world units of radius
    EXPECT_NEAR(dots[0]->color.g, 128.0f / 255.0f, 1e-4f);
    // Running frames advances the time that Draw passes on, which ages the emissions. After ten
    // frames they have visibly faded, and after forty in all they are gone.
    for (int i = 0; i < 10; ++i) engine->RunFrame();
    EXPECT_LT(particles()[0]->color.a, 0.7f);
    for (int i = 0; i < 30; ++i) engine->RunFrame();
    EXPECT_TRUE(particles().empty());
    sparks->SetSimulationSpace(ParticleSystem::SimulationSpace::World);
    EXPECT_EQ(sparks->ToWorld({1, 0, 0}), glm::vec3(1, 0, 0));
    sparks->SetSimulationSpace(ParticleSystem::SimulationSpace::Custom);
    sparks->SetCustomSimulationSpace(&Scenes().Find("Zombie")->GetTransform());
    // In custom space the position is relative to the chosen transform: the zombie at (3, 0, -3)
    // plus (1, 0, 0) gives (4, 0, -3). FromWorld has to undo exactly that.
    EXPECT_EQ(sparks->ToWorld({1, 0, 0}), glm::vec3(4, 0, -3));
    EXPECT_EQ(sparks->FromWorld({4, 0, -3}), glm::vec3(1, 0, 0));
}

TEST_F(WorldDrawListTest, TheEmitRecordKeepsTheNewestOldestFirst) {
    Await(*Scenes().LoadSceneAsync("Effects"));
    auto* sparks = Scenes().Find("Sparks")->GetComponent<ParticleSystem>();
    sparks->SetSimulationSpace(ParticleSystem::SimulationSpace::World);
    sparks->Clear();
    // Emits 45 more than the record holds. Each position's x is its index, so the records 0 to 44
    // must be dropped and the first one kept reads 45.
    const int total = static_cast<int>(ParticleSystem::kKeptEmits) + 45;
    for (int i = 0; i < total; ++i) {
        ParticleSystem::EmitParams params;
        params.position = glm::vec3(static_cast<float>(i), 0, 0);
        sparks->Emit(params, 1);
    }
    const auto& record = sparks->Emits();
    ASSERT_EQ(record.size(), ParticleSystem::kKeptEmits);
    EXPECT_EQ(record.front().worldPosition.x, 45.0f) << "the oldest kept";
    EXPECT_EQ(record.back().worldPosition.x, static_cast<float>(total - 1));
    float expected = 45.0f;
    // The counter moves on after each comparison, so it ends at the total only if the walk visited
    // each kept record exactly once.
    for (const ParticleSystem::Emitted& e : record) EXPECT_EQ(e.worldPosition.x, expected++);
    EXPECT_EQ(expected, static_cast<float>(total)) << "every kept record walked once";
    sparks->Clear();
    EXPECT_TRUE(sparks->Emits().empty());
    // After a clear the record has to start over, with the new emission at the front and nothing
    // left from the full record.
    sparks->Emit(2);
    ASSERT_EQ(sparks->Emits().size(), 1u);
    EXPECT_EQ(sparks->Emits().front().count, 2);
}

TEST_F(WorldDrawListTest, LinePointsAreCheckedAndFollowTheirObject) {
    Await(*Scenes().LoadSceneAsync("Effects"));
    auto* beam = Scenes().Find("Beam")->GetComponent<LineRenderer>();
    // The beam has two points, so index 2 is the first one out of range.
    EXPECT_THROW(beam->SetPosition(2, {}), core::ArgumentOutOfRangeException);
    beam->SetUseWorldSpace(false);
    Scenes().Find("Beam")->GetTransform().SetPosition({0, 0, 2});
    // With world space off, the object's position is added to its points: (4, 1, 0) plus (0, 0, 2)
    // gives (4, 1, 2).
    EXPECT_EQ(beam->WorldPositions()[1], glm::vec3(4, 1, 2));
}

// ---- tilted views

TEST_F(WorldDrawListTest, PrismsShowTheirTopAndTheTwoSidesTurnedToTheCamera) {
    // Turned 30 degrees, the camera looks towards +x and +z, so it sees the walls that face -x and
    // -z and the other two are hidden.
    Look(50, 30, 10);
    Renderer& house = Add("House", Renderer::Shape::Box, {0, 0, 0}, {2, 2}, 3, {0.6f, 0.5f, 0.4f, 1});
    Draw();
    const auto faces = world.PrimitivesOf(Item("House"));
    ASSERT_EQ(faces.size(), 3u);  // the front (-z) and left (-x) sides, then the top
    // Taken as values because the later drawings in this test rebuild the list.
    const glm::vec4 front = faces[0].Color(), left = faces[1].Color(), top = faces[2].Color();
    const WorldLight light(engine->GetRenderSettings());
    // Primitive colours are stored in 8 bits per channel, so the comparison allows one step of
    // 1/255.
    ExpectColor(top, light.Shade(house.DrawColor(), {0, 1, 0}), 1.0f / 255.0f);
    ExpectColor(left, light.Shade(house.DrawColor(), {-1, 0, 0}), 1.0f / 255.0f);
    ExpectColor(front, light.Shade(house.DrawColor(), {0, 0, -1}), 1.0f / 255.0f);
    EXPECT_GT(top.r, left.r);
    EXPECT_GT(left.r, front.r);
    // The top sits 3 units higher on the screen than the foot of the walls.
    const float lift = 3.0f * std::cos(glm::radians(50.0f)) * 50.0f;  // pixels: 50 per unit
    EXPECT_NEAR(Extent(Item("House")).high.y - world.PointsOf(faces[2])[2].y, 0.0f, 0.05f);
    // Corner 0 of the top lies straight above corner 0 of the front wall. The expected gap is 3 x
    // cos 50° x 50, about 96.4 pixels.
    EXPECT_NEAR(world.PointsOf(faces[2])[0].y - world.PointsOf(faces[0])[0].y, lift, 0.05f);

    // A darker ambient light (a scene override) darkens every face.
    engine->GetRenderSettings().ambientMode = AmbientMode::Flat;
    engine->GetRenderSettings().ambientLight = glm::vec4(0.05f, 0.05f, 0.05f, 1);
    Draw();
    EXPECT_LT(world.PrimitivesOf(Item("House"))[2].Color().r, top.r);
    // Flat, it is one face however it is seen.
    house.SetHeight(0);
    EXPECT_EQ(Draw().PrimitivesOf(Item("House")).size(), 1u);
}

TEST_F(WorldDrawListTest, OverlappingBoxesAndAUnitBetweenThemDrawFarToNear) {
    // Depth grows away from the camera and larger depths are drawn first, so nearer objects paint
    // over farther ones.
    Look(45, 0, 8);  // looking along +z: larger z is farther
    Add("Far", Renderer::Shape::Box, {0, 0, 2}, {2, 2}, 4);
    Add("Unit", Renderer::Shape::Figure, {0, 0, 0}, {0.8f, 0.8f}, 1.8f);
    Add("Near", Renderer::Shape::Box, {0, 0, -2.5f}, {2, 2}, 4);
    Draw();
    // They cover one another on the screen, so the order decides what is seen.
    EXPECT_TRUE(Extent("Far").Overlaps(Extent("Unit")));
    EXPECT_TRUE(Extent("Near").Overlaps(Extent("Unit")));
    EXPECT_LT(world.IndexOf(Id("Far")), world.IndexOf(Id("Unit")));
    EXPECT_LT(world.IndexOf(Id("Unit")), world.IndexOf(Id("Near")));
    EXPECT_GT(Item("Far").depth, Item("Unit").depth);
    EXPECT_GT(Item("Unit").depth, Item("Near").depth);
    // The sorting order comes before the depth: the ground under everything.
    Add("Ground", Renderer::Shape::Box, {0, 0, -20}, {60, 60}, 0).SetSortingOrder(-10);
    // The ground's centre, at z = -20, is nearer than the other objects, so by depth alone it
    // would be drawn last and cover them. Its order of -10 puts it first.
    EXPECT_EQ(Draw().Items().front().objectId, Id("Ground"));
}

TEST_F(WorldDrawListTest, AUnitBehindTheEndOfALongWallIsDrawnBeforeTheWallInFrontOfIt) {
    Look(55, 20, 10);
    Add("Wall", Renderer::Shape::Box, {0, 0, 0}, {20, 2}, 2.5f);
    // Behind the wall's left end; the wall's centre is farther from the camera than this unit.
    Add("Unit", Renderer::Shape::Figure, {-9, 0, 1.6f}, {0.8f, 0.8f}, 1.8f);
    Draw();
    // Confirms that the scene really is the hard case. Along the view, x = -9 brings the unit
    // about 1.77 units nearer than the wall's centre and z = 1.6 takes it only 0.86 farther, so
    // sorting the wall by its centre would draw the unit over it.
    ASSERT_LT(Item("Unit").depth, camera->Projection().Project({0, 0, 0}).z);
    // Every piece of wall the unit overlaps on the screen is drawn after it.
    const Bounds unit = Extent(Item("Unit"));
    const int unitIndex = world.IndexOf(Id("Unit"));
    int covering = 0;
    for (size_t i = 0; i < world.Items().size(); ++i) {
        const DrawItem& item = world.Items()[i];
        if (item.objectId != Id("Wall") || !Extent(item).Overlaps(unit)) continue;
        // Counted so that the test cannot pass merely because nothing overlapped.
        ++covering;
        EXPECT_GT(static_cast<int>(i), unitIndex);
    }
    EXPECT_GT(covering, 0);
}

TEST_F(WorldDrawListTest, AUnitIsDrawnInItsColourTimesTheOverlayScaledAndFacingItsWay) {
    Look(50, 0, 4);
    Renderer& unit = Add("Unit", Renderer::Shape::Figure, {0, 0, 0}, {0.8f, 0.8f}, 1.8f, {0.4f, 0.8f, 0.2f, 1});
    MaterialPropertyBlock block;
    // Reads the current block first, so that writing it back changes only the overlay.
    unit.GetPropertyBlock(block);
    block.SetVector(Renderer::kOverlayProperty, {1.5f, 0.5f, 0.5f, 0});  // the damage flash
    unit.SetPropertyBlock(block);
    Draw();
    const DrawItem& item = Item("Unit");
    EXPECT_EQ(item.kind, DrawItem::Kind::Figure);
    // The overlay multiplies channel by channel: 0.4 x 1.5, 0.8 x 0.5 and 0.2 x 0.5. Its fourth
    // component of 0 leaves the alpha at 1.
    ExpectColor(item.color, {0.6f, 0.4f, 0.1f, 1});
    // The body: the overlaid colour in the light of a face half turned up, half to the camera.
    const WorldLight light(engine->GetRenderSettings());
    ExpectColor(world.PrimitivesOf(item)[1].Color(), light.Shade(item.color, glm::normalize(glm::vec3(0, 1, -1))),
                1.0f / 255.0f);
    block.SetVector(Renderer::kOverlayProperty, {1, 1, 1, 0});  // no tint
    unit.SetPropertyBlock(block);
    ExpectColor(Draw().Items()[0].color, {0.4f, 0.8f, 0.2f, 1});

    // A buff's scale makes it taller and wider on the screen.
    const Bounds plain = Extent("Unit");
    unit.GetTransform().SetLocalScale(glm::vec3(1.5f));
    Draw();
    const Bounds grown = Extent("Unit");
    EXPECT_NEAR(grown.high.y - grown.low.y, (plain.high.y - plain.low.y) * 1.5f, 0.5f);

    // It faces its rotation: the nose points that way, and is hidden when it faces away.
    auto nose = [&](float yaw) {
        unit.GetTransform().SetEulerAngles({0, yaw, 0});
        const auto prims = Draw().PrimitivesOf(Item("Unit"));
        const DrawPrimitive& last = prims.back();
        return last.count == 3 ? std::optional(world.PointsOf(last)[1].x - world.PointsOf(last)[0].x) : std::nullopt;
    };
    ASSERT_TRUE(nose(120).has_value());  // towards the camera and to the right
    // At yaw 120 the figure faces (0.87, 0, -0.5): to the right, and towards a camera that stands
    // on the -z side.
    EXPECT_GT(*nose(120), 0.0f);
    // The fallback of 1 turns a missing nose into a failed check.
    EXPECT_LT(nose(-120).value_or(1.0f), 0.0f);
    EXPECT_FALSE(nose(0).has_value());  // the camera looks along +z: it shows its back
}

TEST_F(WorldDrawListTest, TheConstructionUnderThePointerIsHighlightedAndASelectedOneStaysSo) {
    Look(50, 30, 10);
    Renderer& hall = Add("Hall", Renderer::Shape::Box, {0, 0, 0}, {2, 2}, 2);
    hall.SetHoverable(true);
    Add("Shed", Renderer::Shape::Box, {6, 0, 0}, {2, 2}, 1);  // not hoverable
    Draw();
    const glm::vec4 plainTop = world.PrimitivesOf(Item("Hall"))[2].Color();
    // Copied by value, since its width is compared after later drawings. The outline comes last,
    // after the two walls and the top.
    const DrawPrimitive outline = world.PrimitivesOf(Item("Hall")).back();
    ASSERT_EQ(outline.kind, DrawPrimitive::Kind::Polyline);
    // The alpha is held in the top 8 bits of the packed colour.
    EXPECT_EQ(outline.rgba >> 24, 0u);  // in place, but not shown

    // Thirty pixels above the anchor lies on the body of the hall. The position comes from the
    // previous drawing, which stays valid because neither the camera nor the hall moves.
    const glm::vec2 overHall = Item("Hall").anchor + glm::vec2(0, 30);
    Draw(overHall);
    EXPECT_EQ(world.HoveredObject(), Id("Hall"));
    EXPECT_EQ(Item("Hall").highlight, Renderer::Highlight::Hovered);
    EXPECT_GT(world.PrimitivesOf(Item("Hall"))[2].Color().r, plainTop.r);
    EXPECT_GT(world.PrimitivesOf(Item("Hall")).back().rgba >> 24, 0u);
    // The pointer is worked out from the old list before Draw rebuilds it. A hovered id of 0 means
    // that nothing is hovered.
    EXPECT_EQ(Draw(Item("Shed").anchor + glm::vec2(0, 10)).HoveredObject(), 0);
    EXPECT_EQ(Item("Shed").highlight, Renderer::Highlight::None);

    hall.SetHighlight(Renderer::Highlight::Selected);
    // Drawn without a pointer, so the highlight can come only from the selection.
    Draw();
    EXPECT_EQ(Item("Hall").highlight, Renderer::Highlight::Selected);
    EXPECT_GT(world.PrimitivesOf(Item("Hall")).back().width, outline.width);
    EXPECT_GT(world.PrimitivesOf(Item("Hall"))[2].Color().r, plainTop.r);
}

TEST_F(WorldDrawListTest, BarsFillTheirValueAndTextsDrawAboveTheWorld) {
    Look(50, 0, 10);
    SceneObject& unit = Add("Unit", Renderer::Shape::Figure, {0, 0, 0}, {0.8f, 0.8f}, 1.8f).GetSceneObject();
    SceneObject& health = Scenes().CreateObject("Health");
    health.GetTransform().SetParent(&unit.GetTransform(), false);
    health.GetTransform().SetLocalPosition({0, 2.3f, 0});
    auto& bar = health.AddComponent<WorldBar>();
    // A quarter of the 2-unit bar: 0.25 x 100 pixels gives the 25 expected below.
    bar.SetValue(0.25f);
    bar.SetSize({2.0f, 0.2f});  // 100 x 10 pixels
    SceneObject& label = Scenes().CreateObject("Label");
    label.GetTransform().SetPosition({0, 0, 0.5f});  // in front of the unit, yet drawn over it
    label.AddComponent<WorldText>().SetText("+120");
    // Nearer to the camera than the label, so only the rule that texts come last keeps the label
    // above it.
    Add("Roof", Renderer::Shape::Box, {0, 0, -2}, {4, 1}, 5);  // in front of everything
    Draw();
    const DrawItem& barItem = Item("Health");
    EXPECT_EQ(barItem.kind, DrawItem::Kind::Bar);
    const auto rects = world.PrimitivesOf(barItem);
    ASSERT_EQ(rects.size(), 2u);  // the background, then the filled part
    Bounds back, fill;
    for (glm::vec2 p : world.PointsOf(rects[0])) back.Add(p);
    for (glm::vec2 p : world.PointsOf(rects[1])) fill.Add(p);
    EXPECT_NEAR(fill.high.x - fill.low.x, 25.0f, 0.05f);
    // The 100 pixels of the bar and one pixel of border on each side.
    EXPECT_NEAR(back.high.x - back.low.x, 102.0f, 0.05f);  // with its border
    EXPECT_LT(world.IndexOf(Id("Unit")), world.IndexOf(Id("Health")));
    // A value that is not a number counts as 0. An empty bar has no filled part, which leaves only
    // the background.
    bar.SetValue(std::nanf(""));
    EXPECT_EQ(bar.Value(), 0.0f);
    EXPECT_EQ(Draw().PrimitivesOf(Item("Health")).size(), 1u);

    const DrawItem& text = world.Items().back();
    ASSERT_EQ(text.kind, DrawItem::Kind::Text);
    EXPECT_EQ(text.objectId, Id("Label"));
    EXPECT_EQ(world.Text(world.PrimitivesOf(text)[0]), "+120");
    EXPECT_LT(world.IndexOf(Id("Roof")), world.IndexOf(Id("Label")));
}

TEST_F(WorldDrawListTest, ARebuiltFrameKeepsItsBuffers) {
    Look(50, 30, 10);
    // Fifty units in ten columns and five rows; the integer division i / 10 gives the row. They
    // share a name, which does no harm as none is looked up.
    for (int i = 0; i < 50; ++i)
        Add("Unit", Renderer::Shape::Figure, {i % 10 - 5.0f, 0, i / 10 - 2.5f}, {0.8f, 0.8f}, 1.8f);
    Draw();
    // Equal addresses after the second build show that it filled the same storage, so redrawing an
    // unchanged scene does not move these two buffers.
    const glm::vec2* points = world.Points().data();
    const DrawItem* items = world.Items().data();
    Draw();
    EXPECT_EQ(world.Points().data(), points);
    EXPECT_EQ(world.Items().data(), items);
    EXPECT_EQ(world.Items().size(), 50u);
}

}  // namespace
}  // namespace hm::engine
