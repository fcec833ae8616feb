/*
 * Writes vertex indices into a mesh's UV channel, using one process-wide set of instance ids to do
 * so once per mesh.
 */
#include "foundation/meshanimation/MeshCache.h"

#include <vector>

namespace Velloran::MeshAnimation {
namespace {

std::unordered_set<int>& Cached() {
    static std::unordered_set<int> cached;
    return cached;
}

}  // namespace

void MeshCache::GenerateSecondaryUv(hm::engine::Mesh& mesh) {
    // insert gives false for an id already present, so a repeated call leaves the mesh untouched.
    if (!Cached().insert(mesh.InstanceId()).second) return;
    std::vector<glm::vec2> uvs(static_cast<size_t>(mesh.VertexCount()));
    // Vertex 5 gets (5, 0).
    for (size_t i = 0; i < uvs.size(); ++i) uvs[i] = glm::vec2(static_cast<float>(i), 0.0f);
    mesh.SetUVs(kIndexChannel, std::move(uvs));
}

const std::unordered_set<int>& MeshCache::CachedUv() { return Cached(); }

void MeshCache::ResetForTests() { Cached().clear(); }

}  // namespace Velloran::MeshAnimation
