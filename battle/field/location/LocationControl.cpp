/*
 * Builds a location in small steps and lets the caller decide how many run at once. The control
 * holds the results (root, walls, element references), while the sequence keeps only its stage and
 * the index of the next reference and calls back into the control for the work. UpdateWorld drains
 * the sequence in one call; the slicer spreads it over several by a time budget. The root must
 * come first because walls and copies are parented to it, and the search must fill the list before
 * the references are walked.
 */
#include "battle/field/location/LocationControl.h"

#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/scene/ComponentReader.h"
#include "platform/engine/scene/SceneManager.h"
#include "platform/engine/scene/Transform.h"

namespace BWK::Hollowmere::Scripts::LocationGenerator {

namespace {

hm::engine::SceneManager& Scenes() { return hm::engine::Engine::Instance().Scenes(); }

}  // namespace

// ---- The sequence ----

LocationWorldSequence::LocationWorldSequence(LocationControl& control, bool bakeMesh)
    : control_(&control), bakeMesh_(bakeMesh) {}

void LocationWorldSequence::Reset() {
    throw hm::core::NotSupportedException("A location generation cannot be reset");
}

bool LocationWorldSequence::MoveNext() {
    LocationControl* control = control_.Get();
    // Moving to Done here keeps the cases below from using a null control; the check runs on each
    // advance because the scene can go between two of them.
    if (control == nullptr) stage_ = Stage::Done;  // the control went with its scene
    switch (stage_) {
        case Stage::Root:
            if (!control->GetSceneObject().ActiveSelf()) {
                stage_ = Stage::Done;
                return false;
            }
            control->UpdateRoot();
            stage_ = Stage::Bounds;
            return true;
        case Stage::Bounds:
            control->UpdateBounds(control->GridWidth(), control->GridHeight());
            stage_ = Stage::Search;
            return true;
        case Stage::Search:
            control->CollectElements();
            stage_ = Stage::References;
            next_ = 0;
            return true;
        case Stage::References: {
            // The list belongs to the control, not to this sequence, so a second sequence's search
            // would replace it while this one is still walking it.
            const auto& elements = control->Elements();
            if (next_ < elements.size()) {
                hm::engine::SceneObject* root = control->GetData().currentRoot.Get();
                // The element or the root may have gone since the search. Such a reference is
                // passed over but still uses up one advance, so the number of steps depends only
                // on the list's size.
                if (LocationGeneratorElementReference* reference = elements[next_].Get(); reference && root)
                    reference->Actualize(root->GetTransform());
                ++next_;
                return true;
            }
            // Reached on the advance after the last reference. With two references and no bake,
            // advances 1 to 5 return true and the sixth ends here; with the bake the sixth returns
            // true and the seventh ends.
            if (!bakeMesh_) {
                stage_ = Stage::Done;
                return false;
            }
            control->BakeMesh();
            stage_ = Stage::Bake;
            return true;
        }
        case Stage::Bake:
        case Stage::Done:
            stage_ = Stage::Done;
            return false;
    }
    return false;
}

// ---- The control ----

void LocationControl::Load(hm::engine::ComponentReader& reader) {
    width_ = reader.Int("width", 1);
    height_ = reader.Int("height", 1);
}

// Only top-level objects are compared. A root with the right name but no control does not end the
// search, so a later root of the same name can still match.
LocationControl* LocationControl::FindInScene(const hm::engine::Scene& scene, std::string_view controlRootName) {
    for (hm::engine::SceneObject* root : scene.GetRootObjects())
        if (root->Name() == controlRootName)
            if (LocationControl* control = root->GetComponent<LocationControl>()) return control;
    return nullptr;
}

void LocationControl::OnEnable() { current_ = this; }

void LocationControl::OnDisable() { current_.Reset(); }

void LocationControl::UpdateWorld() {
    LocationWorldSequence sequence = UpdateWorldAsync(true);
    while (sequence.MoveNext()) {
    }
}

void LocationControl::UpdateRoot() {
    // A root that still exists is kept, and with it the walls and copies below it; a new one is
    // made only when the reference is empty.
    if (data_.currentRoot) return;
    hm::engine::SceneObject& root = Scenes().CreateObject(kRootName);
    root.SetTag(EDITOR_ROOT_OBJECT_TAG);
    root.AddComponent<LocationControlRoot>();
    data_.currentRoot = &root;
}

hm::engine::Transform& LocationControl::CreateBound(glm::vec3 scale) {
    hm::engine::SceneObject* root = data_.currentRoot.Get();
    // Without a root the wall gets no parent, so UpdateRoot has to run before UpdateBounds for the
    // walls to belong to the generated location.
    hm::engine::SceneObject& bound = Scenes().CreateObject(kBoundName, root ? &root->GetTransform() : nullptr);
    bound.GetTransform().SetLocalScale(scale);
    bound.SetLayer(kBoundLayer);
    bound.AddComponent<hm::engine::BoxCollider>();
    return bound.GetTransform();
}

void LocationControl::UpdateBounds(std::int32_t width, std::int32_t height) {
    const auto ensure = [this](hm::engine::Ref<hm::engine::SceneObject>& bound, glm::vec3 scale) {
        // Only a missing wall is created and scaled. The positions below are set on every call, so
        // existing walls still follow a changed width or height.
        if (!bound) bound = &CreateBound(scale).GetSceneObject();
        return &bound->GetTransform();
    };
    hm::engine::Transform* top = ensure(data_.boundTop, kTopBottomBoundScale);
    hm::engine::Transform* bottom = ensure(data_.boundBottom, kTopBottomBoundScale);
    hm::engine::Transform* left = ensure(data_.boundLeft, kLeftRightBoundScale);
    hm::engine::Transform* right = ensure(data_.boundRight, kLeftRightBoundScale);
    // An odd count puts the extra cell on the -z side (rows) and the +x side (columns).
    const float h = static_cast<float>(height) / 2.0f;
    const float w = static_cast<float>(width) / 2.0f;
    const float inset = kBoundThickness * 0.5f;
    // The inset of 37.5 moves the centre outward so that the inner face lies on the field's edge.
    // With height 5, h is 2.5: the top centre is at 2 * 2.5 + 37.5 = 42.5 with its face at z = 5,
    // and the bottom centre is at -45 with its face at z = -7.5, which leaves five cells between
    // them.
    top->SetPosition({0.0f, 0.0f, std::floor(h) * FIELD_STEP + inset});
    bottom->SetPosition({0.0f, 0.0f, -(std::ceil(h) * FIELD_STEP + inset)});
    left->SetPosition({-(std::floor(w) * FIELD_STEP + inset), 0.0f, 0.0f});
    right->SetPosition({std::ceil(w) * FIELD_STEP + inset, 0.0f, 0.0f});
}

void LocationControl::CollectElements() {
    // Cleared first, so a repeated search neither lists a reference twice nor keeps one that has
    // since been disabled.
    elements_.clear();
    for (LocationGeneratorElementReference* reference :
         GetSceneObject().GetComponentsInChildren<LocationGeneratorElementReference>(false))
        if (reference->Enabled()) elements_.emplace_back(reference);
}

// ---- Hooks ----

void LocationGeneratorHooks::DestroyObject(hm::engine::SceneObject& object) { Scenes().Destroy(object); }

void LocationGeneratorHooks::EditorOnlyUpdateWorldNextFrame(LocationControl&) {
    hm::core::Log::Error("EditorOnlyUpdateWorldNextFrame not supported at runtime");
}

// ---- The slicer ----

LocationGenerationSlicer::LocationGenerationSlicer(LocationControl& control, bool bakeMesh, double budgetSeconds,
                                                   const hm::core::ITimeSource* clock)
    : sequence_(control.UpdateWorldAsync(bakeMesh)),
      budgetSeconds_(budgetSeconds),
      clock_(clock ? clock : &hm::core::Clocks::Real()) {}

bool LocationGenerationSlicer::Slice() {
    // Calls after the end change no counter, so StepsInLastSlice keeps the value of the slice that
    // finished.
    if (done_) return false;
    ++slices_;
    stepsInLastSlice_ = 0;
    const double start = clock_->Seconds();
    // Time is checked after a step, never during one, so a slice can overrun by its last step.
    // With a budget of 0.02 s and steps of 0.008 s, three steps run and the slice ends at 0.024 s;
    // a budget of 0 gives exactly one step.
    do {
        const bool more = sequence_.MoveNext();
        // The advance that reports the end is counted too, so Steps() finishes one above the
        // number of advances that returned true.
        ++steps_;
        ++stepsInLastSlice_;
        if (!more) {
            done_ = true;
            return false;
        }
    } while (clock_->Seconds() - start < budgetSeconds_);
    return true;
}

}  // namespace BWK::Hollowmere::Scripts::LocationGenerator
