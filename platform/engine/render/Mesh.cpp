/*
 * Guards and stores a mesh's texture-coordinate channels; reads and writes share one range check,
 * because indexing the array does none.
 */
#include "platform/engine/render/Mesh.h"

#include "platform/core/Exceptions.h"

namespace hm::engine {
namespace {

void CheckChannel(int channel) {
    if (channel < 0 || channel >= Mesh::kUvChannels)
        throw core::ArgumentOutOfRangeException("UV channel " + std::to_string(channel) + " is outside 0.." +
                                                std::to_string(Mesh::kUvChannels - 1));
}

}  // namespace

const std::vector<glm::vec2>& Mesh::GetUVs(int channel) const {
    CheckChannel(channel);
    return uvs_[static_cast<size_t>(channel)];
}

void Mesh::SetUVs(int channel, std::vector<glm::vec2> uvs) {
    CheckChannel(channel);
    uvs_[static_cast<size_t>(channel)] = std::move(uvs);
    // Counted after the check, so a rejected channel leaves the count as it was.
    ++uvWrites_;
}

}  // namespace hm::engine
