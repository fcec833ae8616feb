#pragma once
// The installer module that logs the player in to the game back end at start-up and publishes
// the back end's player id and display name in two global variables for the leaderboard code.
//
//   KestavoAuthentication::Configure({...});   // the games service and back end, first
//   KestavoModule module({.displayName = &displayName, .kestavoPlayerId = &playerId});
//   // or as an asset: {"type": "KestavoModule", "displayName": "globals/DisplayName",
//   //                  "kestavoPlayerId": "globals/KestavoPlayerId"}   (both required)
//
// Initialization ends when the login succeeds or fails, and never fails itself. A login that
// gives no answer within `kLoginTimeoutSeconds` of real time is logged as an error and the step
// ends anyway; an answer that comes later still publishes the player. The variables keep their
// values when the login fails; the display name changes only when the back end has one.

#include <vector>

#include "foundation/globals/GlobalVariables.h"
#include "foundation/install/ModuleOrder.h"
#include "foundation/install/ScriptableModule.h"
#include "platform/core/Signal.h"
#include "platform/sdk/GameBackend.h"
#include "platform/tasks/CompletionSource.h"

namespace Brindlewick::Modules::Kestavo {

class KestavoModule final : public Velloran::Install::ScriptableModule {
public:
    static constexpr double kLoginTimeoutSeconds = 15.0;

    struct Setup {
        Skerrow::Globals::GlobalVariableString* displayName = nullptr;      // required
        Skerrow::Globals::GlobalVariableString* kestavoPlayerId = nullptr;  // required
    };

    // As the asset loader makes it; see above.
    KestavoModule() = default;
    // The variables must outlive the module. Throws ArgumentNullException naming a missing one.
    explicit KestavoModule(Setup setup);
    ~KestavoModule() override;

    const std::vector<Velloran::Install::ScriptableModule*>& Dependencies() const override { return EmptyDependencies; }
    int Order() const override { return Velloran::Install::ModuleOrder::LongBackgroundTask; }
    void Install(Velloran::Install::InstallContext&) override {}
    hm::tasks::Task<> Initialize(Velloran::Install::InitializationContext& context) override;

    void PerformLogin();

protected:
    void ReadSettings(hm::engine::AssetReader& reader) override;

private:
    void OnLoginSuccess(const hm::sdk::LoginResult& result);
    void OnLoginFail(const std::string& details);
    void Unsubscribe();

    Setup setup_;
    hm::tasks::CompletionSource<> initializationTask_;
    hm::core::SignalToken successToken_ = 0;
    hm::core::SignalToken failToken_ = 0;
};

}  // namespace Brindlewick::Modules::Kestavo
