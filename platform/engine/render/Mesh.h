#pragma once
// Mesh data as far as game code touches it: vertex positions and texture-coordinate channels
// (0..7). Nothing is drawn from it here; a renderer's `MeshFilter` holds the shared mesh so code
// that prepares meshes for a shader (vertex-animation indices in channel 1) can write it.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/Object.h"

namespace hm::engine {

class Mesh final : public Object {
public:
    static constexpr int kUvChannels = 8;

    explicit Mesh(std::string name = {}, std::vector<glm::vec3> vertices = {})
        : Object(std::move(name)), vertices_(std::move(vertices)) {}

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<glm::vec3>& Vertices() const { return vertices_; }
    void SetVertices(std::vector<glm::vec3> vertices) { vertices_ = std::move(vertices); }

    // Throws core::ArgumentOutOfRangeException for a channel outside 0..7.
    const std::vector<glm::vec2>& GetUVs(int channel) const;
    void SetUVs(int channel, std::vector<glm::vec2> uvs);
    // How many times channel data was written (tests of code that must write once).
    int UvWrites() const { return uvWrites_; }

private:
    std::vector<glm::vec3> vertices_;
    std::array<std::vector<glm::vec2>, kUvChannels> uvs_{};
    int uvWrites_ = 0;
};

// The mesh holder of a renderer's object.
class MeshFilter : public Component {
public:
    const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace hm::engine
