/*
 * Keeps a name per layer slot and turns names into indices and bit masks by linear search. Names
 * are not forced to be unique: the lowest matching layer wins.
 */
#include "platform/engine/scene/Layers.h"

#include "platform/core/Exceptions.h"

namespace hm::engine {

Layers::Layers() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[kIgnoreRaycast] = "Ignore Raycast";
    names_[4] = "Water";
    names_[kUI] = "UI";
}

int Layers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them, layer 3 by default.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) const {
    if (layer < 0 || layer >= kCount) return {};
    return names_[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount)
        throw core::ArgumentOutOfRangeException("Layer " + std::to_string(layer) + " is outside 0..31");
    names_[static_cast<size_t>(layer)] = std::move(name);
}

int Layers::GetMask(std::initializer_list<std::string_view> names) const {
    // Unsigned, so that layer 31 can be shifted in. "Default" and "UI" give 1 | 32 = 33.
    unsigned mask = 0;
    for (std::string_view n : names)
        if (const int layer = NameToLayer(n); layer >= 0) mask |= 1u << layer;
    return static_cast<int>(mask);
}

}  // namespace hm::engine
