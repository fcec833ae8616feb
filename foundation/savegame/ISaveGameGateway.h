#pragma once
// Where the saved-game set lives: the cloud gateway (games service plus local mirror) or the
// local gateway (preferences only).

#include <functional>
#include <string>

namespace Brindlewick::Modules::SaveGame {

class ISaveGameGateway {
public:
    virtual ~ISaveGameGateway() = default;
    virtual void Save() = 0;
    // Exactly one of the callbacks runs, once.
    virtual void Load(std::function<void()> onCompleted, std::function<void()> onFailed) = 0;
    virtual void SetString(const std::string& key, const std::string& serializedValue) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual std::string GetString(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void ResetData() = 0;
    // Called every frame while a load is pending; gateways that wait on outside answers give up
    // here once they have waited too long.
    virtual void Poll() {}
};

}  // namespace Brindlewick::Modules::SaveGame
