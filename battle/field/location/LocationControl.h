#pragma once
// The generated battle town of one level: a control root (a top-level object of the location
// scene named as the location row's control root for the level) whose descendants are element
// references. Generating creates the root "<< Generated Location >>", four walls round the
// playing field and a copy of every referenced element template, snapped to the 60 x 60 grid of
// 2.5-unit cells (the spatial grid's, QuadrantGrid.h) and turned to face the field's centre.
//
//   {"name": "Ashford", "active": false, "components": [{"type": "LocationControl", "width": 24, "height": 24}],
//    "children": [{"name": "House 1", "position": [-10, 0, 7.5],
//                  "components": [{"type": "LocationGeneratorElementReference", "element": "location/House"}]}]}
//
//   control.GetSceneObject().SetActive(true);              // now LocationControl::Current()
//   LocationWorldSequence steps = control.UpdateWorldAsync(false);
//   while (steps.MoveNext()) { ... }                        // one step per advance (or LocationGenerationSlicer)
//   control.BakeMesh();
//
// The sequence does nothing until advanced: root, walls, the search for references, then one
// reference per advance; with `bakeMesh`, one more advance bakes. With n references that is
// 3 + n advances that report more (4 + n with the bake) before the one that ends it. A control
// that is not active itself ends at its first advance. Generating again reuses the root and the
// walls (re-placing the walls) and only creates missing copies; nothing is ever removed.
// A reference without an element is logged and skipped; the generation goes on.
//
// `Current()` is the control enabled last; disabling any control clears it. Main thread only;
// one sequence per control at a time.

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "battle/field/location/LocationGeneratorElement.h"
#include "battle/units/grid/QuadrantGrid.h"
#include "platform/core/Clock.h"
#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Ref.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneObject.h"

namespace BWK::Hollowmere::Scripts::LocationGenerator {

class LocationControl;

// The marker on the generated root; nothing reads `error` at run time.
class LocationControlRoot final : public hm::engine::Component {
public:
    std::string error = "ERROR";
};

// The step-wise generation: `MoveNext` performs one step and reports whether more follow.
class LocationWorldSequence {
public:
    LocationWorldSequence(LocationControl& control, bool bakeMesh);

    bool MoveNext();
    // Throws NotSupportedException: a generation cannot be rewound.
    void Reset();
    void Dispose() {}
    // Every step's value is empty.
    std::nullptr_t Current() const { return nullptr; }

private:
    enum class Stage { Root, Bounds, Search, References, Bake, Done };

    hm::engine::Ref<LocationControl> control_;
    bool bakeMesh_;
    Stage stage_ = Stage::Root;
    std::size_t next_ = 0;  // the next reference to actualize
};

class LocationControl final : public hm::engine::Component {
public:
    using Grid = BWK::Hollowmere::ECS::Code::Simulation::Systems::QuadrantGrid;
    static constexpr std::int32_t FIELD_WIDTH = Grid::FIELD_WIDTH;
    static constexpr std::int32_t FIELD_WIDTH_HALF = Grid::FIELD_WIDTH_HALF;
    static constexpr std::int32_t FIELD_HEIGHT = Grid::FIELD_HEIGHT;
    static constexpr std::int32_t FIELD_HEIGHT_HALF = Grid::FIELD_HEIGHT_HALF;
    static constexpr float FIELD_STEP = Grid::FIELD_STEP;
    static constexpr const char* EDITOR_ROOT_OBJECT_TAG = "EditorOnly";
    static constexpr const char* kRootName = "<< Generated Location >>";
    static constexpr const char* kBoundName = "Bound";
    // The walls stand on the layer of the static colliders that block walking, so the spatial
    // grid's static field sees them; the element templates put their buildings there too.
    static constexpr int kBoundLayer = 8;
    static constexpr float kBoundThickness = 75.0f;  // world units; the inner face lies half of it inside the centre
    static constexpr glm::vec3 kTopBottomBoundScale{150.0f, 5.0f, 75.0f};
    static constexpr glm::vec3 kLeftRightBoundScale{75.0f, 5.0f, 150.0f};

