/*
 * Runs a world's initializers and systems and manages their lifetime. Add appends an entry that is
 * not awake, RunPhase wakes new entries and then updates one phase's systems, and removal disposes
 * an entry and marks it removed. Marked entries stay in items_ until running_ is back to 0 and
 * Sweep erases them, so index loops and raw item pointers hold while item code adds or removes
 * items.
 */
#include "platform/ecs/SystemsGroup.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <algorithm>
#include <exception>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/World.h"

namespace hm::ecs {
namespace {

template <class F>
void Guarded(F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        core::Log::Exception(error);
    }
}

}  // namespace

SystemsGroup::~SystemsGroup() { Dispose(); }

void SystemsGroup::Add(std::shared_ptr<Initializer> item) {
    if (!item) throw core::ArgumentNullException("[ECS] Cannot add a null system");
    if (item->world_ != nullptr) {
        throw core::InvalidOperationException("[ECS] The system already belongs to a systems group");
    }
    // world_ doubles as the membership mark tested above; DisposeItem clears it, so a removed item
    // can be added again.
    item->world_ = world_;
    // Read before the move below leaves item null.
    SystemPhase phase = item->Phase();
    items_.push_back(Item{std::move(item), phase});
    hasNew_ = true;
}

void SystemsGroup::Remove(Initializer& item) {
    for (size_t i = 0; i < items_.size(); ++i) {
        // An item removed and added again before the sweep has two entries; the old one must be
        // passed over.
        if (items_[i].item.get() != &item || items_[i].removed) continue;
        DisposeItem(i);
        break;
    }
    if (running_ == 0 && needsSweep_) Sweep();
}

bool SystemsGroup::Contains(const Initializer& item) const {
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& entry) { return entry.item.get() == &item && !entry.removed; });
}

size_t SystemsGroup::Size() const {
    return static_cast<size_t>(
        std::count_if(items_.begin(), items_.end(), [](const Item& entry) { return !entry.removed; }));
}

std::vector<std::string> SystemsGroup::ItemNames() const {
    std::vector<std::string> names;
    for (const Item& entry : items_) {
        if (entry.removed) continue;
        const Initializer& item = *entry.item;
        const char* mangled = typeid(item).name();
        int status = 0;
        // __cxa_demangle returns malloc memory, hence free as the deleter; if it fails, the
        // mangled name is listed.
        std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
        names.emplace_back(status == 0 && demangled ? demangled.get() : mangled);
    }
    return names;
}

void SystemsGroup::RunPhase(SystemPhase phase, float deltaTime) {
    ++running_;
    if (hasNew_) AwakeNew();
    // By index: a system may add items, which wait for the next phase (they are not awake).
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].phase != phase || !items_[i].awake || items_[i].removed) continue;
        // The cast holds because callers pass Update, Fixed or Late, so an Initializer entry never
        // matches.
        auto* system = static_cast<System*>(items_[i].item.get());
        if (!system->Enabled()) continue;
        Guarded([&] { system->OnUpdate(deltaTime); });
        world_->Refresh();
    }
    --running_;
    if (running_ == 0 && needsSweep_) Sweep();
}

void SystemsGroup::AwakeNew() {
    hasNew_ = false;
    // Initializers first, then systems, each in the order added. Awaking may add more items;
    // those wait for the next phase.
    const size_t count = items_.size();
    for (bool initializers : {true, false}) {
        for (size_t i = 0; i < count; ++i) {
            Item& entry = items_[i];
            if (entry.awake || entry.removed) continue;
            if ((entry.phase == SystemPhase::Initializer) != initializers) continue;
            // Set before the call, so an OnAwake that throws is not retried and the item still
            // gets its Dispose.
            entry.awake = true;
            Initializer* item = entry.item.get();
            Guarded([&] { item->OnAwake(); });
            world_->Refresh();
        }
    }
    if (items_.size() != count) hasNew_ = true;
}

void SystemsGroup::DisposeItem(size_t index) {
    // Copies first: Dispose may add items, which moves the vector.
    Item& entry = items_[index];
    std::shared_ptr<Initializer> item = entry.item;
    bool awake = entry.awake;
    entry.awake = false;
    // Marked before Dispose runs, so an item that removes itself there is not disposed twice.
    entry.removed = true;
    needsSweep_ = true;
    if (awake) Guarded([&] { item->Dispose(); });
    item->world_ = nullptr;
}

void SystemsGroup::Sweep() {
    needsSweep_ = false;
    std::erase_if(items_, [](const Item& entry) { return entry.removed; });
}

void SystemsGroup::Dispose() {
    // Holds off a Sweep from a nested Remove, which would shift entries under the index loop.
    ++running_;
    for (SystemPhase phase : {SystemPhase::Update, SystemPhase::Fixed, SystemPhase::Late, SystemPhase::Initializer}) {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i].phase != phase || items_[i].removed) continue;
            DisposeItem(i);
        }
    }
    --running_;
    if (running_ == 0 && needsSweep_) Sweep();
    hasNew_ = false;
}

}  // namespace hm::ecs
