/*
 * Checks that scene objects are reused through one pool per template. Instantiate takes an idle
 * copy or makes a new one, and Destroy parks it under the pool's own scene object. A PoolID
 * component on each copy carries the template's instance id while the copy is in use, which is how
 * a returned object finds its pool. Other tests destroy objects or whole pools behind the pool's
 * back; engine destruction shows only after a frame has run, so they call Frame before checking.
 */
#include "foundation/pools/SceneObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/scene/Scene.h"
#include "tests/foundation/EngineFrames.h"

namespace Velloran::Pools {
namespace {

using hm::core::LogLevel;
using hm::engine::Ref;
using hm::engine::SceneObject;

// The glm constructor takes w first, so this is the rotation by nothing.
constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

class Pools : public Velloran::testing::EngineFrames {
protected:
    std::shared_ptr<const hm::engine::SceneTemplate> bullet = Template("Bullet");

    SceneObject& Take(glm::vec3 position = {}, hm::engine::Transform* parent = nullptr) {
        return SceneObjectPool::Instantiate(bullet, position, kIdentity, parent);
    }
    // Asking for a pool creates one if none is alive, so this call never shows that a pool was
    // there already.
    Pool& BulletPool() { return SceneObjectPool::GetPool(bullet); }
};

TEST_F(Pools, HandsOutTheObjectReturnedLast) {
    SceneObject& first = Take();
    SceneObject& second = Take();
    EXPECT_NE(&first, &second) << "no return in between: two copies";
    SceneObjectPool::Destroy(first);
    SceneObjectPool::Destroy(second);
    EXPECT_EQ(BulletPool().IdleCount(), 2u);

    SceneObject& again = Take({4, 0, 2});
    // The idle copies work as a stack: the second was returned last and comes out first, while the
    // first stays behind as the one idle entry.
    EXPECT_EQ(&again, &second);
    EXPECT_TRUE(again.ActiveSelf());
    EXPECT_EQ(again.GetTransform().Position(), glm::vec3(4, 0, 2));
    EXPECT_EQ(again.GetComponent<PoolID>()->PrefabInstanceID, bullet->InstanceId());
    EXPECT_EQ(BulletPool().IdleCount(), 1u);
}

TEST_F(Pools, ObjectsAreParkedUnderTheirPoolWhichSurvivesSceneLoads) {
    SceneObject& city = Scenes().CreateObject("City");
    SceneObject& object = Take({1, 2, 3}, &city.GetTransform());
    EXPECT_EQ(object.Parent(), &city);
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(1, 2, 3));

    SceneObjectPool::Destroy(object, false);
    Pool& pool = BulletPool();
    EXPECT_EQ(object.Parent(), &pool.GetSceneObject());
    EXPECT_EQ(pool.GetSceneObject().Name(), "Pool");
    EXPECT_TRUE(object.ActiveSelf()) << "given back with deactivate false: stays active";
    // The id is cleared on return and set again on the next take, so a non-zero id means the copy
    // is in use.
    EXPECT_EQ(object.GetComponent<PoolID>()->PrefabInstanceID, 0);

