/*
 * Checks how the element tree keeps, moves, rebuilds and disposes states when the widgets above
 * them change. A test mounts a widget with RunApp, which builds it at once, then sets an atom that
 * a Build has read and calls Frame to have the rebuild applied. Widgets are made anew in a build
 * while states may live on, so the tests compare state pointers and the counts in the shared
 * TileLog. Other tests cover states made by the registry and a build that throws.
 */
#include "platform/ui/core/Element.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/reactive/Atom.h"
#include "platform/reactive/Runtime.h"
#include "platform/ui/core/State.h"
#include "platform/ui/core/StateProvider.h"
#include "platform/ui/core/UiRuntime.h"
#include "platform/ui/core/ViewPanel.h"
#include "platform/ui/layout/Layouts.h"

namespace hm::ui {
namespace {

// Every tile state ever made, by the id it was created for.
struct TileLog {
    // Raised in InitState, and disposed in Dispose, so the difference is the number of tile states
    // alive.
    int created = 0;
    int disposed = 0;
};

class Tile final : public StatefulWidget {
public:
    Tile(std::string id, TileLog& log) : id(std::move(id)), log(log) {}
    std::unique_ptr<State> CreateState() override;
    std::string id;
    // Held by reference, so the log must outlive the widgets and states that use it.
    TileLog& log;
};

class TileState final : public StateOf<Tile> {
public:
    void InitState() override {
        // Copied once at birth. Widget() later returns whichever widget the state was matched
        // with, so the two ids differ when a state has been reused for another tile.
        bornAs = Widget().id;
        ++Widget().log.created;
    }
    void Dispose() override { ++Widget().log.disposed; }
    std::string bornAs;
};

std::unique_ptr<State> Tile::CreateState() { return std::make_unique<TileState>(); }

// Builds a column of tiles from a reactive list of ids; counts its builds.
class Board final : public StatefulWidget {
public:
    Board(hm::reactive::Atom<std::vector<std::string>> ids, TileLog& log, bool keyed)
        : ids(std::move(ids)), log(log), keyed(keyed) {}
    std::unique_ptr<State> CreateState() override;
    // Taken by value, yet a SetValue on the test's own atom triggers the rebuild: copies share one
    // value.
    hm::reactive::Atom<std::vector<std::string>> ids;
    TileLog& log;
    bool keyed;
};

class BoardState final : public StateOf<Board> {
public:
    WidgetPtr Build(BuildContext&) override {
        ++builds;
        std::vector<WidgetPtr> tiles;
        // Reading through Value() makes the build depend on the list; this is what schedules the
        // next build when it changes.
        for (const std::string& id : Widget().ids.Value()) {
            auto tile = std::make_shared<Tile>(id, Widget().log);
            // With a key, a tile finds its old state wherever it moves in the column; without one,
            // the state at the same position is used.
            if (Widget().keyed) tile->SetKey(Key(id));
            tiles.push_back(tile);
        }
        return std::make_shared<Column>(Column::Setup{.children = std::move(tiles)});
    }
    int builds = 0;
};

std::unique_ptr<State> Board::CreateState() { return std::make_unique<BoardState>(); }

class WidgetTree : public ::testing::Test {
protected:
    // Disposing the lifetime unmounts the apps, whose states write to log, so it must come before
    // the fixture's members are destroyed. The state registry is shared between tests and refuses
    // a second registration, so it is emptied too.
    void TearDown() override {
        lifetime.Dispose();
        StateProvider::Reset();
        hm::reactive::ResetForTests();
    }

    // The tile states in display order, with the id each was born for.
    std::vector<TileState*> Tiles() {
        // Walks from the first app's root through the board to its column, so it suits only a
        // board mounted first. The pointers are not owned and dangle once a frame disposes their
        // state.
        std::vector<TileState*> tiles;
        const Element& root = *ui.Panel().Apps().front();
        const Element* board = root.DisplayChild();
        const Element* column = board->DisplayChild();
        for (const auto& child : column->LayoutChildren()) tiles.push_back(dynamic_cast<TileState*>(child->OwnState()));
        return tiles;
    }
    BoardState* MountBoard(bool keyed) {
        ui.Panel().RunApp(std::make_shared<Board>(ids, log, keyed), lifetime.Lifetime());
        return dynamic_cast<BoardState*>(ui.Panel().Apps().front()->DisplayChild()->OwnState());
    }