    struct Data {
        hm::engine::Ref<hm::engine::SceneObject> currentRoot{};
        hm::engine::Ref<hm::engine::SceneObject> boundTop{}, boundBottom{}, boundLeft{}, boundRight{};
    };

    static LocationControl* Current() { return current_.Get(); }
    // The root object of `scene` named `controlRootName` that carries a control (active or not);
    // null when there is none.
    static LocationControl* FindInScene(const hm::engine::Scene& scene, std::string_view controlRootName);

    std::int32_t GridWidth() const { return width_; }
    std::int32_t GridHeight() const { return height_; }
    void SetSize(std::int32_t width, std::int32_t height) {
        width_ = width;
        height_ = height;
    }
    const std::vector<hm::engine::Ref<LocationGeneratorElementReference>>& Elements() const { return elements_; }
    const Data& GetData() const { return data_; }

    // floor(x / 2.5) + floor(z / 2.5) * 60 + 1830; y is ignored.
    static int PosToHash(glm::vec3 position) { return Grid::PosToHash(position); }
    // The lower-left corner of the cell (truncating division and remainder).
    static glm::vec3 HashToPos(int hash) { return Grid::HashToPos(hash); }

    LocationWorldSequence UpdateWorldAsync(bool bakeMesh) { return LocationWorldSequence(*this, bakeMesh); }
    // The whole generation, baked, within the call.
    void UpdateWorld();
    // Static batching has no counterpart in our renderer: the step keeps its frame and does nothing.
    void BakeMesh() {}

    void UpdateRoot();
    void UpdateBounds(std::int32_t width, std::int32_t height);
    hm::engine::Transform& CreateBound(glm::vec3 scale);
    // Every active reference on the control and below it, depth first; stored as `Elements()`.
    void CollectElements();

    void Load(hm::engine::ComponentReader& reader) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline hm::engine::Ref<LocationControl> current_{};

    std::int32_t width_ = 1;
    std::int32_t height_ = 1;
    std::vector<hm::engine::Ref<LocationGeneratorElementReference>> elements_;
    Data data_;
};

// The editor's hooks; at run time they do what a build without the editor can.
class LocationGeneratorHooks {
public:
    static LocationControl* CurrentLocationControl() { return LocationControl::Current(); }
    // Removed at the end of the frame (there is no editor to remove it at once).
    static void DestroyObject(hm::engine::SceneObject& object);
    static void EditorOnlySetNotPickable(hm::engine::SceneObject&, bool) {}
    static void EditorOnlySetSelected(hm::engine::SceneObject&) {}
    // Logs "EditorOnlyUpdateWorldNextFrame not supported at runtime".
    static void EditorOnlyUpdateWorldNextFrame(LocationControl& control);
    static bool EditorOnlyUnpackPrefab(hm::engine::SceneObject&, std::string& path) {
        path.clear();
        return false;
    }
    static void EditorOnlyPackPrefab(hm::engine::SceneObject&, const std::string&) {}
};

// Drives a generation in frame slices, as the level start does: each `Slice` advances the
// sequence until it ends or `budgetSeconds` of `clock` have passed since the slice began (at
// least one step a slice, so a slow step never stalls it). The clock is the real one unless a
// test gives its own.
class LocationGenerationSlicer {
public:
    static constexpr double kSliceSeconds = 0.02;  // 20 ms a frame

    explicit LocationGenerationSlicer(LocationControl& control, bool bakeMesh = false,
                                      double budgetSeconds = kSliceSeconds, const hm::core::ITimeSource* clock = nullptr);

    // One frame's share; true while steps remain.
    bool Slice();
    bool Done() const { return done_; }
    int Slices() const { return slices_; }
    int Steps() const { return steps_; }
    int StepsInLastSlice() const { return stepsInLastSlice_; }

private:
    LocationWorldSequence sequence_;
    double budgetSeconds_;
    const hm::core::ITimeSource* clock_;
    bool done_ = false;
    int slices_ = 0;
    int steps_ = 0;
    int stepsInLastSlice_ = 0;
};

}  // namespace BWK::Hollowmere::Scripts::LocationGenerator
