/*
 * Registers a console action that gives each zombie card a point, fetching the card model only
 * when the action runs.
 */
#include "meta/console/QuillonZombieCards.h"

#include "meta/progression/ZombieCardsModel.h"
#include "platform/core/DebugConsole.h"
#include "platform/core/Log.h"

namespace BWK::Hollowmere::Scripts::Console {

void QuillonZombieCards::Setup(std::function<ECS::Code::ZombieCollection::ZombieCardsModel*()> cards) {
    // The callback is moved into the action, which therefore owns it after Setup returns.
    hm::core::DebugConsole::RegisterAction(kActionName, [cards = std::move(cards)] {
        ECS::Code::ZombieCollection::ZombieCardsModel* model = cards ? cards() : nullptr;
        if (model == nullptr) {
            hm::core::Log::Warning("QuillonZombieCards", "No zombie cards yet: nothing unlocked");
            return;
        }
        UnlockAll(*model);
    });
}

void QuillonZombieCards::UnlockAll(ECS::Code::ZombieCollection::ZombieCardsModel& cards) {
    // Cards already revealed are not skipped, so each further run adds another point to them.
    for (ECS::Code::ZombieCollection::ZombieCardModel* card : cards.Values()) card->AddPoints(1);
}

}  // namespace BWK::Hollowmere::Scripts::Console
