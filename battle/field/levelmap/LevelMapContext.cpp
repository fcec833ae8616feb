/*
 * Reads the four template names from the asset and turns each into a template the first time it is
 * asked for.
 */
#include "battle/field/levelmap/LevelMapContext.h"

#include "foundation/install/ScriptableReferences.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"

namespace BWK::Hollowmere::ECS::Code::LevelMap {

void LevelMapContext::ReadFields(hm::engine::AssetReader& reader) {
    names_.completedLevel = reader.String("completedLevel");
    names_.newLevel = reader.String("newLevel");
    names_.bossLevel = reader.String("bossLevel");
    names_.currentLevel = reader.String("currentLevel");
}

// `cache` is the calling accessor's own mutable slot, so a const context can fill it. A load that
// throws leaves the slot empty, and the next call tries again.
LevelMapContext::Template LevelMapContext::Load(const std::string& name, Template& cache) const {
    if (cache) return cache;
    if (name.empty()) throw hm::core::InvalidOperationException("LevelMapContext '" + Name() + "' lacks a marker template");
    cache = hm::engine::Engine::Instance().GetAssets().Load<hm::engine::SceneTemplate>(name);
    return cache;
}

}  // namespace BWK::Hollowmere::ECS::Code::LevelMap
