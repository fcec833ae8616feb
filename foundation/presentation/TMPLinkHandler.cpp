/*
 * Turns a click into a link id through the supplied finder and raises the signal only when an id
 * comes back.
 */
#include "foundation/presentation/TMPLinkHandler.h"

namespace Plugins::Vantor {

void TMPLinkHandler::OnPointerClick(const PointerClick& click) {
    if (targetText == nullptr || !findLink) return;
    const std::optional<std::string> link =
        findLink(*targetText, glm::vec3(click.position.x, click.position.y, 0.0f), click.pressCamera);
    if (link) onLinkClick.Invoke(*link);
}

}  // namespace Plugins::Vantor
