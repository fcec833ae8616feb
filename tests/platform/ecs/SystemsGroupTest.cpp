/*
 * Checks when and in what order a world awakens, updates and disposes the systems in its groups.
 * Probes write each call into a shared journal, and most tests compare that journal with the
 * expected sequence. World::Update, FixedUpdate and LateUpdate each walk the groups in ascending
 * order; a group first awakens its new items, then runs the systems of that phase, and component
 * changes are committed before the next system runs. Removing a group, or ending its world,
 * disposes the items that have awoken.
 */
#include "platform/ecs/SystemsGroup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ecs/Runner.h"
#include "platform/ecs/World.h"

namespace hm::ecs {
namespace {

struct Marker {};
struct Counter {
    int value = 0;
};

using Journal = std::vector<std::string>;

// Writes every call into a journal; what it does in OnUpdate is up to the test.
template <class Base>
class Probe : public Base {
public:
    // Without a callback the probe only writes its calls. The callback receives the probe itself,
    // through which a test reaches World().
    Probe(Journal& journal, std::string name, std::function<void(Probe&, float)> update = {})
        : journal_(journal), name_(std::move(name)), update_(std::move(update)) {}
    void OnAwake() override { journal_.push_back(name_ + ".awake"); }
    void Dispose() override { journal_.push_back(name_ + ".dispose"); }
    void OnUpdate(float deltaTime) override {
        // Written before the callback runs, so an update that throws still leaves its entry.
        journal_.push_back(name_ + ".update");
        if (update_) update_(*this, deltaTime);
    }

private:
    Journal& journal_;
    std::string name_;
    std::function<void(Probe&, float)> update_;
};

// The counterpart of Probe for Initializer, which has no update here and so needs no callback.
class ProbeInitializer : public Initializer {
public:
    ProbeInitializer(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void OnAwake() override { journal_.push_back(name_ + ".awake"); }
    void Dispose() override { journal_.push_back(name_ + ".dispose"); }

private:
    Journal& journal_;
    std::string name_;
};

class SystemsGroupTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so this must stay above world.
    Journal journal;  // outlives the world, whose end disposes the probes
    World world;
};

TEST_F(SystemsGroupTest, ComponentAddedInASystemIsSeenByTheNextSystemNotTheCurrentOne) {
    Entity e = world.CreateEntity();
    e.Add<Counter>();
    SystemsGroup& group = world.AddSystemsGroup(0);
    // 99 is a count that neither system can produce, so a system that did not run is noticed.
    size_t seenByAdder = 99, seenByNext = 99;
    group.Add<Probe<UpdateSystem>>(journal, "adder", [&](auto& self, float) {
        // self has a deduced type, so the compiler needs the word template to read With<Marker> as
        // a template call.
        Filter& marked = self.World().template With<Marker>().Build();
        for (Entity x : self.World().template With<Counter>().Build()) x.Add<Marker>();
        // The entity has its Marker by now, but the filter does not count it until the refresh
        // that follows this system.
        seenByAdder = marked.Count();
    });
    group.Add<Probe<UpdateSystem>>(journal, "next", [&](auto& self, float) {
        seenByNext = self.World().template With<Marker>().Build().Count();
    });
    world.Update(0.016f);
    EXPECT_EQ(seenByAdder, 0u);
    EXPECT_EQ(seenByNext, 1u);
}

TEST_F(SystemsGroupTest, ChangesMadeOutsideSystemsAreVisibleToTheFirstSystem) {
    SystemsGroup& group = world.AddSystemsGroup(0);
    size_t seen = 0;
    group.Add<Probe<UpdateSystem>>(journal, "s", [&](auto& self, float) {
        seen = self.World().template With<Marker>().Build().Count();
    });
    // Awakens the system and runs it once with no Marker present, so the 1 below can come only
    // from the second update.
    world.Update(0.f);
    world.CreateEntity().Add<Marker>();  // e.g. a scene object between frames
    // The test does not refresh: the update itself must commit the new entity before the first
    // system runs.
    world.Update(0.f);
    EXPECT_EQ(seen, 1u);
}

TEST_F(SystemsGroupTest, GroupsRunInAscendingOrderWithTheEventsGroupLast) {
    world.EventsGroup().Add<Probe<UpdateSystem>>(journal, "events");
    world.AddSystemsGroup(20).Add<Probe<UpdateSystem>>(journal, "g20");
    world.AddSystemsGroup(-5).Add<Probe<UpdateSystem>>(journal, "g-5");
    world.AddSystemsGroup(20).Add<Probe<UpdateSystem>>(journal, "g20b");  // equal keys: in order added
    world.AddSystemsGroup(7).Add<Probe<UpdateSystem>>(journal, "g7");
    world.Update(0.f);
    // Awake entries are mixed in with the updates; only the order of the updates matters here.
    journal.erase(std::remove_if(journal.begin(), journal.end(),
                                 [](const std::string& s) { return s.ends_with(".awake"); }),
                  journal.end());
    EXPECT_EQ(journal, (Journal{"g-5.update", "g7.update", "g20.update", "g20b.update", "events.update"}));
    // The literal pins the value, so changing the constant fails here.
    EXPECT_EQ(World::kEventsGroupOrder, 99999);
    EXPECT_EQ(world.EventsGroup().Order(), 99999);
}

TEST_F(SystemsGroupTest, InitializersAwakeFirstAndOnceAndEachPhaseRunsItsOwnSystems) {
    SystemsGroup& group = world.AddSystemsGroup(0);
    float updateDt = 0, fixedDt = 0, lateDt = 0;
    // Added in the order late, update, init, fixed: the initializer must still awaken first, and
    // the others in the order added.
    group.Add<Probe<LateSystem>>(journal, "late", [&](auto&, float dt) { lateDt = dt; });
    group.Add<Probe<UpdateSystem>>(journal, "update", [&](auto&, float dt) { updateDt = dt; });
    group.Add<ProbeInitializer>(journal, "init");
    group.Add<Probe<FixedSystem>>(journal, "fixed", [&](auto&, float dt) { fixedDt = dt; });
    // The first phase awakens every item of the group, including the late and fixed systems that
    // do not run in it.
    world.Update(0.5f);
    world.FixedUpdate(0.02f);
    world.FixedUpdate(0.02f);
    world.LateUpdate(0.5f);
    world.Update(0.25f);
    EXPECT_EQ(journal, (Journal{"init.awake", "late.awake", "update.awake", "fixed.awake", "update.update",
                                "fixed.update", "fixed.update", "late.update", "update.update"}));
    // The second Update overwrote the 0.5 of the first.
    EXPECT_EQ(updateDt, 0.25f);
    EXPECT_EQ(fixedDt, 0.02f);
    EXPECT_EQ(lateDt, 0.5f);
}

TEST_F(SystemsGroupTest, SystemsAddedLaterAwakeBeforeTheNextPhaseAndDisabledOnesAreSkipped) {
    SystemsGroup& group = world.AddSystemsGroup(0);
    bool added = false;
    auto first = group.Add<Probe<UpdateSystem>>(journal, "first", [&](auto&, float) {
        // Adds to the group while that group is being updated. The new system must neither awaken
        // nor run within the current phase.
        if (!added) group.Add<Probe<UpdateSystem>>(journal, "added");
        added = true;
    });
    world.Update(0.f);
    first->SetEnabled(false);
    world.Update(0.f);
    // In the second update the disabled system leaves no entry, and the added one awakens just
    // before it runs.
    EXPECT_EQ(journal, (Journal{"first.awake", "first.update", "added.awake", "added.update"}));
}

TEST_F(SystemsGroupTest, RemovingAGroupDisposesItsAwakeItemsInPhaseOrder) {
    SystemsGroup& group = world.AddSystemsGroup(0);
    group.Add<ProbeInitializer>(journal, "init");
    group.Add<Probe<LateSystem>>(journal, "late");
    group.Add<Probe<UpdateSystem>>(journal, "update");
    world.Update(0.f);
    // Added after the only update, so it is in the group but has not awoken.
    auto neverAwoke = std::make_shared<Probe<UpdateSystem>>(journal, "never");
    group.Add(neverAwoke);
    journal.clear();
    world.RemoveSystemsGroup(group);
    // Disposal goes by phase and not by the order added, with the initializer last. "never" is
    // absent because only items that have awoken are disposed.
    EXPECT_EQ(journal, (Journal{"update.dispose", "late.dispose", "init.dispose"}));
    // The system may join another group and awake again.
    world.AddSystemsGroup(1).Add(neverAwoke);
    world.Update(0.f);
    EXPECT_EQ(journal.back(), "never.update");
}

TEST_F(SystemsGroupTest, AGroupRemovedByItsOwnSystemStopsAfterThatSystem) {
    SystemsGroup& group = world.AddSystemsGroup(0);
    group.Add<Probe<UpdateSystem>>(journal, "remover", [&](auto& self, float) { self.World().RemoveSystemsGroup(group); });
    group.Add<Probe<UpdateSystem>>(journal, "after");
    world.AddSystemsGroup(1).Add<Probe<UpdateSystem>>(journal, "next group");
    world.Update(0.f);
    world.Update(0.f);
    // "after" awakens with the whole group and is disposed with it, but never updates. The next
    // group awakens only when its own turn comes, and runs in both updates.
    EXPECT_EQ(journal, (Journal{"remover.awake", "after.awake", "remover.update", "remover.dispose", "after.dispose",
                                "next group.awake", "next group.update", "next group.update"}));
}

TEST_F(SystemsGroupTest, AWorldDisposesItsGroupsWhenItEnds) {
    {
        World local;
        // The group with order 3 is added first, so the expected a, b shows disposal in ascending
        // group order.
        local.AddSystemsGroup(3).Add<Probe<UpdateSystem>>(journal, "b");
        local.AddSystemsGroup(1).Add<Probe<UpdateSystem>>(journal, "a");
        local.Update(0.f);
        // Leaves only what the destructor of local writes at the closing brace.
        journal.clear();
    }
    EXPECT_EQ(journal, (Journal{"a.dispose", "b.dispose"}));
}

TEST_F(SystemsGroupTest, AFailingSystemIsLoggedAndTheOthersRun) {
    core::ScopedLogCapture capture;
    SystemsGroup& group = world.AddSystemsGroup(0);
    group.Add<Probe<UpdateSystem>>(journal, "bad", [](auto&, float) { throw std::runtime_error("boom"); });
    group.Add<Probe<UpdateSystem>>(journal, "good");
    world.Update(0.f);
    // The exception does not leave Update; its text ends up in an error entry of the log.
    EXPECT_TRUE(capture.Sink().Contains(core::LogLevel::Error, "boom"));
    EXPECT_EQ(journal.back(), "good.update");
}

TEST_F(SystemsGroupTest, ASystemBelongsToOneGroupAtATime) {
    auto system = world.AddSystemsGroup(0).Add<Probe<UpdateSystem>>(journal, "s");
    // The system is still in the first group, so a second one refuses it. Once its group is
    // removed it can be added elsewhere, as the removal test shows.
    EXPECT_THROW(world.AddSystemsGroup(1).Add(system), core::InvalidOperationException);
}

TEST(Runner, UpdatesEveryWorldInEachPhase) {
    // Starts from a new default world, so that nothing from earlier tests adds to the journal or
    // to the groups.
    World::ResetDefault();
    Journal journal;
    World second;
    World::Default().AddSystemsGroup(0).Add<Probe<UpdateSystem>>(journal, "default");
    second.AddSystemsGroup(0).Add<Probe<LateSystem>>(journal, "second");
    second.AddSystemsGroup(0).Add<Probe<FixedSystem>>(journal, "fixed");
    Runner::Update(0.1f);
    Runner::FixedUpdate(0.02f);
    Runner::LateUpdate(0.1f);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "default.update"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "fixed.update"), journal.end());
    // LateUpdate was the last call and only this system takes part in it, so its entry must be
    // last.
    EXPECT_EQ(journal.back(), "second.update");
    EXPECT_EQ(Runner::Worlds().size(), 2u);
    // The default world would outlive this test, and its probe refers to the local journal, so it
    // has to end before the journal does.
    World::ResetDefault();
    EXPECT_EQ(Runner::Worlds().size(), 1u);
}

}  // namespace
}  // namespace hm::ecs
