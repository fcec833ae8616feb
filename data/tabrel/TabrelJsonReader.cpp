/*
 * Tracks the path of the field being read and throws load errors that carry it with the table and
 * row. Entering a field or index returns the path's previous length, the point to cut back to on
 * leaving.
 */
#include "data/tabrel/TabrelJsonReader.h"

namespace Skerrow::TabrelEditorV2 {

namespace {

constexpr size_t kShownValueLength = 60;

}  // namespace

size_t TabrelReadContext::EnterField(std::string_view name) {
    const size_t mark = path_.size();
    if (!path_.empty()) path_ += '.';
    path_ += name;
    return mark;
}

size_t TabrelReadContext::EnterIndex(size_t index) {
    const size_t mark = path_.size();
    // With path "cost", index 2 gives "cost[2]" and returns 4.
    path_ += '[';
    path_ += std::to_string(index);
    path_ += ']';
    return mark;
}

void TabrelReadContext::Fail(const std::string& problem) const { throw TabrelLoadException(table_, row_, path_, problem); }

void TabrelReadContext::FailExpected(std::string_view what, const nlohmann::json& got) const {
    std::string shown;
    if (got.is_object()) {
        shown = "an object";
    } else if (got.is_array()) {
        shown = "a list";
    } else {
        // The replace handler keeps invalid UTF-8 from making dump throw its own exception in
        // place of the load error.
        shown = got.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (shown.size() > kShownValueLength) shown = shown.substr(0, kShownValueLength) + "...";
    }
    Fail("expected " + std::string(what) + ", got " + shown);
}

}  // namespace Skerrow::TabrelEditorV2
