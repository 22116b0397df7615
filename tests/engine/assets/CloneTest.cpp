/*
 * Tests copying live objects with Instantiate. The fixture builds a small tree whose fields and
 * references are set at run time, and the tests then compare the copy with it. The central rule is
 * that a reference to something inside the copied tree must point to the matching part of the
 * copy, while a reference to an outside object or an asset stays as it is. A tree that cannot be
 * copied completely must leave nothing behind.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "tests/engine/assets/AssetTest.h"

#include <gtest/gtest.h>

namespace eng::test {
namespace {

// The tree is Source with the children Child and Off; Outside is a separate root. Child carries
// two Probes, so that matching by type alone is not enough to find the right one.
class CloneTest : public AssetTest {
protected:
    CloneTest() {
        // The base class has already set the temporary content root, so the file can be written
        // and loaded here.
        Write("Tables/Rewards.json", R"({"type": "RewardTable", "title": "Daily"})");
        table = Resources::Load<RewardTable>("Tables/Rewards");

        outside = GameObject::Create("Outside");
        outsideGlow = outside->AddComponent<Glow>();

        source = GameObject::Create("Source");
        source->transform()->SetPosition({3, 4, 5});
        root = source->AddComponent<Probe>();
        child = GameObject::Create("Child", source->transform());
        first = child->AddComponent<Probe>();
        second = child->AddComponent<Probe>();
        // Disabling only the second Probe makes the two distinguishable in a copy.
        second->SetEnabled(false);
        off = GameObject::Create("Off", source->transform());
        off->SetActive(false);
        // Uneven angles and axes give components that are not round numbers. The tests compare
        // rotations exactly, so a copy that went through angles or normalised again would be
        // likely to show.
        child->transform()->SetLocalRotation(glm::angleAxis(0.6457f, glm::normalize(Vector3(1, 2, 3))));
        child->SetLayer(7);

        // Values set at run time, not from content.
        root->count = 99;
        root->label = "live";
        root->tint = Color(0.1f, 0.2f, 0.3f, 0.4f);
        root->slot = Slot::Shoes;
        root->turn = glm::angleAxis(1.234f, glm::normalize(Vector3(3, 1, 2)));
        root->target = child;
        // Points to the second Probe on Child. A lookup that took the first component of the class
        // would pick the wrong one.
        root->peer = second;
        root->anchor = child->transform();
        root->highlight = outsideGlow;
        // One target inside the tree, one outside it and the root itself, so both rules are tested
        // within a single list.
        root->targets = {child, outside, source};
        root->table = table;
        root->rewards = {{5, "Hat"}};
        first->peer = root;
        first->target = outside;
    }

    std::shared_ptr<RewardTable> table;
    GameObject* outside = nullptr;
    Glow* outsideGlow = nullptr;
    GameObject* source = nullptr;
    GameObject* child = nullptr;
    GameObject* off = nullptr;
    Probe* root = nullptr;
    Probe* first = nullptr;
    Probe* second = nullptr;
};

TEST_F(CloneTest, CopiesFieldsAndRemapsReferencesInsideTheCopy) {
    GameObject* copy = Instantiate(source);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source);
    // Only the copied root gets the suffix; the children are found below under their old names.
    EXPECT_EQ(copy->name(), "Source(Clone)");
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_EQ(copy->transform()->position(), Vector3(3, 4, 5));

    GameObject* copyChild = copy->transform()->Find("Child")->gameObject();
    GameObject* copyOff = copy->transform()->Find("Off")->gameObject();
    EXPECT_EQ(copyChild->layer(), 7);
    EXPECT_FALSE(copyOff->activeSelf());
    EXPECT_EQ(copyChild->transform()->localRotation(), child->transform()->localRotation());
    // Components come back in the order they were added, so index 0 matches first and index 1
    // matches second.
    const std::vector<Probe*> copyProbes = copyChild->GetComponents<Probe>();
    ASSERT_EQ(copyProbes.size(), 2u);
    EXPECT_TRUE(copyProbes[0]->enabled());
    EXPECT_FALSE(copyProbes[1]->enabled());

    const Probe* p = copy->GetComponent<Probe>();
    EXPECT_EQ(p->count, 99);
    EXPECT_EQ(p->label, "live");
    EXPECT_EQ(p->tint, root->tint);
    EXPECT_EQ(p->slot, Slot::Shoes);
    EXPECT_EQ(p->turn, root->turn);
    ASSERT_EQ(p->rewards.size(), 1u);
    EXPECT_EQ(p->rewards[0].item, "Hat");

    // Inside the subtree: the copy's own objects and exactly matching components.
    EXPECT_EQ(p->target.get(), copyChild);
    EXPECT_EQ(p->peer.get(), copyProbes[1]);
    EXPECT_EQ(p->anchor.get(), copyChild->transform());
    EXPECT_EQ(copyProbes[0]->peer.get(), p);
    EXPECT_EQ(p->targetAtAwake, copyChild);  // remapped before Awake
    // Outside it, and assets: the very same ones.
    EXPECT_EQ(p->highlight.get(), static_cast<IHighlight*>(outsideGlow));
    EXPECT_EQ(copyProbes[0]->target.get(), outside);
    // Comparing shared pointers compares addresses: the copy shares the loaded table and does not
    // get its own.
    EXPECT_EQ(p->table, table);
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].get(), copyChild);
    EXPECT_EQ(p->targets[1].get(), outside);
    EXPECT_EQ(p->targets[2].get(), copy);

    // The original is untouched.
    EXPECT_EQ(root->target.get(), child);
    // Remapping must write to the copy alone; the source still refers to its own parts.
    EXPECT_EQ(first->peer.get(), root);
}

TEST_F(CloneTest, CopyUnderAParentKeepsLocalValuesAndComponentCopiesFindTheirMatch) {
    GameObject* holder = GameObject::Create("Holder");
    // Tells local from world values: Child keeps its local x of 1 and so lands at world x 101.
    // Keeping its world x of 4 would have given a local x of -96.
    holder->transform()->SetPosition({100, 0, 0});
    child->transform()->SetLocalPosition({1, 0, 0});

    // Copying a component copies the whole object that carries it and returns the counterpart of
    // the one passed in. Here that is the second Probe, not the first.
    Probe* copied = InstantiateT(second, holder->transform());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, second);
    EXPECT_FALSE(copied->enabled());
    EXPECT_EQ(copied->gameObject()->GetComponents<Probe>()[1], copied);
    EXPECT_EQ(copied->transform()->parent(), holder->transform());
    EXPECT_EQ(copied->transform()->localPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(copied->gameObject()->GetComponents<Probe>()[0]->peer.get(), root);  // outside this copy
}

TEST_F(CloneTest, ObjectsWithUnregisteredComponentsAreNotCopied) {
    // Added to the child, not the root, so the check has to cover the whole tree before the copy
    // counts as possible.
    child->AddComponent<Unlisted>();
    const std::size_t before = LiveRoots();
    Log::Capture log;
    EXPECT_EQ(Instantiate(source), nullptr);
    EXPECT_TRUE(log.Contains(
        "copy of 'Source': 'Child' has a component of class test::Unlisted that is not registered as 'Unlisted'"))
        << log.texts().size();
    // A refused copy must not leave a half-built object among the live roots.
    EXPECT_EQ(LiveRoots(), before);
}

}  // namespace
}  // namespace eng::test
