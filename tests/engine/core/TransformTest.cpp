/*
 * Checks how a transform's local values, its parents and its place among siblings decide what it
 * reports, and how quaternions and Euler angles convert. The tests that create objects hold an
 * Engine for their whole body and build a small named tree under it. They then change one link or
 * value at a time and read the result back at once, without running a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace eng;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, WorldFollowsParentsAndReparentingKeepsOrResetsWorldPose) {
    Engine engine;
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b", a)->transform();
    a->SetLocalPosition({10, 0, 0});
    a->SetLocalEulerAngles({0, 0, 90});
    a->SetLocalScale({2, 2, 2});
    b->SetLocalPosition({1, 0, 0});
    // Scale applies first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns
    // 90 degrees to (0, 2, 0) and shifts by 10 in x.
    ExpectNear(b->position(), {10, 2, 0});
    ExpectNear(b->lossyScale(), {2, 2, 2});
    ExpectNear(b->InverseTransformPoint(b->TransformPoint({3, 4, 5})), {3, 4, 5});

    // Moving the parent moves the cached child.
    a->SetPosition({0, 0, 0});
    ExpectNear(b->position(), {0, 2, 0});

    Transform* c = GameObject::Create("c")->transform();
    c->SetPosition({5, 5, 5});
    c->SetParent(b, true);
    ExpectNear(c->position(), {5, 5, 5});
    // Keeping the world pose under a parent of world scale 2 means the local scale had to become
    // 0.5.
    ExpectNear(c->lossyScale(), {1, 1, 1});
    c->SetParent(nullptr, false);
    ExpectNear(c->position(), c->localPosition());

    // A child cannot adopt its own ancestor.
    Log::Capture log;
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(log.ContainsPart("descendant"));
}

TEST(TransformTest, EulerAnglesRoundTrip) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 270}, {10, 20, 30}, {350, 100, 5}};
    for (const Vector3& e : cases) {
        const Quaternion q = math::EulerToQuat(e);
        const Quaternion back = math::EulerToQuat(math::QuatToEuler(q));
        // q and -q are the same rotation, so only the size of the dot product counts.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    ExpectNear(math::QuatToEuler(math::EulerToQuat({0, 0, -90})), {0, 0, 270});
}

TEST(TransformTest, SiblingOrderAndFind) {
    Engine engine;
    Transform* root = GameObject::Create("root")->transform();
    Transform* x = GameObject::Create("x", root)->transform();
    Transform* y = GameObject::Create("y", root)->transform();
    Transform* z = GameObject::Create("z", root)->transform();
    GameObject::Create("deep", y);
    EXPECT_EQ(root->GetChild(0), x);
    z->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), z);
    // The order is now z, x, y; the next two moves make it z, y, x and then y, z, x.
    EXPECT_EQ(x->GetSiblingIndex(), 1);
    x->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), x);
    y->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), y);
    EXPECT_EQ(root->Find("y/deep")->gameObject()->name(), "deep");
    EXPECT_EQ(root->Find("y/missing"), nullptr);
    EXPECT_EQ(GameObject::Find("root/y/deep"), root->Find("y/deep")->gameObject());
}

TEST(TransformTest, ParentInactiveChildFollowsOnReparent) {
    Engine engine;
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* kid = GameObject::Create("kid");
    EXPECT_TRUE(kid->activeInHierarchy());
    kid->transform()->SetParent(off->transform());
    EXPECT_FALSE(kid->activeInHierarchy());
    kid->transform()->SetParent(nullptr);
    EXPECT_TRUE(kid->activeInHierarchy());
}

}  // namespace
