/*
 * Mounts small widget trees and compares the rectangles, scroll offsets and opacities that result
 * with numbers worked out by hand. The fixture's Show puts a widget into an atom that a mounted
 * Holder reads in its build, so a later Show rebuilds the same tree instead of mounting a second
 * one. A layout pass over the canvas has to run before rectangles are read, and again after
 * something has moved. Scrolls and fades advance through explicit ui.Frame calls, which makes
 * their halfway points exact.
 */
#include "platform/ui/layout/LayoutPass.h"

#include <gtest/gtest.h>

#include "platform/reactive/Atom.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/backends/RecordingBackend.h"
#include "platform/ui/core/Element.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/Dialogs.h"
#include "platform/ui/layout/Grid.h"
#include "platform/ui/layout/Layouts.h"

namespace hm::ui {
namespace {

constexpr Size kCanvas{1080, 1920};  // layout units

// Shows whatever widget the test puts in `shown`.
class Holder final : public StatefulWidget {
public:
    explicit Holder(hm::reactive::Atom<WidgetPtr> shown) : shown(std::move(shown)) {}
    std::unique_ptr<State> CreateState() override;
    hm::reactive::Atom<WidgetPtr> shown;
};

class HolderState final : public StateOf<Holder> {
public:
    // Reading the atom inside the build ties this widget to it, so a later SetValue leads to a
    // rebuild on the next frame.
    WidgetPtr Build(BuildContext&) override { return Widget().shown.Value(); }
};

std::unique_ptr<State> Holder::CreateState() { return std::make_unique<HolderState>(); }

// A stateful leaf that counts how many of its states were disposed.
class Probe final : public StatefulWidget {
public:
    explicit Probe(int& disposed) : disposed(disposed) {}
    std::unique_ptr<State> CreateState() override;
    // Refers to a counter owned by the test, which must outlive the states of this widget because
    // Dispose writes through it.
    int& disposed;
};

class ProbeState final : public StateOf<Probe> {
public:
    void Dispose() override { ++Widget().disposed; }
};

std::unique_ptr<State> Probe::CreateState() { return std::make_unique<ProbeState>(); }

class LayoutTest : public ::testing::Test {
protected:
    // Unmounts the app first, while the atoms and the counter its states use still exist, and only
    // then resets the reactive runtime.
    void TearDown() override {
        app.Dispose();
        hm::reactive::ResetForTests();
    }
    // Mounts a Holder on the first call. Later calls swap the atom's value and run a frame of zero
    // length, which rebuilds the tree without moving any animation on. A layout pass follows
    // either way, so rectangles are current on return.
    void Show(WidgetPtr widget) {
        if (!mounted_) {
            shown.SetValue(std::move(widget));
            ui.Panel().RunApp(std::make_shared<Holder>(shown), app.Lifetime());
            mounted_ = true;
        } else {
            shown.SetValue(std::move(widget));
            ui.Frame(0);
        }
        Layout();
    }
    void Layout() {
        LayoutPass pass(measurer);
        pass.Run(ui, kCanvas);
    }
    // The element a global key holds.
    template <class T>
    const Element& ElementOf(const GlobalKey<T>& key) {
        // Dereferenced without a check, so the key's widget must be mounted by now.
        return *key.CurrentElement();
    }
    // Goes two display children down from the first app, past the Holder, to the element of the
    // shown widget.
    const Element& Content() { return *ui.Panel().Apps().front()->DisplayChild()->DisplayChild(); }

