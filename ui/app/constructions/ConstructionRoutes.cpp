/*
 * Wraps each construction flow in a fading popup route and passes the key on unchecked, so a key
 * without a row fails only once the flow runs.
 */
#include "ui/app/constructions/ConstructionRoutes.h"

#include <utility>

#include "ui/app/constructions/ConstructionFlows.h"
#include "ui/app/navigation/OwnRoute.h"

namespace BWK::Hollowmere::UI::Code {

using hm::ui::ModalType;

hm::ui::RoutePtr ConstructionRoutes::BuildBeginConstructionFlow(std::string constructionKey) {
    return OwnFlowFadeRoute<Widgets::BeginConstructionFlow>({"begin_construction_flow", ModalType::Popup}, kFade, kFade,
                                                            std::move(constructionKey));
}

// This route can open while the begin flow is still waiting: that flow tries again only after this
// one is popped.
hm::ui::RoutePtr ConstructionRoutes::BuildFinishConstructionPurchase(std::string constructionKey) {
    return OwnFlowFadeRoute<Widgets::FinishConstructionPurchaseFlow>({"finish_construction_flow", ModalType::Popup},
                                                                     kFade, kFade, std::move(constructionKey));
}

}  // namespace BWK::Hollowmere::UI::Code
