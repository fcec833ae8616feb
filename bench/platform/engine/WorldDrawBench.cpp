// Drawing a battle: a full town on the 150 x 150 field (121 houses and towers, the four walls)
// and N unit figures (zombies in greens, humans in their units' colours), 300 bullets in flight,
// 40 beams, 20 particle systems with recent emissions, health and shield bars over a tenth of the
// units and 30 floating texts, seen through a tilted orthographic camera at 1280 x 800.
// Target: building and submitting the draw data for 10,000 units within 3 ms of CPU per frame
// (BM_BuildAndSubmitWorld: the draw list built and painted into Dear ImGui's draw data, headless).
// The units move between frames (outside the timing), so the drawing pays for the transforms it
// reads as a battle frame does.
// BM_PresentedFrame runs whole frames in a real window (it needs a display: run it under
// `xvfb-run -s "-screen 0 1280x800x24"` for Mesa's software OpenGL) and reports frames per second.
// With HM_BENCH_SCREENSHOT=FILE it writes its last frame there.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <imgui.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "bench/support/Bench.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HeadlessBackend.h"
#include "platform/engine/camera/Camera.h"
#include "platform/engine/desktop/DesktopBackend.h"
#include "platform/engine/desktop/WorldPainter.h"
#include "platform/engine/render/LineRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/WorldBar.h"
#include "platform/engine/render/WorldDrawList.h"
#include "platform/engine/render/WorldText.h"
#include "tests/support/AllocationCounter.h"

