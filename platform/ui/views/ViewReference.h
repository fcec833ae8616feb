#pragma once
// A reference to a view template together with the view class that renders into it: what a view
// state shows. The installer module that holds the template asset makes it
// (`ViewReference::Of<AlertView>(templates.Get("AlertView"))`). An empty reference means that the
// state has no view of its own: its parent's view renders it.

#include <memory>
#include <typeindex>
#include <utility>

#include "platform/ui/views/ViewTemplate.h"

namespace hm::ui {

class View;

class ViewReference {
public:
    using Factory = std::unique_ptr<View> (*)();

    ViewReference() = default;

    // A null template gives an empty reference.
    template <class TView>
    static ViewReference Of(ViewTemplatePtr viewTemplate) {
        if (!viewTemplate) return {};
        return ViewReference(std::move(viewTemplate), [] { return std::unique_ptr<View>(new TView()); });
    }

    bool IsEmpty() const { return template_ == nullptr; }
    const ViewTemplatePtr& Template() const { return template_; }
    std::unique_ptr<View> CreateView() const;

    bool operator==(const ViewReference& other) const {
        return template_ == other.template_ && factory_ == other.factory_;
    }

private:
    ViewReference(ViewTemplatePtr viewTemplate, Factory factory)
        : template_(std::move(viewTemplate)), factory_(factory) {}

    ViewTemplatePtr template_;
    Factory factory_ = nullptr;
};

}  // namespace hm::ui
