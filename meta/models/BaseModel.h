#pragma once
// The base of every per-row model: the row's key and its 0-based row index, fixed at
// construction, and the lifetime that owns the model's computed values. Table models pass the
// eternal lifetime, so models and their computed values live for the run.
//
// The row index is the index under which boosts of the row are registered and read, and the
// model's place in `TabrelTableModel::Values()`.

#include <cstdint>
#include <string>
#include <utility>

#include "platform/reactive/Lifetime.h"

namespace BWK::Hollowmere::ECS::Code::Models {

class BaseModel : public hm::reactive::ILifetimeScope {
public:
    BaseModel(hm::reactive::Lifetime lifetime, std::string key, std::int32_t index)
        : lifetime_(std::move(lifetime)), key_(std::move(key)), index_(index) {}
    // Computed values capture the model: it never moves.
    BaseModel(const BaseModel&) = delete;
    BaseModel& operator=(const BaseModel&) = delete;

    hm::reactive::Lifetime Lifetime() const override { return lifetime_; }
    const std::string& Key() const { return key_; }
    std::int32_t Index() const { return index_; }

private:
    hm::reactive::Lifetime lifetime_;
    std::string key_;
    std::int32_t index_;
};

}  // namespace BWK::Hollowmere::ECS::Code::Models
