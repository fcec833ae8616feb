/*
 * Constructs routes and turns a route's page builder into the widget to show. BuildPage runs the
 * page builder first and then, if asked to and if the setup has one, passes the result through the
 * transition builder along with the route's animations.
 */
#include "platform/ui/navigation/Route.h"

#include "platform/core/Exceptions.h"

namespace hm::ui {

Route::Route(Setup setup) : setup_(std::move(setup)) {
    // The test reads the member because the parameter has already been moved from. BuildPage
    // relies on it and calls the page builder unchecked.
    if (!setup_.page) throw core::ArgumentNullException("page");
}

WidgetPtr Route::BuildPage(BuildContext& context, bool withTransition) const {
    WidgetPtr page = setup_.page(context);
    if (!withTransition || !setup_.transition) return page;
    return setup_.transition(context, animations_, std::move(page));
}

RoutePtr FadeRoute(RouteSettings settings, WidgetBuilder page, float transitionDuration, float reverseTransitionDuration) {
    return std::make_shared<Route>(Route::Setup{.settings = std::move(settings),
                                                .page = std::move(page),
                                                .transition = Transitions::Fade(),
                                                .transitionDuration = transitionDuration,
                                                .reverseTransitionDuration = reverseTransitionDuration});
}

RoutePtr PlainRoute(RouteSettings settings, WidgetBuilder page) {
    return std::make_shared<Route>(Route::Setup{.settings = std::move(settings), .page = std::move(page)});
}

}  // namespace hm::ui
