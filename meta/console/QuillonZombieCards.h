#pragma once
// The debug console's "Unlock all zombie cards": 1 point to every zombie card, which reveals each
// card not yet revealed. The card model belongs to the layers above, which hand it to `Setup`; run
// before it exists, the action logs a warning and changes nothing.

#include <functional>

namespace BWK::Hollowmere::ECS::Code::ZombieCollection {
class ZombieCardsModel;
}

namespace BWK::Hollowmere::Scripts::Console {

class QuillonZombieCards {
public:
    static constexpr const char* kActionName = "Unlock all zombie cards";

    static void Setup(std::function<ECS::Code::ZombieCollection::ZombieCardsModel*()> cards);
    static void UnlockAll(ECS::Code::ZombieCollection::ZombieCardsModel& cards);
};

}  // namespace BWK::Hollowmere::Scripts::Console
