/*
 * Covers the way from a loaded prefab to a live object tree: building it, resolving references,
 * placing it, and then letting components wake. Probe keeps what it saw during Awake in its
 * AtAwake fields and logs events, so the tests can check the order afterwards. The later tests
 * turn to prefabs nested in or derived from others, where overrides apply field by field and
 * references belong to the file that wrote them.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetTest.h"

#include <gtest/gtest.h>

namespace eng::test {
namespace {

// Finds a descendant by slash-separated names, such as Skirt/Sub, and gives null when there is
// none. go itself must not be null.
GameObject* Child(GameObject* go, std::string_view path) {
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

TEST_F(AssetTest, AwakeSeesAFinishedTreeInHierarchyOrder) {
    // The root refers to ids declared further down, so its references can be resolved only once
    // those children exist.
    Write("Sets/Tree.json", R"({
        "name": "Root",
        "components": [{"type": "Probe", "count": 3, "target": {"ref": "late"}, "peer": {"ref": "lateProbe"}}],
        "children": [
            {"name": "Late", "id": "late", "components": [{"type": "Probe", "id": "lateProbe", "count": 4}]},
            {"name": "Off", "active": false, "components": [{"type": "Probe"}]},
            {"name": "Disabled", "components": [{"type": "Probe", "enabled": false}]}
        ]})");
    GameObject* root = Instantiate(Resources::Load<Prefab>("Sets/Tree"));
    ASSERT_NE(root, nullptr);
    const Probe* p = root->GetComponent<Probe>();
    GameObject* late = Child(root, "Late");
    EXPECT_EQ(p->countAtAwake, 3);
    EXPECT_EQ(p->targetAtAwake, late);  // a later sibling, already resolved
    EXPECT_EQ(p->peerAtAwake, late->GetComponent<Probe>());
    EXPECT_EQ(p->nameAtAwake, "Root(Clone)");
    // The root comes first, then its children in file order, with OnEnable directly after the same
    // component's Awake. The inactive object Off logs nothing, while a disabled component on an
    // active object still gets Awake but no OnEnable.
    EXPECT_EQ(Events(), (std::vector<std::string>{
                            "Probe@Root(Clone):Awake",
                            "Probe@Root(Clone):OnEnable",
                            "Probe@Late:Awake",
                            "Probe@Late:OnEnable",
                            "Probe@Disabled:Awake",
                        }));
    EXPECT_FALSE(Child(root, "Off")->GetComponent<Probe>()->awoke);
}

TEST_F(AssetTest, InstancesGoUnderTheirParentOrAtTheGivenPose) {
    Write("Sets/P.json", R"({"transform": {"position": [1, 2, 3]}, "components": [{"type": "Probe"}]})");
    auto prefab = Resources::Load<Prefab>("Sets/P");
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});

    // Without a pose the file's position counts as local: (1, 2, 3) under a parent at (10, 0, 0)
    // ends at (11, 2, 3) in the world.
    GameObject* local = Instantiate(prefab, parent->transform());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->parent(), parent);
    EXPECT_EQ(local->transform()->position(), Vector3(11, 2, 3));

    // A given pose is in world space and replaces the file's position, so the parent's offset of
    // 10 is not added. It must be applied before Awake, which already sees it.
    GameObject* posed = Instantiate(prefab, Vector3(0, 5, 0), math::EulerToQuat({0, 0, 90}), parent->transform());
    ASSERT_NE(posed, nullptr);
    EXPECT_EQ(posed->GetComponent<Probe>()->positionAtAwake, Vector3(0, 5, 0));
    EXPECT_NEAR(posed->transform()->eulerAngles().z, 90.0f, 1e-3f);

    // Under an inactive parent, Awake is put off until the parent becomes active.
    parent->SetActive(false);
    GameObject* sleeping = Instantiate(prefab, parent->transform());
    ASSERT_NE(sleeping, nullptr);
    EXPECT_FALSE(sleeping->GetComponent<Probe>()->awoke);
    parent->SetActive(true);
    EXPECT_TRUE(sleeping->GetComponent<Probe>()->awoke);
}

TEST_F(AssetTest, InstantiateTReturnsTheRootComponentOrNothing) {
    Write("Sets/P.json", R"({"name": "P", "components": [{"type": "Probe", "label": "root"}]})");
    auto prefab = Resources::Load<Prefab>("Sets/P");
    Probe* probe = InstantiateT<Probe>(prefab);
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "root");

    Log::Capture log;
    EXPECT_EQ(InstantiateT<Glow>(prefab), nullptr);
    EXPECT_TRUE(log.Contains("Instantiate: the root of 'Sets/P' has no Glow"));
    // The count is taken after a frame, which lets the removal of the rejected instance finish.
    // The one root left belongs to probe.
    engine_.Frame();
    EXPECT_EQ(LiveRoots(), 1u);  // the instance without a Glow went again
}

class NestedPrefabTest : public AssetTest {
protected:
    NestedPrefabTest() { Resources::SetContentRoot(FixturesDir()); }
};

TEST_F(NestedPrefabTest, OverridesAndReferencesAcrossTheNesting) {
    GameObject* outfit = Instantiate(Resources::Load<Prefab>("Sets/Outfit"));
    ASSERT_NE(outfit, nullptr);
    GameObject* door = Child(outfit, "Door");
    // casual carries overrides and plain does not; checking both shows that overrides stay with
    // their own instance.
    GameObject* casual = Child(outfit, "Casual1b");
    GameObject* plain = Child(outfit, "Casual1");
    ASSERT_TRUE(door && casual && plain);

    // The instance root's own overrides.
    EXPECT_EQ(casual->transform()->localPosition(), Vector3(5, 0, 0));
    EXPECT_EQ(casual->GetComponent<Probe>()->label, "overridden root");
    EXPECT_EQ(plain->GetComponent<Probe>()->label, "set");

    // Overrides deeper in the nested tree, by path.
    GameObject* blouse = Child(casual, "Blouse");
    ASSERT_NE(blouse, nullptr);
    EXPECT_EQ(blouse->layer(), 2);
    GameObject* sub = Child(casual, "Skirt/Sub");
    EXPECT_FALSE(sub->activeSelf());
    EXPECT_EQ(sub->GetComponent<Probe>()->count, 100);
    EXPECT_EQ(sub->GetComponent<Probe>()->label, "sub");  // not overridden
    EXPECT_EQ(Child(casual, "Extra")->GetComponent<Marker>()->note, "added");

    // The prefab's own references stay inside each instance...
    EXPECT_EQ(casual->GetComponent<Probe>()->target.get(), Child(casual, "Skirt"));
    EXPECT_EQ(plain->GetComponent<Probe>()->target.get(), Child(plain, "Skirt"));
    EXPECT_EQ(Child(plain, "Skirt/Sub")->GetComponent<Probe>()->target.get(), Child(plain, "Top"));
    // ...unless an override points them at the outer file's objects.
    EXPECT_EQ(sub->GetComponent<Probe>()->target.get(), door);

    // The outer file reaches into instances through "instance-id/inner-id".
    const Probe* top = outfit->GetComponent<Probe>();
    EXPECT_EQ(top->target.get(), sub);
    ASSERT_EQ(top->targets.size(), 3u);
    EXPECT_EQ(top->targets[0].get(), casual);
    EXPECT_EQ(top->targets[1].get(), blouse);
    EXPECT_EQ(top->targets[2].get(), Child(plain, "Skirt"));
}

TEST_F(AssetTest, APrefabCanBeAVariantOfAnother) {
    Write("Sets/Base.json", R"({"name": "Base", "components": [{"type": "Probe", "label": "base"}],
                               "children": [{"name": "Top", "components": [{"type": "Probe", "count": 1}]}]})");
    // With a prefab at its own root, Red keeps Base's components and children and changes just
    // what it states: the name, and count on the Probe of Top.
    Write("Sets/Red.json", R"({"prefab": "Sets/Base", "name": "Red",
                              "overrides": {"Top": {"components": {"Probe": {"count": 2}}}}})");
    GameObject* red = Instantiate(Resources::Load<Prefab>("Sets/Red"));
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->name(), "Red(Clone)");
    EXPECT_EQ(red->GetComponent<Probe>()->label, "base");
    EXPECT_EQ(Child(red, "Top")->GetComponent<Probe>()->count, 2);
    // Overrides must go into a copy: writing 2 into Base's own JSON would change later instances
    // of Base too.
    EXPECT_EQ(Resources::Load<Prefab>("Sets/Base")->root()["children"][0]["components"][0]["count"], 1);
}

}  // namespace
}  // namespace eng::test
