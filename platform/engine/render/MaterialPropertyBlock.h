#pragma once
// Per-renderer shader values by property name ("_OverlayData", "_AnimTime" ...): floats and
// four-component vectors. A renderer keeps one block; callers read it, change it and write it
// back, so several writers share it.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace hm::engine {

class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetVector(const std::string& name, glm::vec4 value) { vectors_[name] = value; }
    // 0 / the zero vector when the block has no such value.
    float GetFloat(std::string_view name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.0f : it->second;
    }
    glm::vec4 GetVector(std::string_view name) const {
        auto it = vectors_.find(name);
        return it == vectors_.end() ? glm::vec4(0.0f) : it->second;
    }
    // The vector of that name, nullptr when the block has none (one lookup for hot paths).
    const glm::vec4* FindVector(std::string_view name) const {
        auto it = vectors_.find(name);
        return it == vectors_.end() ? nullptr : &it->second;
    }
    bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
    bool HasVector(std::string_view name) const { return vectors_.find(name) != vectors_.end(); }
    bool IsEmpty() const { return floats_.empty() && vectors_.empty(); }
    void Clear() {
        floats_.clear();
        vectors_.clear();
    }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, glm::vec4, std::less<>> vectors_;
};

}  // namespace hm::engine
