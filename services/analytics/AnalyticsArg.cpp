/*
 * Builds analytics arguments and reads them back. Each constructor fills one value field and sets
 * `type_` to match; `Value` and `ObjectValue` switch on that tag to pick the field. Children sit
 * in a separately allocated list that `Add` creates on first use and iteration reads.
 */
#include "services/analytics/AnalyticsArg.h"

#include "platform/core/Exceptions.h"

namespace Brindlewick::Modules::Analytics {

namespace {
const std::vector<AnalyticsArg>& NoChildren() {
    // One static list serves both `begin` and `end`, because iterators may only be compared when
    // they come from the same container.
    static const std::vector<AnalyticsArg> none;
    return none;
}
}  // namespace

AnalyticsArgArray MakeArgs(std::vector<AnalyticsArg> args) {
    return std::make_shared<const std::vector<AnalyticsArg>>(std::move(args));
}

AnalyticsArgKey::AnalyticsArgKey(const char* key) {
    // Checked before the assignment, since giving a null pointer to `std::string` is undefined
    // behaviour.
    if (key == nullptr) throw hm::core::ArgumentNullException("key");
    key_ = key;
}

// Without this overload a string literal would choose the `bool` constructor, as pointer to bool
// is a built-in conversion and ranks ahead of the one to `std::string`.
AnalyticsArg::AnalyticsArg(AnalyticsArgKey key, const char* value)
    : AnalyticsArg(std::move(key), value == nullptr ? std::string() : std::string(value)) {}

AnalyticsArg::AnalyticsArg(AnalyticsArgKey key, std::string value)
    : key_(std::move(key).Take()), stringValue_(std::move(value)), type_(ArgType::String) {}

AnalyticsArg::AnalyticsArg(AnalyticsArgKey key, int32_t value)
    : key_(std::move(key).Take()), intValue_(value), type_(ArgType::Int) {}

AnalyticsArg::AnalyticsArg(AnalyticsArgKey key, int64_t value)
    : key_(std::move(key).Take()), longValue_(value), type_(ArgType::Long) {}

AnalyticsArg::AnalyticsArg(AnalyticsArgKey key, bool value)
    : key_(std::move(key).Take()), boolValue_(value), type_(ArgType::Bool) {}

std::string AnalyticsArg::Value() const {
    switch (type_) {
        case ArgType::String:
            return stringValue_;
        case ArgType::Int:
            return std::to_string(intValue_);
        case ArgType::Long:
            return std::to_string(longValue_);
        case ArgType::Bool:
            return boolValue_ ? "true" : "false";
    }
    // Reached only if `type_` holds a number outside the enum, for example one made by a cast.
    throw hm::core::ArgumentOutOfRangeException("Type");
}

AnalyticsArg::Variant AnalyticsArg::ObjectValue() const {
    switch (type_) {
        case ArgType::String:
            return stringValue_;
        case ArgType::Int:
            return intValue_;
        case ArgType::Long:
            return longValue_;
        case ArgType::Bool:
            return boolValue_;
    }
    throw hm::core::ArgumentOutOfRangeException("Type");
}

void AnalyticsArg::Add(const AnalyticsArg& arg) {
    // Copied first: `arg` may live in the very list that grows here.
    AnalyticsArg copy = arg;
    if (!args_) args_ = std::make_shared<std::vector<AnalyticsArg>>();
    // Copies that already share this list see the new child too. Growth can move the elements, so
    // do not call `Add` while iterating over the children.
    args_->push_back(std::move(copy));
}

std::vector<AnalyticsArg>::const_iterator AnalyticsArg::begin() const {
    return args_ ? args_->cbegin() : NoChildren().cbegin();
}

std::vector<AnalyticsArg>::const_iterator AnalyticsArg::end() const {
    return args_ ? args_->cend() : NoChildren().cend();
}

}  // namespace Brindlewick::Modules::Analytics