    // A Ref turns false once its object is destroyed, whereas the plain reference would dangle if
    // the load took the object away.
    Ref<SceneObject> parked(object);
    auto load = Scenes().LoadSceneAsync("Logic");
    // The frame limit keeps a load that never finishes from hanging the test.
    for (int i = 0; i < 10 && !load->IsDone(); ++i) Frame();
    ASSERT_TRUE(parked) << "the pool and its idle objects outlive the load";
    EXPECT_EQ(&Take(), parked.Get());
}

TEST_F(Pools, PrewarmedCopiesWaitInactiveAndAreHandedOutBeforeNewOnes) {
    SceneObjectPool::Prewarm(bullet, 3);
    Pool& pool = BulletPool();
    ASSERT_EQ(pool.IdleCount(), 3u);
    std::vector<SceneObject*> parked;
    // The copies are remembered by address, and the later checks search this list, so they do not
    // depend on the order in which the pool hands them out.
    for (const auto& child : pool.GetSceneObject().Children()) parked.push_back(child.get());
    ASSERT_EQ(parked.size(), 3u);
    for (SceneObject* copy : parked) {
        EXPECT_FALSE(copy->ActiveSelf());
        ASSERT_NE(copy->GetComponent<PoolID>(), nullptr);
    }
    // The count is a target for the idle total, not a number to add: with 3 waiting, asking for 2
    // changes nothing.
    SceneObjectPool::Prewarm(bullet, 2);
    EXPECT_EQ(pool.IdleCount(), 3u) << "never fewer than there are";

    std::vector<SceneObject*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(&Take({static_cast<float>(i), 0, 0}));
    for (SceneObject* copy : taken) {
        EXPECT_NE(std::find(parked.begin(), parked.end(), copy), parked.end()) << "a prewarmed copy";
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(copy->GetComponent<PoolID>()->PrefabInstanceID, bullet->InstanceId());
    }
    EXPECT_EQ(taken[2]->GetTransform().Position(), glm::vec3(2, 0, 0));
    EXPECT_EQ(pool.IdleCount(), 0u);
    // The three prewarmed copies are still in use, so this fourth take finds the pool empty and
    // must get an object outside the list.
    EXPECT_EQ(std::find(parked.begin(), parked.end(), &Take()), parked.end()) << "then new copies";
}

TEST_F(Pools, ReturnedTwiceLeavesOneEntry) {
    SceneObject& object = Take();
    SceneObjectPool::Destroy(object);
    // A second entry would let the pool hand the same object to two users at once.
    SceneObjectPool::Destroy(object);
    EXPECT_EQ(BulletPool().IdleCount(), 1u);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(Pools, ObjectDestroyedInUseIsNullAndOneDestroyedIdleIsSkipped) {
    hm::core::ScopedLogCapture log;
    Ref<SceneObject> inUse(Take());
    Ref<SceneObject> idle(Take());
    SceneObjectPool::Destroy(idle);
    Scenes().Destroy(*inUse);
    Scenes().Destroy(*idle);
    // Scenes().Destroy only marks the objects; after this frame they are gone and the Ref handles
    // read as null.
    Frame();
    ASSERT_FALSE(inUse);
    // Returning an object that is already gone is tolerated: it logs a warning and does nothing
    // more.
    SceneObjectPool::Destroy(inUse);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "[SceneObjectPool] object is null"));

    // The pool still lists the dead idle copy at this point. The take has to skip that entry and
    // build a new object instead of returning a destroyed one.
    SceneObject& fresh = Take();
    EXPECT_TRUE(fresh.ActiveSelf());
    EXPECT_EQ(BulletPool().IdleCount(), 0u) << "the destroyed idle copy was dropped";
}

TEST_F(Pools, ObjectsFromNowhereAreDestroyedForGoodWithAnError) {
    hm::core::ScopedLogCapture log;
    Ref<SceneObject> stranger(Scenes().CreateObject("Stranger"));
    SceneObjectPool::Destroy(stranger);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[SceneObjectPool] PoolID component not attached"));

    Ref<SceneObject> orphan(Scenes().CreateObject("Orphan"));
    // The component is present, but its id belongs to no pool. This is a different error from the
    // missing component above, though the object is destroyed in both cases.
    orphan->AddComponent<PoolID>().PrefabInstanceID = 12345;
    SceneObjectPool::Destroy(orphan);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[SceneObjectPool] pool for object not exists"));
    Frame();
    EXPECT_FALSE(stranger);
    EXPECT_FALSE(orphan);
}

// Returning to a pool whose object was destroyed used to leave the copy where it was for good.
TEST_F(Pools, ObjectReturnedToADestroyedPoolIsDestroyed) {
    hm::core::ScopedLogCapture log;
    Ref<SceneObject> object(Take());
    Ref<Pool> old(BulletPool());
    Scenes().Destroy(old->GetSceneObject());
    Frame();
    ASSERT_FALSE(old);
    // The copy was in use at the scene's root and not parked under the pool, so destroying the
    // pool's object does not take it along.
    ASSERT_TRUE(object);

    // The copy still carries a valid template id, but the pool behind it is dead. It must be
    // destroyed like an orphan, because nothing would ever hand it out again.
    SceneObjectPool::Destroy(object);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "[SceneObjectPool] pool for object not exists"));
    Frame();
    EXPECT_FALSE(object);

    Pool& fresh = BulletPool();
    EXPECT_NE(&fresh, old.Get()) << "the next request builds a new pool";
    EXPECT_TRUE(Take().ActiveSelf());
}

