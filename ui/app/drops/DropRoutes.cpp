/*
 * Builds the routes for the reward pages and adds drops to the pending queue. Each builder gives
 * its route a factory that holds the page's data; when the factory runs, it makes the page and
 * sets the callback that pops that route. The callback needs the route, so it can only be set
 * inside the factory. `QueuePendingDrop` is separate from the routes and works on the list it is
 * given.
 */
#include "ui/app/drops/DropRoutes.h"

#include <memory>
#include <utility>

#include "foundation/globals/GlobalsSaveControl.h"
#include "ui/app/drops/DropFlows.h"
#include "ui/app/drops/DropWidgets.h"
#include "ui/app/navigation/OwnRoute.h"

namespace BWK::Hollowmere::UI::Code {

using hm::ui::ModalType;
using Velloran::DropSystem::Drop;

hm::ui::RoutePtr DropRoutes::BuildUnitDropFlowRoute(bool watchAd, Drop drop, std::string dropGuid) {
    // The arguments are moved into the factory but copied from there into the page. The captures
    // are const, so running the factory again would give a page with the same contents.
    return OwnFadeRoute({"unit_drop", ModalType::Popup}, kFade, kFade,
                        [watchAd, drop = std::move(drop), dropGuid = std::move(dropGuid)](const OwnRoutePtr& own) {
                            auto flow = std::make_shared<Widgets::UnitDropFlow>(watchAd, drop, dropGuid);
                            flow->OnComplete = PopOwn(own);
                            return flow;
                        });
}

hm::ui::RoutePtr DropRoutes::BuildEventDropFlowRoute(std::vector<Drop> drops) {
    return OwnFadeRoute({"event_drop", ModalType::Popup}, kFade, kFade, [drops = std::move(drops)](const OwnRoutePtr& own) {
        auto flow = std::make_shared<Widgets::EventDropFlow>(drops);
        flow->OnComplete = PopOwn(own);
        return flow;
    });
}

hm::ui::RoutePtr DropRoutes::BuildLocationDropWindowRoute(Drop drop) {
    return OwnFadeRoute({"location_drop_window", ModalType::Fullscreen}, kFade, kFade,
                        [drop = std::move(drop)](const OwnRoutePtr& own) {
                            auto window = std::make_shared<Widgets::LocationDropWindowWidget>(drop);
                            // `LocationDropWindowState::Close` runs this callback.
                            window->Close = PopOwn(own);
                            return window;
                        });
}

void DropRoutes::QueuePendingDrop(Velloran::DropSystem::GlobalVariableListPendingDrop& pendingDrops, Drop drop,
                                  Velloran::DropSystem::DropSourceType sourceType, std::string sourceName,
                                  std::optional<std::string> sourceKey) {
    // The drop is added before the save, so that the save includes the new entry.
    pendingDrops.Add(std::move(drop), sourceType, std::move(sourceName), std::move(sourceKey));
    Skerrow::Globals::GlobalsSaveControl::Save();
}

}  // namespace BWK::Hollowmere::UI::Code