    // Declared before the backend built on it, and therefore destroyed after it.
    UiRuntime ui;
    RecordingBackend screen{ui};
    EstimatingTextMeasurer measurer;
    hm::reactive::LifetimeController app;
    hm::reactive::Atom<WidgetPtr> shown{"shown", nullptr};
    bool mounted_ = false;
    int disposedProbes = 0;
};

TEST_F(LayoutTest, GridWrapsRowsAndCentresThem) {
    std::vector<WidgetPtr> tiles;
    for (int i = 0; i < 5; ++i) tiles.push_back(std::make_shared<Container>(Container::Setup{.width = 300, .height = 100}));
    // A third tile in a row would need 620 + 20 + 300 = 940, more than 750, so five tiles fall
    // into rows of 2, 2 and 1.
    Show(std::make_shared<Grid>(Grid::Setup{.children = tiles, .maxCrossAxisExtent = 750, .spacing = 20, .runSpacing = 10}));
    const auto& children = Content().LayoutChildren();
    ASSERT_EQ(children.size(), 5u);
    // Two per row (300 + 20 + 300 = 620 of 750), rows centred in the 1080 canvas.
    EXPECT_FLOAT_EQ(children[0]->layoutRect.x, (1080 - 620) / 2.0f);
    EXPECT_FLOAT_EQ(children[1]->layoutRect.x, (1080 - 620) / 2.0f + 320);
    // Rows are 100 + 10 = 110 apart, which puts the second at 110 and the third at 220.
    EXPECT_FLOAT_EQ(children[2]->layoutRect.y, 110);
    // The last row is centred by its own width of one tile, not lined up with the fuller rows
    // above.
    EXPECT_FLOAT_EQ(children[4]->layoutRect.x, (1080 - 300) / 2.0f);
    EXPECT_FLOAT_EQ(children[4]->layoutRect.y, 220);
}

TEST_F(LayoutTest, ScrollGridScrollsToAKeyOverItsDuration) {
    GlobalKey<ScrollGridState> gridKey("grid");
    std::vector<WidgetPtr> rows;
    for (int i = 0; i < 20; ++i)
        rows.push_back(Keyed<Container>(Key("item_" + std::to_string(i)), Container::Setup{.width = 750, .height = 200}));
    // Each item is as wide as the 750 limit, so the grid is a single column and item n starts at n
    // * 200.
    auto grid = Keyed<ScrollGrid>(gridKey, Grid::Setup{.children = rows, .maxCrossAxisExtent = 750});
    // Mounted by hand because Show would run a layout, and the scroll below has to be requested
    // before the first one.
    shown.SetValue(grid);
    ui.Panel().RunApp(std::make_shared<Holder>(shown), app.Lifetime());
    mounted_ = true;

    ScrollGridState& scroller = *gridKey.CurrentState();
    // The keys run from item_0 to item_19, so this one matches nothing and the request is refused.
    EXPECT_FALSE(scroller.ScrollTo(Key("item_99"), 0.3f));
    EXPECT_TRUE(scroller.ScrollTo(Key("item_5"), 0.3f));  // asked before any layout: waits for one
    Layout();
    // The content is 4000 high and 1920 of it fits on the canvas, which leaves 2080 to scroll.
    EXPECT_FLOAT_EQ(scroller.MaxScrollOffset(), 20 * 200 - 1920);
    ui.Frame(0.1f);
    // Item 5 starts at 5 * 200 = 1000. After 0.1 of the 0.3 seconds the offset must lie strictly
    // between 0 and that target.
    const float partWay = scroller.ScrollOffset();
    EXPECT_GT(partWay, 0);
    EXPECT_LT(partWay, 1000);
    ui.Frame(0.1f);
    ui.Frame(0.1f);
    EXPECT_FLOAT_EQ(scroller.ScrollOffset(), 1000);
    // The rectangles take in the new offset only with another pass; item 5 then sits at 1000 -
    // 1000 = 0.
    Layout();
    const Element& content = *ElementOf(gridKey).DisplayChild();
    EXPECT_FLOAT_EQ(content.LayoutChildren()[5]->layoutRect.y, 0);

    EXPECT_TRUE(scroller.ScrollTo(Key("item_19"), 0));  // at once, and no further than the content allows
    // Item 19 starts at 3800, past the limit of 2080, so the offset stops at 2080. With a duration
    // of 0 no frame is needed.
    EXPECT_FLOAT_EQ(scroller.ScrollOffset(), scroller.MaxScrollOffset());
}

TEST_F(LayoutTest, DialogSitsAtTheBottomAndIsDismissedOnce) {
    int dismissed = 0;
    GlobalKey<DismissibleDialogState> dialogKey("dialog");
    Show(Keyed<DismissibleDialog>(dialogKey, DismissibleDialog::Setup{.child = std::make_shared<Container>(),
                                                                      .collapsedHeight = 760,
                                                                      .onDismiss = [&] { ++dismissed; }}));
    const Element& sheet = *ElementOf(dialogKey).DisplayChild()->LayoutChildren().front();
    EXPECT_FLOAT_EQ(sheet.layoutRect.y, 1920 - 760);
    EXPECT_FLOAT_EQ(sheet.layoutRect.height, 760);

    DismissibleDialogState& dialog = *dialogKey.CurrentState();
    dialog.Drag(200);  // less than a third of 760
    dialog.Release();
    EXPECT_EQ(dismissed, 0);
    EXPECT_FLOAT_EQ(dialog.DragOffset(), 0);
    // A third of 760 is about 253, so a drag of 300 is far enough for the release to dismiss.
    dialog.Drag(300);
    dialog.Release();
    EXPECT_EQ(dismissed, 1);
    // Whether the tap reports a hit is left open; what matters is that a dialog already dismissed
    // does not call onDismiss again.
    EXPECT_FALSE(screen.TapOutsideDialog() && dismissed > 1);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(LayoutTest, CrossFadeKeepsTheOldChildUntilTheFadeEnds) {
    int& disposed = disposedProbes;
    auto fade = [&](WidgetPtr child) { return std::make_shared<CrossFade>(std::move(child), 0.25f); };
    Show(fade(Keyed<Probe>(Key("a"), disposed)));
    // The key differs from the first child's, so both are kept: the old one at index 0 stays
    // opaque while the new one at index 1 starts from 0.
    Show(fade(Keyed<Probe>(Key("b"), disposed)));
    const Element& stack = *Content().DisplayChild();
    ASSERT_EQ(stack.LayoutChildren().size(), 2u);
    EXPECT_FLOAT_EQ(stack.LayoutChildren()[0]->Layout()->Opacity(), 1.0f);
    EXPECT_FLOAT_EQ(stack.LayoutChildren()[1]->Layout()->Opacity(), 0.0f);
    ui.Frame(0.125f);
    EXPECT_FLOAT_EQ(stack.LayoutChildren()[1]->Layout()->Opacity(), 0.5f);
    EXPECT_EQ(disposed, 0);
    ui.Frame(0.125f);
    // The fade reaches its 0.25 seconds in the frame before; the old child is expected to be gone
    // after this extra frame of zero length.
    ui.Frame(0);
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(Content().DisplayChild()->LayoutChildren().size(), 1u);
    Show(fade(Keyed<Probe>(Key("b"), disposed)));  // the same child again: nothing fades
    EXPECT_EQ(Content().DisplayChild()->LayoutChildren().size(), 1u);
    // Still 1, so the state behind key b was kept and not replaced.
    EXPECT_EQ(disposed, 1);
}

TEST_F(LayoutTest, RowAndColumnPlaceChildrenAlongTheirAxis) {
    auto box = [](float w, float h) { return std::make_shared<Container>(Container::Setup{.width = w, .height = h}); };
    Show(std::make_shared<Column>(Column::Setup{
        .children = {box(100, 50), std::make_shared<Padding>(Insets{10, 20, 10, 20},
                                                              std::make_shared<Row>(Row::Setup{.children = {box(200, 30), box(300, 40)},
                                                                                               .mainAlign = Align::End,
                                                                                               .crossAlign = Align::Center,
                                                                                               .crossSize = AxisSize::Min,
                                                                                               .spacing = 5}))},
        .mainAlign = Align::Center,
        .crossAlign = Align::Center,
        .spacing = 10}));
    const auto& column = Content().LayoutChildren();
    // Heights 50 + 10 + (40 + 2 * 20) = 140, centred in 1920.
    EXPECT_FLOAT_EQ(column[0]->layoutRect.y, (1920 - 140) / 2.0f);
    EXPECT_FLOAT_EQ(column[0]->layoutRect.x, (1080 - 100) / 2.0f);
    // The padding's one child is the row, and the row's children are the two boxes.
    const auto& row = column[1]->LayoutChildren().front()->LayoutChildren();
    EXPECT_FLOAT_EQ(row[1]->layoutRect.x + row[1]->layoutRect.width, 1080 - 10);  // end-aligned inside the padding
    // In a row 40 high, the box of height 30 sits (40 - 30) / 2 = 5 lower than the one of height
    // 40.
    EXPECT_FLOAT_EQ(row[0]->layoutRect.y, row[1]->layoutRect.y + 5);              // centred across
}

}  // namespace
}  // namespace hm::ui
