#pragma once
// Named variables of a view template instance. Text nodes show their template text with every
// "{name}" filled from the nearest context above them (see `FillVariables`); views and styles set
// the variables, never the texts themselves.
//
// A variable writes its own text (`AppendValueTo`), so other value kinds (big numbers, times) can
// be added by deriving from `ViewVariable`. Contexts are declared in the template with their
// defaults; a variable the template did not declare does not exist (`Find` gives null).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/text/TextBuilder.h"

namespace hm::ui {

class ViewContext;

class ViewVariable {
public:
    explicit ViewVariable(std::string name) : name_(std::move(name)) {}
    virtual ~ViewVariable() = default;
    ViewVariable(const ViewVariable&) = delete;
    ViewVariable& operator=(const ViewVariable&) = delete;

    const std::string& Name() const { return name_; }
    virtual void AppendValueTo(TextBuilder& builder) const = 0;
    std::string Text() const;

protected:
    // Call after every change of the value, so labels showing it are formatted again.
    void Changed();

private:
    friend class ViewContext;
    std::string name_;
    ViewContext* context_ = nullptr;
};

class StringViewVariable final : public ViewVariable {
public:
    StringViewVariable(std::string name, std::string value) : ViewVariable(std::move(name)), value_(std::move(value)) {}
    const std::string& Value() const { return value_; }
    void SetValue(std::string_view value);
    void AppendValueTo(TextBuilder& builder) const override { builder.Append(value_); }

private:
    std::string value_;
};

class ViewContext {
public:
    ViewContext() = default;
    ViewContext(const ViewContext&) = delete;
    ViewContext& operator=(const ViewContext&) = delete;

    // Adds a variable; a second one with the same name replaces the first.
    ViewVariable& Register(std::unique_ptr<ViewVariable> variable);
    StringViewVariable& AddString(std::string name, std::string value);

    ViewVariable* Find(std::string_view name) const;
    size_t VariablesCount() const { return variables_.size(); }
    ViewVariable& GetVariable(size_t index) const { return *variables_.at(index); }

    // Sets a string variable; false (and nothing changes) when there is none of that name.
    bool TrySetString(std::string_view name, std::string_view value);

    // Raised by every change of a variable of this context; texts cache on it.
    unsigned long long Version() const { return version_; }

private:
    friend class ViewVariable;
    std::vector<std::unique_ptr<ViewVariable>> variables_;
    unsigned long long version_ = 0;
};

// Appends `text` with every "{name}" replaced by the text of the first context (in order) that has a
// variable of that name. Unknown names and unmatched braces stay as written; "{{" writes "{".
void FillVariables(TextBuilder& out, std::string_view text, const std::vector<const ViewContext*>& contexts);
std::string FillVariables(std::string_view text, const std::vector<const ViewContext*>& contexts);

}  // namespace hm::ui