namespace hm::engine {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 800;
constexpr float kField = 150.0f;  // world units, the 60 x 60 cells of 2.5
constexpr float kBlock = 12.5f;   // world units between house plots
constexpr int kBlocksPerSide = 11;
// The largest box house is 6 x 5, so it reaches 3 units from its centre and 0.6 of clearance
// remains. Between two plots 12.5 apart this leaves streets 5.3 wide.
constexpr float kPlotHalf = 3.6f;  // world units round a plot's centre that its house may cover
constexpr int kBullets = 300;
constexpr int kBeams = 40;
constexpr int kParticleSystems = 20;
constexpr int kEmitsPerSystem = 5;
constexpr int kTexts = 30;
// Each chosen unit gets two bars, health and shield: 10,000 units give 1,000 with bars and 2,000
// bars.
constexpr int kBarsEvery = 10;  // units

const glm::vec4 kGround{0.36f, 0.42f, 0.30f, 1.0f};
const glm::vec4 kWall{0.42f, 0.42f, 0.44f, 1.0f};
const glm::vec4 kHouses[] = {
    {0.66f, 0.57f, 0.46f, 1}, {0.57f, 0.52f, 0.49f, 1}, {0.52f, 0.43f, 0.37f, 1}, {0.62f, 0.6f, 0.53f, 1}};
const glm::vec4 kZombies[] = {{0.45f, 0.72f, 0.30f, 1}, {0.34f, 0.58f, 0.26f, 1}, {0.58f, 0.80f, 0.42f, 1}};
const glm::vec4 kHumans[] = {
    {0.26f, 0.42f, 0.82f, 1}, {0.82f, 0.66f, 0.26f, 1}, {0.86f, 0.86f, 0.92f, 1}, {0.72f, 0.34f, 0.30f, 1}};

// Handles into a scene that the engine holds: the pointers are good only while that engine and its
// objects live.
struct Battle {
    std::vector<Transform*> units;
    Camera* camera = nullptr;
    float step = 0.02f;  // world units a unit walks per frame
};

// Position and yaw are set as local values after the parent is, so `at` is an offset from the
// parent when there is one and a world position otherwise.
SceneObject& Make(Engine& engine, const char* name, glm::vec3 at, float yaw = 0.0f, Transform* parent = nullptr) {
    SceneObject& o = engine.Scenes().CreateObject(name);
    if (parent) o.GetTransform().SetParent(parent, false);
    o.GetTransform().SetLocalPosition(at);
    o.GetTransform().SetLocalEulerAngles({0.0f, yaw, 0.0f});
    return o;
}

Renderer& Shape(SceneObject& o, Renderer::Shape shape, glm::vec2 size, float height, glm::vec4 color, int order = 0) {
    auto& r = o.AddComponent<Renderer>();
    r.SetShape(shape);
    r.SetSize(size);
    r.SetHeight(height);
    r.SetColor(color);
    r.SetSortingOrder(order);
    return r;
}

Battle BuildBattle(Engine& engine, int unitCount) {
    Battle battle;
    // The fixed seed gives the same battle on every run of a build. All random values come from
    // this one generator, so adding, removing or moving a `pick` call changes everything placed
    // after it, and timings before and after such a change are not of the same scene.
    std::mt19937 random(17);
    std::uniform_real_distribution<float> unit01(0.0f, 1.0f);
    auto pick = [&](float lo, float hi) { return lo + (hi - lo) * unit01(random); };

    SceneObject& eye = Make(engine, "Battle Camera", {0, 0, 0});
    eye.GetTransform().SetEulerAngles({55.0f, 20.0f, 0.0f});
    // The rotation has to be set first, since Forward is read from it. Backing off 70 units along
    // the view direction from the origin keeps the middle of the field in the centre of the view.
    eye.GetTransform().SetPosition(-eye.GetTransform().Forward() * 70.0f);
    battle.camera = &eye.AddComponent<Camera>();
    battle.camera->SetOrthographicSize(40.0f);

    Shape(Make(engine, "Ground", {0, 0, 0}), Renderer::Shape::Box, {kField, kField}, 0.0f, kGround, -10);
    // The walls are 2 thick, so centring them at 75 + 1 = 76 puts their inner faces on the field's
    // border. North and south are 4 longer than the field and fill the corners.
    const float edge = kField * 0.5f + 1.0f;
    Shape(Make(engine, "Wall N", {0, 0, edge}), Renderer::Shape::Box, {kField + 4, 2}, 2.5f, kWall);
    Shape(Make(engine, "Wall S", {0, 0, -edge}), Renderer::Shape::Box, {kField + 4, 2}, 2.5f, kWall);
    Shape(Make(engine, "Wall E", {edge, 0, 0}), Renderer::Shape::Box, {2, kField}, 2.5f, kWall);
    Shape(Make(engine, "Wall W", {-edge, 0, 0}), Renderer::Shape::Box, {2, kField}, 2.5f, kWall);
    for (int gx = 0; gx < kBlocksPerSide; ++gx)
        for (int gz = 0; gz < kBlocksPerSide; ++gz) {
            // The integer division 11 / 2 = 5 makes the plots run from -5 to 5 blocks, or -62.5 to
            // 62.5 units. Every centre is thus a multiple of kBlock, which `street` relies on to
            // find the nearest plot by rounding.
            const glm::vec3 at((gx - kBlocksPerSide / 2) * kBlock, 0.0f, (gz - kBlocksPerSide / 2) * kBlock);
            // Only quarter turns: the footprints stay aligned with the axes, so the square test
            // against kPlotHalf holds for every house.
            SceneObject& house = Make(engine, "House", at, static_cast<float>((gx + gz) % 4) * 90.0f);
            // Picks 15 of the 121 plots for round towers, scattered by the remainder: with gx = 0
            // they are gz = 0, 3, 6 and 9, with gx = 3 they are 2, 5 and 8.
            if ((gx * 7 + gz * 3) % 9 == 0)
                Shape(house, Renderer::Shape::Circle, {3.0f, 3.0f}, pick(3.0f, 6.0f), kHouses[(gx + gz) % 4]);
            else
                Shape(house, Renderer::Shape::Box, {pick(3.5f, 6.0f), pick(3.0f, 5.0f)}, pick(1.5f, 4.5f),
                      kHouses[(gx * 3 + gz) % 4]);
        }

    Transform& root = Make(engine, "Units", {0, 0, 0}).GetTransform();
    battle.units.reserve(static_cast<size_t>(unitCount));
    // Units stand in the streets, never inside a house.
    auto street = [&] {
        // Draws until a point lies outside the nearest plot's square on at least one axis. (20,
        // 26) rounds to the plot at (25, 25) and is kept, being 5 away in x; (14, 26) rounds to
        // (12.5, 25), is 1.5 and 1 away, and is drawn again. Roughly a third of the draws are
        // rejected, so the loop ends quickly.
        for (;;) {
            const glm::vec3 at(pick(-70, 70), 0.0f, pick(-70, 70));
            const glm::vec3 plot = glm::round(at / kBlock) * kBlock;
            if (std::abs(at.x - plot.x) > kPlotHalf || std::abs(at.z - plot.z) > kPlotHalf) return at;
        }
    };
    for (int i = 0; i < unitCount; ++i) {
        // One unit in three is human. The humans i = 0, 3, 6 and 9 take the four colours in turn
        // through i / 3.
        const bool zombie = i % 3 != 0;
        SceneObject& unit = Make(engine, zombie ? "Zombie" : "Human", street(), pick(0.0f, 360.0f), &root);
        Renderer& r =
            Shape(unit, Renderer::Shape::Figure, {0.8f, 0.8f}, 1.7f, zombie ? kZombies[i % 3] : kHumans[(i / 3) % 4]);
        // Every unit carries a property block, also those with the plain overlay, so the drawing
        // meets an override on each figure and not just on the tinted seventeenth.
        MaterialPropertyBlock block;
        block.SetVector(Renderer::kOverlayProperty,
                        i % 17 == 0 ? glm::vec4(1.5f, 0.5f, 0.5f, 0) : glm::vec4(1, 1, 1, 0));
        r.SetPropertyBlock(block);
        // Every 23rd unit is larger. Some of these also carry bars (i = 0, 230, 460), so the scene
        // has bars under scaled parents too.
        if (i % 23 == 0) unit.GetTransform().SetLocalScale(glm::vec3(1.4f));
        if (i % kBarsEvery == 0) {
            // The bars are children of the unit, so March moves them without touching them. Both
            // sit at the same local point, and only the shield's pixel offset sets them apart on
            // screen.
            SceneObject& health = Make(engine, "Health", {0, 2.3f, 0}, 0.0f, &unit.GetTransform());
            health.AddComponent<WorldBar>().SetValue(pick(0.1f, 1.0f));
            SceneObject& shield = Make(engine, "Shield", {0, 2.3f, 0}, 0.0f, &unit.GetTransform());
            auto& bar = shield.AddComponent<WorldBar>();
            bar.SetValue(pick(0.0f, 0.6f));
            bar.SetColor({0.3f, 0.62f, 1.0f, 1.0f});
            bar.SetPixelOffset({0.0f, 5.0f});
        }
        battle.units.push_back(&unit.GetTransform());
    }
    for (int i = 0; i < kBullets; ++i) {
        SceneObject& bullet = Make(engine, "Bullet", {pick(-70, 70), 1.0f, pick(-70, 70)}, pick(0, 360));
        Shape(bullet, Renderer::Shape::Bullet, {0.12f, 0.7f}, 0.0f, {1.0f, 0.9f, 0.45f, 1.0f});
    }
    for (int i = 0; i < kBeams; ++i) {
        const glm::vec3 from(pick(-70, 70), 1.0f, pick(-70, 70));
        auto& beam = Make(engine, "Beam", {0, 0, 0}).AddComponent<LineRenderer>();
        beam.SetPositions({from, from + glm::vec3(pick(-8, 8), 0.0f, pick(-8, 8))});
        beam.SetWidth(0.15f);
        beam.SetColor({0.55f, 0.92f, 1.0f, 0.9f});
    }
    for (int i = 0; i < kParticleSystems; ++i) {
        auto& ps = Make(engine, "Hits", {0, 0, 0}).AddComponent<ParticleSystem>();
        // The system stands at the origin while the hits are scattered over the field, so their
        // positions are given in world space. In all 20 x 5 x 6 = 600 particles are emitted.
        ps.SetSimulationSpace(ParticleSystem::SimulationSpace::World);
        for (int k = 0; k < kEmitsPerSystem; ++k) {
            ParticleSystem::EmitParams hit;
            hit.position = glm::vec3(pick(-70, 70), 1.0f, pick(-70, 70));
            hit.startColor = i % 2 ? glm::vec4(0.75f, 0.1f, 0.1f, 1.0f) : glm::vec4(0.6f, 1.0f, 0.4f, 1.0f);
            ps.Emit(hit, 6);
        }
    }
    for (int i = 0; i < kTexts; ++i) {
        auto& text = Make(engine, "Label", {pick(-60, 60), 3.0f, pick(-60, 60)}).AddComponent<WorldText>();
        // The labels run from +10 to +213 in steps of 7, so no two texts are the same.
        text.SetText("+" + std::to_string(10 + i * 7));
        text.SetColor({1.0f, 0.92f, 0.55f, 1.0f});
    }
    return battle;
}

// The units walk forward a little, as the battle's transform sync would move them.
void March(Battle& battle) {
    // The sign flips before the move, so the first call steps back by 0.02 and the next one
    // forward again. The units swing between two places and never drift into houses or out of
    // view, however many iterations run. Forward can be added to a local position because the
    // parent, "Units", has no rotation.
    battle.step = -battle.step;
    for (Transform* t : battle.units) t->SetLocalPosition(t->LocalPosition() + t->Forward() * battle.step);
}

// Returns an engine with an empty scene; the caller adds the battle. The screen size is set by
// hand, there being no window to give it, and matches the one BM_PresentedFrame insists on.
std::unique_ptr<Engine> HeadlessBattle() {
    auto engine = std::make_unique<Engine>(EngineOptions{}, std::make_unique<HeadlessBackend>());
    engine->GetScreen().SetSize(kScreenWidth, kScreenHeight);
    return engine;
}

// `allocations` is the total over all `frames`, which must not be zero. Items and points are those
// of the last build only.
void Report(benchmark::State& state, const WorldDrawList& world, long long allocations, long long frames) {
    state.counters["items"] = static_cast<double>(world.Items().size());
    state.counters["points"] = static_cast<double>(world.Points().size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    bench::Require(state, !world.Items().empty() && !world.Points().empty(), "the world drew nothing");
}

void BM_BuildWorld(benchmark::State& state) {
    auto engine = HeadlessBattle();
    Battle battle = BuildBattle(*engine, static_cast<int>(state.range(0)));
    WorldDrawList world;
    WorldDrawOptions options;
    world.Build(engine->Drawables(), *battle.camera, options);  // warm: the buffers reach their size
    // The count spans the whole loop: pausing the timer does not pause it, so allocations made by
    // March would show in allocs_per_frame as well.
    const long long before = test::Allocations();
    for (auto _ : state) {
        state.PauseTiming();
        March(battle);
        state.ResumeTiming();
        world.Build(engine->Drawables(), *battle.camera, options);
        benchmark::DoNotOptimize(world.Points().data());
    }
    Report(state, world, test::Allocations() - before, state.iterations());
}
BENCHMARK(BM_BuildWorld)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_BuildAndSubmitWorld(benchmark::State& state) {
    auto engine = HeadlessBattle();
    Battle battle = BuildBattle(*engine, static_cast<int>(state.range(0)));
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name Dear ImGui neither loads nor saves window settings, which keeps file
    // access out of the frames.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kScreenWidth, kScreenHeight);
    // With Dear ImGui's default 16-bit indices a draw list can address only 65,536 vertices unless
    // vertex offsets are allowed. The world goes into a single list, so a large battle depends on
    // this flag, and it has to be set before NewFrame.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // as the OpenGL 3 renderer sets it
    unsigned char* atlas = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    // Asked for its side effect: it builds the font atlas, which NewFrame needs and which no
    // renderer backend is here to build. The pixels themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&atlas, &atlasWidth, &atlasHeight);
    WorldDrawList world;
    WorldDrawOptions options;
    long long vertices = 0;
    // The order is fixed by Dear ImGui: a draw list can be filled only between NewFrame and
    // Render, and the draw data is valid only after Render. `vertices` is overwritten each time,
    // so the counter reports the last frame and not a sum.
    auto frame = [&] {
        io.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        world.Build(engine->Drawables(), *battle.camera, options);
        PaintWorld(world, *ImGui::GetBackgroundDrawList(), {.pixelScale = 1.0f, .pixelHeight = kScreenHeight});
        ImGui::Render();
        vertices = ImGui::GetDrawData()->TotalVtxCount;
    };
    // One frame before counting lets the buffers of the world list and of Dear ImGui grow, so
    // their first allocations are not charged to the measured frames.
    frame();
    const long long before = test::Allocations();
    for (auto _ : state) {
        state.PauseTiming();
        March(battle);
        state.ResumeTiming();
        frame();
        benchmark::DoNotOptimize(vertices);
    }
    Report(state, world, test::Allocations() - before, state.iterations());
    state.counters["vertices"] = static_cast<double>(vertices);
    bench::Require(state, vertices > 0, "nothing reached the draw data");
    ImGui::DestroyContext();
}
BENCHMARK(BM_BuildAndSubmitWorld)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PresentedFrame(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY are treated alike. SkipWithError only marks the run, so each
    // of these early exits needs its own return.
    if (!display || !*display) {
        state.SkipWithError("needs a display: run under xvfb-run -s \"-screen 0 1280x800x24\"");
        return;
    }
    std::string error;
    auto backend = DesktopBackend::TryOpen("World drawing bench", error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Taken before the move, which leaves `backend` empty. The engine owns the backend from then
    // on, so this pointer is good only as long as `engine` is.
    DesktopBackend* desktop = backend.get();
    Engine engine(EngineOptions{}, std::move(backend));
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), kScreenWidth, kScreenHeight);
    SDL_GL_SetSwapInterval(0);  // measure the drawing, not the display's refresh
    Battle battle = BuildBattle(engine, static_cast<int>(state.range(0)));
    // A window system may apply the new size late or not at all. These frames give it time to
    // reach the engine's screen before the check below, and warm up the drawing outside the
    // timing.
    for (int i = 0; i < 3; ++i) engine.RunFrame();
    if (engine.GetScreen().Width() != kScreenWidth || engine.GetScreen().Height() != kScreenHeight) {
        state.SkipWithError("the window did not take the size 1280 x 800");
        return;
    }
    for (auto _ : state) {
        // Unlike in the headless cases, the march is timed here, as part of the whole frame.
        March(battle);
        engine.RunFrame();
    }
    // A rate counter is divided by the elapsed time, which UseRealTime makes wall-clock time: 600
    // iterations in 5 seconds give 120.
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (const char* shot = std::getenv("HM_BENCH_SCREENSHOT"); shot && *shot) {
        // The request is followed by one more frame to carry it out, after the loop, so that
        // writing the image does not enter the timing.
        desktop->RequestScreenshot(shot);
        engine.RunFrame();
    }
}
BENCHMARK(BM_PresentedFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hm::engine
