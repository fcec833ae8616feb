#pragma once
// An ordered set of initializers and systems that a world runs under one order key (a scene
// installer makes one). The world runs its groups in ascending key order, phase by phase:
//
//   Update(dt):      awake what is new (initializers first, then systems, each in the order
//                    added), then every enabled update system in the order added
//   FixedUpdate(dt): awake what is new, then every enabled fixed system
//   LateUpdate(dt):  awake what is new, then every enabled late system
//
// and refreshes its filters after every OnAwake and OnUpdate. An exception from a system is
// logged and the group goes on. Removing an item disposes it (if it awoke); removing during a
// phase takes effect after the item's turn.

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "platform/ecs/System.h"

namespace hm::ecs {

class World;

class SystemsGroup {
public:
    SystemsGroup(hm::ecs::World* world, int order) : world_(world), order_(order) {}
    ~SystemsGroup();
    SystemsGroup(const SystemsGroup&) = delete;
    SystemsGroup& operator=(const SystemsGroup&) = delete;

    int Order() const { return order_; }
    hm::ecs::World& World() const { return *world_; }

    // Adds an initializer or a system; its phase comes from its class. Throws
    // InvalidOperationException when the item already belongs to a group.
    void Add(std::shared_ptr<Initializer> item);
    template <class T, class... Args>
    std::shared_ptr<T> Add(Args&&... args) {
        auto item = std::make_shared<T>(std::forward<Args>(args)...);
        Add(item);
        return item;
    }
    // Disposes the item if it awoke and takes it out; an item of another group is ignored.
    void Remove(Initializer& item);
    bool Contains(const Initializer& item) const;
    size_t Size() const;
    // The live items' type names ("hm::ecs::...System"), in the order added (for debugging tools).
    std::vector<std::string> ItemNames() const;

    // Driven by the world.
    void Update(float deltaTime) { RunPhase(SystemPhase::Update, deltaTime); }
    void FixedUpdate(float deltaTime) { RunPhase(SystemPhase::Fixed, deltaTime); }
    void LateUpdate(float deltaTime) { RunPhase(SystemPhase::Late, deltaTime); }
    // Disposes every awake item (update, fixed, late systems, then initializers, each in the order
    // added) and empties the group.
    void Dispose();

private:
    struct Item {
        std::shared_ptr<Initializer> item;
        SystemPhase phase;
        bool awake = false;
        bool removed = false;
    };

    void RunPhase(SystemPhase phase, float deltaTime);
    void AwakeNew();
    void DisposeItem(size_t index);
    void Sweep();

    hm::ecs::World* world_;
    int order_;
    std::vector<Item> items_;  // in the order added
    bool hasNew_ = false;
    int running_ = 0;
    bool needsSweep_ = false;
};

}  // namespace hm::ecs
