/*
 * Derives a table's variant name and sheet name from its asset name, and makes variants that point
 * back to their base. The load, upload and override calls do nothing unless the matching editor
 * hook is set.
 */
#include "data/tabrel/TabrelTableBase.h"

#include "data/tabrel/TabrelEditorHooks.h"
#include "platform/core/Exceptions.h"

namespace Skerrow::TabrelEditorV2 {

namespace {

bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool TabrelTableBase::IsVariant() const {
    return name_.find('[') != std::string::npos && name_.find(']') != std::string::npos;
}

std::string TabrelTableBase::VariantName() const {
    if (!IsVariant()) return {};
    // For "B [Units]" the text before the bracket is "B ", trimmed to "B".
    return std::string(Trim(std::string_view(name_).substr(0, name_.find('['))));
}

std::string TabrelTableBase::SheetName() const {
    if (isCustomSheetName_) return customSheetName_;
    if (!IsVariant()) return name_;
    const size_t open = name_.find('[');
    // IsVariant accepts the brackets in either order, so a name like "]A[" gets this far and finds
    // no closing one.
    const size_t close = name_.find(']', open + 1);
    if (close == std::string::npos) {
        throw hm::core::ArgumentOutOfRangeException("Table asset '" + name_ +
                                                    "' has no sheet name: no ']' follows its '['");
    }
    // For "B [Units]", open is 2 and close is 8, giving the 5 characters "Units".
    return name_.substr(open + 1, close - open - 1);
}

void TabrelTableBase::LoadTable() {
    if (TabrelEditorHooks::LoadTable) TabrelEditorHooks::LoadTable(*this);
}

void TabrelTableBase::UploadTable() {
    if (TabrelEditorHooks::UploadTable) TabrelEditorHooks::UploadTable(*this);
}

void TabrelTableBase::ApplyOverrides() {
    if (TabrelEditorHooks::ApplyOverrides) TabrelEditorHooks::ApplyOverrides(*this);
}

std::unique_ptr<TabrelTableBase> TabrelTableBase::CreateVariant() {
    std::unique_ptr<TabrelTableBase> copy = CopyAsset();
    copy->name_.clear();
    // The link is a plain pointer, so this table must outlive the copy.
    copy->baseTable_ = this;
    copy->overrides_.clear();
    return copy;
}

}  // namespace Skerrow::TabrelEditorV2
