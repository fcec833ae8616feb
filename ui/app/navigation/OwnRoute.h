#pragma once
// Routes whose page closes itself: the page's callbacks pop exactly the route the page sits in,
// and only while that route is still on its navigator's stack, never whatever happens to be on
// top. A route that has already gone (a flow popped from outside, say) is left alone, and the
// route of a popup that others were pushed on top of leaves from under them.
//
//   RoutePtr route = OwnFadeRoute({"stats", ModalType::Popup}, 0.1f, 0.1f, [](const OwnRoutePtr& own) {
//       auto page = std::make_shared<StatsWidget>();
//       page->OnClose = PopOwn(own);
//       return page;
//   });
//
// The route holds its page builder, which holds the handle; the handle holds the route weakly.

#include <any>
#include <functional>
#include <memory>
#include <utility>

#include "platform/ui/navigation/Navigator.h"
#include "platform/ui/navigation/Route.h"
#include "ui/app/navigation/Routes.h"

namespace BWK::Hollowmere::UI::Code {

struct OwnRoute {
    std::weak_ptr<hm::ui::Route> route;
};
using OwnRoutePtr = std::shared_ptr<OwnRoute>;

// Pops the handle's route with `result` while it is on a stack; otherwise does nothing.
inline std::function<void()> PopOwn(const OwnRoutePtr& own, std::any result = {}) {
    return [own, result] {
        const hm::ui::RoutePtr route = own->route.lock();
        if (!route) return;
        if (hm::ui::NavigatorState* navigator = route->Navigator()) navigator->Pop(route, result);
    };
}

// The route `make(own)` returns, `own` being that route's own handle.
template <class MakeRoute>
hm::ui::RoutePtr WithOwnRoute(MakeRoute make) {
    const auto own = std::make_shared<OwnRoute>();
    hm::ui::RoutePtr route = make(own);
    own->route = route;
    return route;
}

// A `FadeRoute` whose page is `makePage(own)`, built each time the route builds its page.
template <class MakePage>
hm::ui::RoutePtr OwnFadeRoute(hm::ui::RouteSettings settings, float in, float out, MakePage makePage) {
    return WithOwnRoute([&](const OwnRoutePtr& own) {
        return std::make_shared<FadeRoute>(
            std::move(settings), [own, makePage](hm::ui::BuildContext&) -> hm::ui::WidgetPtr { return makePage(own); },
            in, out);
    });
}

// A `FadeRoute` showing a new flow widget `TFlow(args...)` that pops the route when it completes.
template <class TFlow, class... Args>
hm::ui::RoutePtr OwnFlowFadeRoute(hm::ui::RouteSettings settings, float in, float out, Args... args) {
    return OwnFadeRoute(std::move(settings), in, out, [args...](const OwnRoutePtr& own) {
        auto flow = std::make_shared<TFlow>(args...);
        flow->OnComplete = PopOwn(own);
        return flow;
    });
}

}  // namespace BWK::Hollowmere::UI::Code
