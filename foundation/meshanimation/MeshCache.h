#pragma once
// The meshes prepared for the vertex-animation shader in this run: `GenerateSecondaryUv` writes
// each vertex's index into texture-coordinate channel 1 ((index, 0) per vertex) so the shader
// finds its row of the baked texture, once per mesh however many animators share it. Meshes
// are known by instance id, which is never reused in a run.

#include <unordered_set>

#include "platform/engine/render/Mesh.h"

namespace Velloran::MeshAnimation {

class MeshCache {
public:
    static constexpr int kIndexChannel = 1;

    static void GenerateSecondaryUv(hm::engine::Mesh& mesh);
    static const std::unordered_set<int>& CachedUv();
    // Forgets every mesh (tests).
    static void ResetForTests();
};

}  // namespace Velloran::MeshAnimation
