#pragma once
// Names of the 32 object layers, and masks built from them. Layer 0 is "Default"; the engine's
// defaults also name 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI"; scenes and
// settings name the others. A mask has bit n set for layer n.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace hm::engine {

class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int kUI = 5;
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

    Layers();

    // -1 when no layer has the name.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed or out-of-range layer.
    std::string LayerToName(int layer) const;
    // Throws core::ArgumentOutOfRangeException outside 0..31.
    void SetName(int layer, std::string name);
    // The mask of the named layers; unknown names add nothing.
    int GetMask(std::initializer_list<std::string_view> names) const;

private:
    std::array<std::string, kCount> names_;
};

}  // namespace hm::engine
