#pragma once
// The base of everything the engine hands out by identity: scene objects, components and assets.
//
// Every object gets an instance id when it is made: nonzero, never reused during the run (so a
// pool or a cache may key on it). `Ref<T>` (Ref.h) watches an object's life token and turns
// empty when the object is gone, which is how callers ask "does it still exist".

#include <memory>
#include <string>

namespace hm::engine {

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int InstanceId() const { return instanceId_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Shared with every Ref to this object; false once the object is gone.
    const std::shared_ptr<bool>& LifeToken() const { return life_; }

protected:
    explicit Object(std::string name = {});

private:
    int instanceId_;
    std::string name_;
    std::shared_ptr<bool> life_;
};

}  // namespace hm::engine
