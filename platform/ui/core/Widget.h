#pragma once
// A widget is the description of one piece of the screen: constructor arguments, callbacks and an
// optional key. Widgets are cheap and rebuilt freely; what lives on across rebuilds is the state
// of a stateful widget (`StatefulWidget`), matched by type and key.
//
// Kinds: `StatelessWidget` builds other widgets from its arguments; `StatefulWidget` creates a
// `State` that builds (or renders a view); layout widgets (`LayoutWidget`) place their children.

#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/ui/core/Key.h"

namespace hm::ui {

class BuildContext;
class Element;
class State;
class Widget;

using WidgetPtr = std::shared_ptr<Widget>;

class Widget : public std::enable_shared_from_this<Widget> {
public:
    virtual ~Widget() = default;

    const Key& GetKey() const { return key_; }
    void SetKey(Key key) { key_ = std::move(key); }
    // Readable type name, e.g. "hm::ui::Row".
    std::string TypeName() const;
    std::type_index Type() const { return typeid(*this); }

    // Toolkit side: the element that mounts this widget.
    virtual std::shared_ptr<Element> CreateElement() = 0;

private:
    Key key_;
};

// Makes a widget and sets its key in one expression: `Keyed<Row>("header", children)`.
template <class W, class... Args>
std::shared_ptr<W> Keyed(Key key, Args&&... args) {
    auto widget = std::make_shared<W>(std::forward<Args>(args)...);
    widget->SetKey(std::move(key));
    return widget;
}

class StatelessWidget : public Widget {
public:
    virtual WidgetPtr Build(BuildContext& context) = 0;
    std::shared_ptr<Element> CreateElement() override;
};

class StatefulWidget : public Widget {
public:
    // Called once when the widget is mounted; the usual way is to ask the state registry
    // (`StateProvider::Create<ThisWidget>()`), whose factory the widget's installer module registered.
    virtual std::unique_ptr<State> CreateState() = 0;
    std::shared_ptr<Element> CreateElement() override;
};

// Readable name of a C++ type.
std::string DemangledName(const std::type_info& type);
std::string DemangledName(std::type_index type);

}  // namespace hm::ui
