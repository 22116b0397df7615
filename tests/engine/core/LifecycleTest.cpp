/*
 * Pins down when the engine calls a Behaviour and what lookups see while objects are switched off
 * or destroyed. Probes append their tag and the callback's name to one global list, and Take hands
 * over what has gathered since the last look, so a test can compare exact sequences. Callbacks for
 * waking, enabling and destroying come at once, within the call that causes them; Start and the
 * updates wait for engine.Frame(). Destroyed objects vanish from lookups immediately, but their
 * memory is kept until the frame ends.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

// Shared by all probes so that the order between different objects is recorded too.
std::vector<std::string> g_calls;

class Probe : public Behaviour {
    ENG_TYPE(Probe)
public:
    std::string tag = "p";
    int updates = 0;

protected:
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override {
        ++updates;
        g_calls.push_back(tag + ".Update");
    }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// The tag is set before the component is attached because Awake runs inside AddComponent when the
// object is active, and it would otherwise be logged under "p". The object takes ownership; the
// returned pointer is only borrowed and ends with the component.
Probe* AddProbe(GameObject* go, const std::string& tag) {
    auto p = std::make_unique<Probe>();
    p->tag = tag;
    return static_cast<Probe*>(go->AddComponent(std::move(p)));
}

class LifecycleTest : public ::testing::Test {
protected:
    // The list outlives each test, and some tests never call Take, so their leftovers have to be
    // dropped here.
    void SetUp() override { g_calls.clear(); }
    // Empties the list while returning it, so each check sees only the calls since the previous
    // one.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
    Engine engine;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, OrderAcrossActivationDeactivationAndDestruction) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent->transform());
    AddProbe(parent, "a");
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));
    AddProbe(child, "b");
    EXPECT_EQ(Take(), (Calls{"b.Awake", "b.OnEnable"}));

    engine.Frame();
    // Each phase finishes for both objects before the next begins, so a Start may rely on neither
    // object having updated yet.
    EXPECT_EQ(Take(), (Calls{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));

    // Switching the parent off reaches the child; switching it on again does not wake anyone twice.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "b.OnDisable"}));
    engine.Frame();
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"a.OnEnable", "b.OnEnable"}));

    Destroy(parent);
    // Both objects are disabled before either gets OnDestroy, and this happens inside Destroy. The
    // frame that follows frees them without calling anything again.
    EXPECT_EQ(Take(), (Calls{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
    engine.Frame();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated) {
    GameObject* go = GameObject::Create("sleeper");
    go->SetActive(false);
    Probe* p = AddProbe(go, "s");
    EXPECT_TRUE(Take().empty());
    engine.Frame();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    // Waking was put off, not lost: Awake and OnEnable run inside SetActive, while Start waits for
    // the next frame.
    EXPECT_EQ(Take(), (Calls{"s.Awake", "s.OnEnable"}));
    engine.Frame();
    EXPECT_EQ(p->updates, 1);
    EXPECT_EQ(Take(), (Calls{"s.Start", "s.Update", "s.LateUpdate"}));

    // Disabling the component alone stops its updates; Start never runs twice.
    p->SetEnabled(false);
    engine.Frame();
    p->SetEnabled(true);
    engine.Frame();
    // The frame between the two SetEnabled calls leaves no trace, and the one after them goes
    // straight to Update.
    EXPECT_EQ(Take(), (Calls{"s.OnDisable", "s.OnEnable", "s.Update", "s.LateUpdate"}));

    // A destroyed object that was never woken gets no OnDestroy.
    GameObject* never = GameObject::Create("never");
    never->SetActive(false);
    AddProbe(never, "n");
    Destroy(never);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, RefReadsEmptyAtOnceAndMemoryLivesToFrameEnd) {
    GameObject* go = GameObject::Create("doomed");
    Probe* p = AddProbe(go, "d");
    Ref<GameObject> ref(go);
    Ref<Probe> pref(p);
    // A handle to the base class follows the same object and must empty together with the others.
    Ref<Behaviour> base = pref;
    ASSERT_TRUE(ref);
    ASSERT_EQ(base.get(), p);

    Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(base);
    EXPECT_TRUE(go->IsDestroyed());  // still readable until the frame ends
    EXPECT_EQ(go->name(), "doomed");
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    // Counted after Destroy, so the drop by one shows that the root leaves the world's list during
    // Frame and not before. From then on go and p must not be used.
    const std::uint64_t before = engine.world().roots().size();
    engine.Frame();
    EXPECT_EQ(engine.world().roots().size(), before - 1);

    // A new object in the freed slot is not reachable through the old handles.
    GameObject* fresh = GameObject::Create("fresh");
    EXPECT_FALSE(ref);
    EXPECT_NE(Ref<GameObject>(fresh).get(), nullptr);
}

// The killer is created first and so updates first. The victim is destroyed before its own turn in
// the same frame, and the update pass has to skip it while its memory still exists.
TEST_F(LifecycleTest, DestroyedBehaviourStopsUpdatingInTheSameFrame) {
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        void Update() override { Destroy(victim.get()); }
    };
    GameObject* a = GameObject::Create("killer");
    GameObject* b = GameObject::Create("victim");
    a->AddComponent<Killer>()->victim = b;
    AddProbe(b, "v");
    engine.Frame();  // the victim is freed at the end of this frame
    const Calls calls = Take();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "v.Update"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "v.OnDestroy"), 1);
}

TEST_F(LifecycleTest, FindObjectOfTypeReturnsFirstActiveInHierarchyOrder) {
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    AddProbe(hidden, "h");
    GameObject* first = GameObject::Create("first");
    GameObject* inner = GameObject::Create("inner", first->transform());
    Probe* p1 = AddProbe(inner, "1");
    GameObject* second = GameObject::Create("second");
    Probe* p2 = AddProbe(second, "2");

    // The search goes down into a root's children before moving on to the next root: inner, below
    // first, wins over second although it lies deeper.
    EXPECT_EQ(FindObjectOfType<Probe>(), p1);
    // With true, inactive objects count as well, and hidden comes first in the hierarchy.
    EXPECT_EQ(FindObjectOfType<Probe>(true), hidden->GetComponent<Probe>());
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
    Destroy(inner);
    // No frame has run since Destroy, so the search itself has to pass over destroyed objects.
    EXPECT_EQ(FindObjectOfType<Probe>(), p2);
    Destroy(second);
    EXPECT_EQ(FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(GameObject::Find("first"), first);
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);
}

TEST_F(LifecycleTest, GetComponentFamily) {
    struct Marker : Component {};
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    Probe* rootProbe = AddProbe(root, "r");
    Probe* leafProbe = AddProbe(leaf, "l");
    Marker* m = leaf->AddComponent<Marker>();
    mid->SetActive(false);

    EXPECT_EQ(root->GetComponentInChildren<Probe>(), rootProbe);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);  // under an inactive object
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m);
    EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 2u);
    // The search upwards begins with the object itself; mid below has no probe of its own and
    // therefore gets the one on root. Neither search is stopped by mid being inactive.
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), leafProbe);
    EXPECT_EQ(m->GetComponentInParent<Marker>(), m);
    EXPECT_EQ(mid->GetComponentInParent<Probe>(), rootProbe);
    EXPECT_EQ(leaf->GetComponent<Transform>(), leaf->transform());

    Destroy(leafProbe);
    EXPECT_EQ(leaf->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(leaf->GetComponentInParent<Probe>(), rootProbe);
    engine.Frame();
    // Counted only after a frame, since a destroyed component is already hidden from GetComponent
    // but is not freed until the frame ends.
    EXPECT_EQ(leaf->components().size(), 2u);  // transform and marker
}

TEST_F(LifecycleTest, DelayedDestroyFollowsGameTime) {
    GameObject* go = GameObject::Create("later");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    engine.RunFrames(29);  // 29/60 s
    EXPECT_TRUE(ref);
    // Frame 31 is at 31/60 = 0.517 s. Two frames are run instead of one so that the result does
    // not hang on how 30/60 rounds against 0.5.
    engine.RunFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, FailingCallbackIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    // Created before the good object, so its exception comes first and would keep the probe from
    // updating if it escaped the callback.
    GameObject::Create("bad")->AddComponent<Thrower>();
    Probe* p = AddProbe(GameObject::Create("good"), "g");
    Log::Capture log;
    engine.Frame();
    EXPECT_EQ(p->updates, 1);
    EXPECT_TRUE(log.ContainsPart("boom"));
}

}  // namespace