    UiRuntime ui;
    hm::reactive::LifetimeController lifetime;
    hm::reactive::Atom<std::vector<std::string>> ids{"ids", {"a", "b", "c"}};
    TileLog log;
};

TEST_F(WidgetTree, LocalKeysKeepEachStateWithItsWidget) {
    MountBoard(true);
    const std::vector<TileState*> before = Tiles();
    ASSERT_EQ(before.size(), 3u);
    // Copied out before the frame, because the state of "b" is gone afterwards and before[1] may
    // not be used.
    const hm::reactive::Lifetime goneLifetime = before[1]->Lifetime();

    ids.SetValue({"c", "a", "d"});
    ui.Frame(0.016f);

    const std::vector<TileState*> after = Tiles();
    ASSERT_EQ(after.size(), 3u);
    // "c" moves from place 2 to 0 and "a" from 0 to 1 with their states; "d" is the one new state,
    // making 4 created.
    EXPECT_EQ(after[0], before[2]);
    EXPECT_EQ(after[1], before[0]);
    EXPECT_EQ(after[2]->bornAs, "d");
    EXPECT_EQ(log.created, 4);
    EXPECT_EQ(log.disposed, 1);  // only "b" went
    EXPECT_TRUE(goneLifetime.IsDisposed());
    EXPECT_FALSE(after[0]->Lifetime().IsDisposed());
}

TEST_F(WidgetTree, UnkeyedChildrenKeepTheirStatesByPosition) {
    MountBoard(false);
    const std::vector<TileState*> before = Tiles();
    ids.SetValue({"c", "a", "b"});
    ui.Frame(0.016f);
    const std::vector<TileState*> after = Tiles();
    // Same three places, so the same three states in the same order, whatever ids the new widgets
    // carry.
    EXPECT_EQ(after, before);
    EXPECT_EQ(after[0]->bornAs, "a");  // the state stayed in place and got the new widget
    EXPECT_EQ(after[0]->Widget().id, "c");
    EXPECT_EQ(log.created, 3);
}

TEST_F(WidgetTree, RebuildsOnlyWhenWhatTheBuildReadChanged) {
    BoardState* board = MountBoard(true);
    hm::reactive::Atom<int> unrelated("unrelated", 0);
    EXPECT_EQ(board->builds, 1);
    unrelated.SetValue(1);
    ui.Frame(0.016f);
    EXPECT_EQ(board->builds, 1);
    ids.SetValue({"a"});
    ui.Frame(0.016f);
    EXPECT_EQ(board->builds, 2);
    // This assigns a new but equal vector, so the comparison is by value.
    ids.SetValue({"a"});  // equal value: nothing to do
    ui.Frame(0.016f);
    EXPECT_EQ(board->builds, 2);
}

// Two columns; the tile with the global key moves from one to the other.
class Shelves final : public StatefulWidget {
public:
    Shelves(hm::reactive::Atom<bool> onLeft, GlobalKey<TileState> key, TileLog& log)
        : onLeft(std::move(onLeft)), key(std::move(key)), log(log) {}
    std::unique_ptr<State> CreateState() override;
    hm::reactive::Atom<bool> onLeft;
    GlobalKey<TileState> key;
    TileLog& log;
};

class ShelvesState final : public StateOf<Shelves> {
public:
    WidgetPtr Build(BuildContext&) override {
        auto moving = Keyed<Tile>(Widget().key, "moving", Widget().log);
        const bool left = Widget().onLeft.Value();
        // Called with left and with its opposite, so exactly one shelf holds the moving tile and
        // its global key is in the tree once. Both shelves have a "fixed" tile, which gives three
        // tile states in all.
        auto shelf = [&](bool holds) {
            std::vector<WidgetPtr> children{std::make_shared<Tile>("fixed", Widget().log)};
            if (holds) children.push_back(moving);
            return std::make_shared<Column>(Column::Setup{.children = children});
        };
        // The zero-inset Padding puts the right column one level deeper, so the tile changes depth
        // as well as parent.
        return std::make_shared<Row>(Row::Setup{.children = {shelf(left), std::make_shared<Padding>(Insets{}, shelf(!left))}});
    }
};

std::unique_ptr<State> Shelves::CreateState() { return std::make_unique<ShelvesState>(); }

TEST_F(WidgetTree, GlobalKeyCarriesTheStateToAnotherParent) {
    hm::reactive::Atom<bool> onLeft("onLeft", true);
    GlobalKey<TileState> key("moving");
    ui.Panel().RunApp(std::make_shared<Shelves>(onLeft, key, log), lifetime.Lifetime());
    TileState* before = key.CurrentState();
    ASSERT_NE(before, nullptr);

    onLeft.SetValue(false);
    ui.Frame(0.016f);

    EXPECT_EQ(key.CurrentState(), before);
    // Still the three from mounting: the move neither made a state nor disposed one.
    EXPECT_EQ(log.created, 3);
    EXPECT_EQ(log.disposed, 0);
    lifetime.Dispose();
    // The key must not hand out a state that has been disposed.
    EXPECT_EQ(key.CurrentState(), nullptr);
    EXPECT_EQ(log.disposed, 3);
}

// A widget whose state comes from the registry, that hands the state its callback when the state is
// of the expected type, and whose state finds its ancestors.
class RegisteredState;

class Registered final : public StatefulWidget {
public:
    std::unique_ptr<State> CreateState() override;
    // Does nothing by default but is not empty, whereas the state's own onDone starts empty. The
    // test can thus tell from a non-empty callback that it was handed over.
    std::function<void()> onDone = [] {};
};

class RegisteredState final : public StateOf<Registered> {
public:
    explicit RegisteredState(int injected) : injected(injected) {}
    // Looks up the ancestors once at birth; null means that there is no BoardState above.
    void InitState() override { board = Context().FindState<BoardState>(); }
    int injected;
    BoardState* board = nullptr;
    std::function<void()> onDone;
};

std::unique_ptr<State> Registered::CreateState() {
    std::unique_ptr<State> state = StateProvider::Create<Registered>();
    // The registry returns a plain State, so the cast decides: a state of another type is passed
    // on without the callback.
    if (auto* registered = dynamic_cast<RegisteredState*>(state.get())) registered->onDone = onDone;
    return state;
}

class Holder final : public StatefulWidget {
public:
    std::unique_ptr<State> CreateState() override;
};

class HolderState final : public StateOf<Holder> {
public:
    WidgetPtr Build(BuildContext&) override { return std::make_shared<Registered>(); }
};

std::unique_ptr<State> Holder::CreateState() { return std::make_unique<HolderState>(); }

TEST_F(WidgetTree, RegistryMakesStatesAndReportsWhatIsMissing) {
    core::ScopedLogCapture capture;
    // Nothing is registered yet; the failure is logged and RunApp returns normally, so the test
    // can go on.
    ui.Panel().RunApp(std::make_shared<Registered>(), lifetime.Lifetime());
    EXPECT_TRUE(capture->ContainsFragment("No state factory registered for widget 'hm::ui::(anonymous namespace)::Registered'"));

    StateProvider::Register<Registered>([] { return std::make_unique<RegisteredState>(42); });
    // A second registration for the same widget throws and leaves the first in force, as the 42
    // below shows.
    EXPECT_THROW(StateProvider::Register<Registered>([] { return std::make_unique<RegisteredState>(1); }),
                 core::InvalidOperationException);
    ui.Panel().RunApp(std::make_shared<Holder>(), lifetime.Lifetime());
    // back() is the app just started; the earlier one came first in the list.
    const Element& holder = *ui.Panel().Apps().back()->DisplayChild();
    auto* state = dynamic_cast<RegisteredState*>(holder.DisplayChild()->OwnState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->injected, 42);
    EXPECT_TRUE(state->onDone);
    EXPECT_EQ(state->board, nullptr);
    EXPECT_EQ(state->Context().FindState<HolderState>(), holder.OwnState());
}

// A state whose build fails, next to a sibling that builds.
class Failing final : public StatefulWidget {
public:
    std::unique_ptr<State> CreateState() override;
};

class FailingState final : public StateOf<Failing> {
public:
    WidgetPtr Build(BuildContext&) override { throw core::KeyNotFoundException("No row 'Location'"); }
};

std::unique_ptr<State> Failing::CreateState() { return std::make_unique<FailingState>(); }

TEST_F(WidgetTree, AFailingBuildIsLoggedAndShowsNothingWhileItsSiblingsStay) {
    core::ScopedLogCapture capture;
    // The failing child stands first, so the test also shows that building goes on after it.
    ui.Panel().RunApp(std::make_shared<Column>(Column::Setup{.children = {std::make_shared<Failing>(), std::make_shared<Tile>("ok", log)}}),
                      lifetime.Lifetime());
    EXPECT_TRUE(capture->Contains(core::LogLevel::Error,
                                  "[UI] Building 'hm::ui::(anonymous namespace)::FailingState' failed: No row 'Location'"));
    const Element& column = *ui.Panel().Apps().front()->DisplayChild();
    // The failed child keeps its place in the column and only displays nothing.
    ASSERT_EQ(column.LayoutChildren().size(), 2u);
    EXPECT_EQ(column.LayoutChildren()[0]->Display(), DisplayKind::Nothing);
    EXPECT_EQ(log.created, 1);
}

}  // namespace
}  // namespace hm::ui
