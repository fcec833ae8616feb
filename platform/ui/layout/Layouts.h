#pragma once
// The plain layout widgets:
//   Container  a box of an optional fixed size (else all the room it gets) and colour, one child
//   Padding    insets around one child
//   Row, Column children one after another along an axis (`Flex`)
//   Stack      children on top of each other, each over the whole box
//   Empty      nothing, no size
// Sizes are layout units. Make them with std::make_shared and designated initialisers:
//   std::make_shared<Container>(Container::Setup{.width = 750, .height = 200});

#include <optional>
#include <vector>

#include "platform/ui/layout/LayoutWidget.h"

namespace hm::ui {

class Container final : public LayoutWidget {
public:
    struct Setup {
        std::optional<float> width{};   // layout units; none = all the room
        std::optional<float> height{};  // layout units; none = all the room
        std::optional<Color> color{};
        WidgetPtr child{};
    };
    Container();
    explicit Container(Setup setup);

    const Setup& Settings() const { return setup_; }
    const std::vector<WidgetPtr>& Children() const override { return children_; }
    Size Measure(LayoutPass& pass, const Element& self, Size available) const override;
    std::optional<Color> Fill() const override { return setup_.color; }

private:
    Setup setup_;
    std::vector<WidgetPtr> children_;
};

class Padding final : public LayoutWidget {
public:
    Padding(Insets insets, WidgetPtr child);
    const Insets& Value() const { return insets_; }
    const std::vector<WidgetPtr>& Children() const override { return children_; }
    Size Measure(LayoutPass& pass, const Element& self, Size available) const override;
    void Arrange(LayoutPass& pass, const Element& self, Rect rect) const override;

private:
    Insets insets_;
    std::vector<WidgetPtr> children_;
};

enum class AxisSize { Min, Max };

class Flex : public LayoutWidget {
public:
    enum class Axis { Horizontal, Vertical };
    struct Setup {
        std::vector<WidgetPtr> children{};
        Align mainAlign = Align::Start;    // Stretch counts as Start
        Align crossAlign = Align::Start;   // Stretch gives every child the whole cross size
        AxisSize mainSize = AxisSize::Max;
        AxisSize crossSize = AxisSize::Max;
        float spacing = 0;                 // layout units between children
    };
    Flex(Axis axis, Setup setup);

    Axis Direction() const { return axis_; }
    const Setup& Settings() const { return setup_; }
    const std::vector<WidgetPtr>& Children() const override { return setup_.children; }
    Size Measure(LayoutPass& pass, const Element& self, Size available) const override;
    void Arrange(LayoutPass& pass, const Element& self, Rect rect) const override;

private:
    Axis axis_;
    Setup setup_;
};

class Row final : public Flex {
public:
    explicit Row(Setup setup) : Flex(Axis::Horizontal, std::move(setup)) {}
};

class Column final : public Flex {
public:
    explicit Column(Setup setup) : Flex(Axis::Vertical, std::move(setup)) {}
};

class Stack final : public LayoutWidget {
public:
    explicit Stack(std::vector<WidgetPtr> children) : children_(std::move(children)) {}
    const std::vector<WidgetPtr>& Children() const override { return children_; }

private:
    std::vector<WidgetPtr> children_;
};

class Empty final : public LayoutWidget {
public:
    const std::vector<WidgetPtr>& Children() const override { return children_; }
    Size Measure(LayoutPass&, const Element&, Size) const override { return {}; }

private:
    std::vector<WidgetPtr> children_;
};

}  // namespace hm::ui
