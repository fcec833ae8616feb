#include "platform/engine/scene/Object.h"

#include <atomic>

namespace hm::engine {
namespace {

// Ids only need to be unique for the run; nothing depends on their values.
std::atomic<int> g_nextInstanceId{1};

}  // namespace

Object::Object(std::string name)
    : instanceId_(g_nextInstanceId.fetch_add(1)), name_(std::move(name)), life_(std::make_shared<bool>(true)) {}

Object::~Object() { *life_ = false; }

}  // namespace hm::engine