// Taking a parked copy keeps its world scale, as a reparent that keeps the world placement
// does, then places it: checked against a twin moved that way step by step.
TEST_F(Pools, TakenCopyKeepsItsWorldScaleUnderAnyParent) {
    struct Case {
        const char* name;
        glm::vec3 firstScale;   // the parent the copy was used under before
        glm::vec3 secondScale;  // the parent it is taken under next
        bool secondHasParent;
    };
    const Case cases[] = {
        {"uniform then uneven", {2, 2, 2}, {4, 1, 0.5f}, true},
        {"uneven then uniform", {3, 0.25f, 1}, {0.5f, 0.5f, 0.5f}, true},
        {"same scale again", {2, 2, 2}, {2, 2, 2}, true},
        {"to the scene's root", {2, 3, 4}, {1, 1, 1}, false},
    };
    const glm::vec3 position{1.5f, -2, 7};
    const glm::quat rotation = glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& first = Scenes().CreateObject("First");
        first.GetTransform().SetLocalScale(c.firstScale);
        // The parents are rotated as well as scaled. With an uneven scale the local scale that
        // preserves the world scale then depends on the rotation, so a plain division of scales
        // could not pass.
        first.GetTransform().SetLocalEulerAngles({10, 35, -20});
        SceneObject& second = Scenes().CreateObject("Second");
        second.GetTransform().SetPosition({3, 1, -4});
        second.GetTransform().SetLocalScale(c.secondScale);
        second.GetTransform().SetLocalEulerAngles({-15, 80, 5});
        hm::engine::Transform* parent = c.secondHasParent ? &second.GetTransform() : nullptr;

        SceneObject& copy = Take({2, 0, 1}, &first.GetTransform());
        SceneObjectPool::Destroy(copy, false);
        // This is a reference to the live transform, so the twin has to copy the local values
        // before Instantiate moves the copy.
        const hm::engine::Transform& parked = copy.GetTransform();
        SceneObject& twin = Scenes().CreateObject("Twin");
        twin.GetTransform().SetLocalPosition(parked.LocalPosition());
        twin.GetTransform().SetLocalRotation(parked.LocalRotation());
        twin.GetTransform().SetLocalScale(parked.LocalScale());
        // With false the local values are kept, so the twin ends up exactly where the parked copy
        // stands. The next call, with true, keeps the world placement and recomputes the local
        // values, and only then are position and rotation overwritten, which leaves the scale as
        // the carried-over part.
        twin.GetTransform().SetParent(&BulletPool().GetTransform(), false);
        twin.GetTransform().SetParent(parent, true);
        twin.GetTransform().SetPositionAndRotation(position, rotation);

        SceneObject& again = SceneObjectPool::Instantiate(bullet, position, rotation, parent);
        // If the pool made a new object instead, the comparisons below would say nothing about
        // reuse.
        ASSERT_EQ(&again, &copy);
        const hm::engine::Transform& got = again.GetTransform();
        const hm::engine::Transform& want = twin.GetTransform();
        EXPECT_EQ(got.Parent(), parent);
        // These checks use exact equality, so the pool's way of placing a copy has to produce the
        // same floats as the separate steps on the twin.
        EXPECT_EQ(got.LocalPosition(), want.LocalPosition());
        EXPECT_EQ(got.LocalRotation(), want.LocalRotation());
        EXPECT_EQ(got.LocalScale(), want.LocalScale());
        EXPECT_EQ(got.Position(), want.Position());
        EXPECT_EQ(got.Rotation(), want.Rotation());
        EXPECT_EQ(got.LossyScale(), want.LossyScale());
        // Returning the copy leaves it as the idle entry for the next case, which therefore starts
        // with the scale carried over from this one.
        SceneObjectPool::Destroy(again);
    }
}

TEST_F(Pools, CopiesOfTwoTemplatesGoBackToTheirOwnPools) {
    auto bone = Template("Bone");
    SceneObject& a = Take();
    SceneObject& b = SceneObjectPool::Instantiate(bone, {}, kIdentity);
    // Both copies are returned before either is taken again, so a pool mix-up would show in the
    // parent and in which object comes back.
    SceneObjectPool::Destroy(a);
    SceneObjectPool::Destroy(b);
    EXPECT_EQ(a.Parent(), &BulletPool().GetSceneObject());
    EXPECT_EQ(b.Parent(), &SceneObjectPool::GetPool(bone).GetSceneObject());
    EXPECT_EQ(&SceneObjectPool::Instantiate(bone, {}, kIdentity), &b);
    EXPECT_EQ(&Take(), &a);
}

TEST_F(Pools, NullTemplateIsAnArgumentError) {
    // A null template is a caller's error and throws, unlike a null object passed to Destroy,
    // which only logs a warning.
    EXPECT_THROW(SceneObjectPool::Instantiate(nullptr, {}, kIdentity), hm::core::ArgumentNullException);
    EXPECT_THROW(SceneObjectPool::GetPool(nullptr), hm::core::ArgumentNullException);
}

}  // namespace
}  // namespace Velloran::Pools
