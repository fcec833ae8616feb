#pragma once
// The short popups that introduce a level's notable units before it runs, pushed by the root
// flow as "boss_reveal" (the level's bosses, while the level does not run yet) and "unit_reveal"
// (each unit type met for the first time in this run of the app). No button: each names its
// units, moves the camera to them and closes itself (`OnClose`).
//
// BossRevealState: a frame after it opens, the camera is sent to every unit on the field whose
// type is one of `UnitKeys` (in entity order: the last one decides where it ends), then after 3 s
// of game time it closes. `UnitNames` are the localized "Unit_<key>" texts joined by spaces;
// `Seconds` the campaign's ("Location") time limit at its current level, copied when it opens.
// View "BossRevealView": "unit_key" = the names, "minutes" = "M:SS" (90 s: "1:30").
//
// UnitRevealState: the same for one `UnitKey`, the camera sent to the first such unit only,
// closing after 2 s. View "UnitRevealView": "unit_key" = the key itself.
//
// Without a matching unit the camera stays where it is; the popup closes all the same.
//
// ReturnToLevelFraming: once the reveals are over, the camera eases back to where the level
// framed its town, so a player starts with the whole town in view; it is done when the camera
// stands there, or after kFramingWaitFrames frames, whichever comes first.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/reactive/Lifetime.h"
#include "platform/tasks/Task.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/Widget.h"
#include "platform/ui/views/View.h"
#include "platform/ui/views/ViewState.h"

namespace Velloran::StyleComponents {
class ViewStyleSet;
}
namespace BWK::Hollowmere::ECS::Code::Camera {
class CameraMovementSystem;
}

namespace BWK::Hollowmere::UI::Code::Widgets {

inline constexpr int kFramingWaitFrames = 180;

// `camera` may be null: done at once.
hm::tasks::Task<> ReturnToLevelFraming(ECS::Code::Camera::CameraMovementSystem* camera, hm::reactive::Lifetime lifetime);

class BossRevealWidget final : public hm::ui::StatefulWidget {
public:
    explicit BossRevealWidget(std::vector<std::string> unitKeys = {}) : UnitKeys(std::move(unitKeys)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<BossRevealWidget>(); }

    std::vector<std::string> UnitKeys;
    std::function<void()> OnClose{};  // may be empty
};

class UnitRevealWidget final : public hm::ui::StatefulWidget {
public:
    explicit UnitRevealWidget(std::string unitKey = {}) : UnitKey(std::move(unitKey)) {}
    std::unique_ptr<hm::ui::State> CreateState() override { return hm::ui::StateProvider::Create<UnitRevealWidget>(); }

    std::string UnitKey;
    std::function<void()> OnClose{};  // may be empty
};

class IBossRevealState {
public:
    virtual ~IBossRevealState() = default;
    virtual std::string UnitNames() const = 0;
    virtual std::int32_t Seconds() const = 0;
};

class IUnitRevealState {
public:
    virtual ~IUnitRevealState() = default;
    virtual std::string UnitKey() const = 0;
};

class BossRevealState final : public hm::ui::ViewState<BossRevealWidget>, public IBossRevealState {
public:
    static constexpr const char* kMainLocationKey = "Location";
    static constexpr const char* kUnitNamePrefix = "Unit_";
    static constexpr double kShowSeconds = 3.0;  // game time

    // `camera` may be null: nothing moves.
    BossRevealState(hm::ui::ViewReference view, ECS::Code::Camera::CameraMovementSystem* camera);

    std::string UnitNames() const override;
    std::int32_t Seconds() const override { return seconds_; }
    void InitState() override;

private:
    hm::tasks::Task<> Reveal();

    ECS::Code::Camera::CameraMovementSystem* camera_;
    std::int32_t seconds_ = 0;
};

class UnitRevealState final : public hm::ui::ViewState<UnitRevealWidget>, public IUnitRevealState {
public:
    static constexpr double kShowSeconds = 2.0;  // game time

    UnitRevealState(hm::ui::ViewReference view, ECS::Code::Camera::CameraMovementSystem* camera);

    std::string UnitKey() const override { return Widget().UnitKey; }
    void InitState() override;

private:
    hm::tasks::Task<> Reveal();

    ECS::Code::Camera::CameraMovementSystem* camera_;
};

}  // namespace BWK::Hollowmere::UI::Code::Widgets

namespace BWK::Hollowmere::UI::Code::Views {

class BossRevealView final : public hm::ui::ViewOf<Widgets::IBossRevealState> {
public:
    BossRevealView();
    ~BossRevealView() override;

protected:
    void Awake() override;
    void Render(Widgets::IBossRevealState& state) override;

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

class UnitRevealView final : public hm::ui::ViewOf<Widgets::IUnitRevealState> {
public:
    UnitRevealView();
    ~UnitRevealView() override;

protected:
    void Awake() override;
    void Render(Widgets::IUnitRevealState& state) override;

private:
    std::unique_ptr<Velloran::StyleComponents::ViewStyleSet> styles_;
};

// "{0}:{1:00}" of whole minutes and the seconds left: 90 gives "1:30", 0 "0:00".
std::string MinutesText(std::int32_t seconds);

}  // namespace BWK::Hollowmere::UI::Code::Views
