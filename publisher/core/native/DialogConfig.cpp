/*
 * Turns the dialog's four texts into compact JSON.
 */
#include "publisher/core/native/DialogConfig.h"

#include <nlohmann/json.hpp>

namespace Quenmark {

std::string DialogConfig::ToJson() const {
    const nlohmann::ordered_json json = {
        {"title", title}, {"message", message}, {"pos_btn_label", pos_btn_label}, {"neg_btn_label", neg_btn_label}};
    // With `replace`, invalid UTF-8 becomes U+FFFD; the default handler would throw.
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Quenmark
