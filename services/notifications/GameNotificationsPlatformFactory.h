#pragma once
// Makes the notifications platform of the device the game runs on. The platform's start-up code
// registers its factory once (a later registration replaces it); the manager calls `Create`
// with the game's channels when it initializes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "services/notifications/GameNotificationChannel.h"
#include "services/notifications/IGameNotificationsPlatform.h"

namespace Brindlewick::Modules::Notifications {

class GameNotificationsPlatformFactory {
public:
    using FactoryMethod =
        std::function<std::unique_ptr<IGameNotificationsPlatform>(const std::vector<GameNotificationChannel>&)>;

    // `typeName` is the platform type's full dotted name; logs "<typeName> registered.".
    static void RegisterFactoryMethod(const std::string& typeName, FactoryMethod factoryMethod);
    // Throws InvalidOperationException "Failed to create GameNotifications. Current platform not
    // supported" when no factory is registered.
    static std::unique_ptr<IGameNotificationsPlatform> Create(const std::vector<GameNotificationChannel>& channels);
    static bool HasFactory();

    // Test teardown: no factory.
    static void ResetForTests();
};

}  // namespace Brindlewick::Modules::Notifications
