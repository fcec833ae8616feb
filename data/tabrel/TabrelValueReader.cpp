/*
 * Supplies the error side of value reading: the text of a bad scalar, the field path to it, and
 * the throw itself. Entering a field or index returns the path's previous length, which Leave cuts
 * back to, so nested entries must be left in reverse order.
 */
#include "data/tabrel/TabrelValueReader.h"

#include <nlohmann/json.hpp>

namespace Skerrow::TabrelEditorV2 {

namespace {

constexpr size_t kShownValueLength = 60;

}  // namespace

std::string TabrelScalar::Shown() const {
    std::string shown;
    switch (kind) {
        case Kind::Null:
            return "null";
        case Kind::Boolean:
            return boolean ? "true" : "false";
        case Kind::Integer:
            return std::to_string(integer);
        case Kind::Unsigned:
            return std::to_string(unsignedInteger);
        case Kind::Float:
            shown = nlohmann::json(number).dump();
            break;
        case Kind::String:
            // With the default handler, dump throws on invalid UTF-8, and that exception would
            // displace the load error being reported.
            shown = nlohmann::json(*text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            break;
    }
    // A 100-letter ASCII string is 102 bytes once quoted, so the opening quote and 59 letters
    // remain before the dots.
    if (shown.size() > kShownValueLength) shown = shown.substr(0, kShownValueLength) + "...";
    return shown;
}

// At "rewards[2]", entering "amount" returns 10 and leaves "rewards[2].amount".
size_t TabrelReadContext::EnterField(std::string_view name) {
    const size_t mark = path_.size();
    if (!path_.empty()) path_ += '.';
    path_ += name;
    return mark;
}

size_t TabrelReadContext::EnterIndex(size_t index) {
    const size_t mark = path_.size();
    path_ += '[';
    path_ += std::to_string(index);
    path_ += ']';
    return mark;
}

void TabrelReadContext::Fail(const std::string& problem) const {
    throw TabrelLoadException(table_, row_, path_, problem);
}

void TabrelReadContext::FailExpected(std::string_view what, std::string_view shown) const {
    Fail("expected " + std::string(what) + ", got " + std::string(shown));
}

// Fail never returns, so no slot is needed here.
TabrelSlot TabrelNode::Member(const std::string&, TabrelReadContext& context) {
    context.Fail("unexpected object member");
}

TabrelSlot TabrelNode::Element(size_t, TabrelReadContext& context) { context.Fail("unexpected list element"); }

}  // namespace Skerrow::TabrelEditorV2
