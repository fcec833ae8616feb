/*
 * Keeps one process-wide factory function, which registration replaces and Create calls with the
 * channels.
 */
#include "services/notifications/GameNotificationsPlatformFactory.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Brindlewick::Modules::Notifications {
namespace {

GameNotificationsPlatformFactory::FactoryMethod& Stored() {
    // Built on first use, so a registration made during static initialization in another source
    // file finds it ready.
    static GameNotificationsPlatformFactory::FactoryMethod factory;
    return factory;
}

}  // namespace

void GameNotificationsPlatformFactory::RegisterFactoryMethod(const std::string& typeName, FactoryMethod factoryMethod) {
    Stored() = std::move(factoryMethod);
    hm::core::Log::Info(typeName + " registered.");
}

std::unique_ptr<IGameNotificationsPlatform> GameNotificationsPlatformFactory::Create(
    const std::vector<GameNotificationChannel>& channels) {
    // An empty std::function would throw std::bad_function_call when called; this test gives a
    // clearer error first.
    if (!Stored())
        throw hm::core::InvalidOperationException("Failed to create GameNotifications. Current platform not supported");
    return Stored()(channels);
}

bool GameNotificationsPlatformFactory::HasFactory() { return static_cast<bool>(Stored()); }

void GameNotificationsPlatformFactory::ResetForTests() { Stored() = nullptr; }

}  // namespace Brindlewick::Modules::Notifications
