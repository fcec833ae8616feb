#pragma once
// Clickable links in a text: a click on `targetText` asks where the click falls among the
// text's links (seen from the click's press camera) and raises `onLinkClick` with that link's
// id; a click outside every link raises nothing. Where the links sit is known only to whatever
// lays the text out, so the lookup is given as `findLink` (a drawing backend supplies it;
// without one no click finds a link).

#include <functional>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "foundation/presentation/ViewBehaviour.h"
#include "platform/core/Signal.h"
#include "platform/ui/views/ViewNode.h"

namespace hm::engine {
class Camera;
}

namespace Plugins::Vantor {

class TMPLinkHandler : public ViewBehaviour {
public:
    struct PointerClick {
        glm::vec2 position{0.0f};                         // screen pixels
        const hm::engine::Camera* pressCamera = nullptr;  // none for an overlay canvas
    };
    // The id of the link of `text` under the point (z = 0), or none.
    using LinkFinder = std::function<std::optional<std::string>(const hm::ui::ViewNode& text, glm::vec3 point,
                                                                const hm::engine::Camera*)>;

    hm::ui::ViewNode* targetText = nullptr;  // not owned
    hm::core::Signal<const std::string&> onLinkClick;
    LinkFinder findLink;

    void OnPointerClick(const PointerClick& click);
};

}  // namespace Plugins::Vantor
