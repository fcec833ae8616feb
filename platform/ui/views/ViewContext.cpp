/*
 * Holds named variables per context and writes their values into template texts. Registering a
 * variable ties it to its context, and from then on each change it reports raises that context's
 * version, so cached texts can tell that they are stale. FillVariables only reads: it scans a text
 * once and asks the contexts in the order given.
 */
#include "platform/ui/views/ViewContext.h"

#include <cctype>

namespace hm::ui {

std::string ViewVariable::Text() const {
    TextBuilder builder;
    AppendValueTo(builder);
    return builder.Text();
}

void ViewVariable::Changed() {
    if (context_) ++context_->version_;
}

void StringViewVariable::SetValue(std::string_view value) {
    // An equal value must not raise the version, or texts cached on it would be formatted again
    // for nothing.
    if (value_ == value) return;
    value_ = std::string(value);
    Changed();
}

ViewVariable& ViewContext::Register(std::unique_ptr<ViewVariable> variable) {
    variable->context_ = this;
    ++version_;
    for (auto& existing : variables_) {
        if (existing->Name() == variable->Name()) {
            // Taking over the slot keeps the index and keeps names unique. The replaced object is
            // destroyed, so references to it end here.
            existing = std::move(variable);
            return *existing;
        }
    }
    variables_.push_back(std::move(variable));
    return *variables_.back();
}

StringViewVariable& ViewContext::AddString(std::string name, std::string value) {
    return static_cast<StringViewVariable&>(
        Register(std::make_unique<StringViewVariable>(std::move(name), std::move(value))));
}

ViewVariable* ViewContext::Find(std::string_view name) const {
    for (const auto& variable : variables_)
        if (variable->Name() == name) return variable.get();
    return nullptr;
}

bool ViewContext::TrySetString(std::string_view name, std::string_view value) {
    auto* variable = dynamic_cast<StringViewVariable*>(Find(name));
    if (!variable) return false;
    variable->SetValue(value);
    return true;
}

namespace {

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'; }

}  // namespace

// With name = "Ann", "Hi {name}, {{x}" gives "Hi Ann, {x}". Inserted values are not scanned again,
// so braces in a value stay as they are.
void FillVariables(TextBuilder& out, std::string_view text, const std::vector<const ViewContext*>& contexts) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('{', pos);
        if (open == std::string_view::npos) {
            out.Append(text.substr(pos));
            return;
        }
        out.Append(text.substr(pos, open - pos));
        if (open + 1 < text.size() && text[open + 1] == '{') {
            out.Append('{');
            pos = open + 2;
            continue;
        }
        size_t end = open + 1;
        while (end < text.size() && IsNameChar(text[end])) ++end;
        const ViewVariable* variable = nullptr;
        if (end < text.size() && text[end] == '}' && end > open + 1) {
            const std::string_view name = text.substr(open + 1, end - open - 1);
            for (const ViewContext* context : contexts)
                if (context && (variable = context->Find(name))) break;
        }
        if (variable) {
            variable->AppendValueTo(out);
            pos = end + 1;
        } else {
            // Only the brace is written and the scan resumes right behind it, so in "{a{name}" the
            // inner name is still filled.
            out.Append('{');
            pos = open + 1;
        }
    }
}

std::string FillVariables(std::string_view text, const std::vector<const ViewContext*>& contexts) {
    TextBuilder builder;
    FillVariables(builder, text, contexts);
    return builder.Text();
}

}  // namespace hm::ui
