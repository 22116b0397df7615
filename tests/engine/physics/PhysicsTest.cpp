/*
 * Checks ray and sphere casts through the static Physics queries against boxes and balls placed in
 * an engine. The scene tests share one row of colliders along +z and check which hit is returned,
 * how masks and lengths cut it off, and that changes of state count from the very next query, with
 * no engine frame in between. The shape test turns, scales and mirrors a flat box and compares
 * distance and point with worked values. The last tests cover rejected queries and colliders built
 * from JSON and then copied.
 */
#include <gtest/gtest.h>

#include "engine/assets/ObjectTreeBuilder.h"
#include "engine/assets/RegisterAssetTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using namespace eng;

namespace {

constexpr float kTolerance = 1e-4f;

BoxCollider* AddBox(const char* name, Vector3 position, Vector3 size = {2, 2, 2}, int layer = 0,
                    Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetLayer(layer);
    go->transform()->SetLocalPosition(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
}

// The hit is read only when the cast succeeded; "-" stands for a miss in the tables.
std::string HitName(bool hit, const RaycastHit& h) { return hit ? h.gameObject->name() : "-"; }

}  // namespace

// Boxes of size 2 along +z: "inactive" (z 1..3), "disabled" (2..4), "near" (4..6),
// "layer5" (6..8), "far" (9..11), and a ball of radius 1 at (5, 0, 5).
class PhysicsSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These first two are switched off in different ways, the whole object and the collider
        // alone, and stand in front, so a cast that ignored either flag would return them first.
        AddBox("inactive", {0, 0, 2})->gameObject()->SetActive(false);
        AddBox("disabled", {0, 0, 3})->SetEnabled(false);
        AddBox("near", {0, 0, 5});
        AddBox("layer5", {0, 0, 7}, {2, 2, 2}, 5);
        AddBox("far", {0, 0, 10});
        GameObject* ball = GameObject::Create("ball");
        ball->transform()->SetPosition({5, 0, 5});
        ball->AddComponent<SphereCollider>()->SetRadius(1);
    }
    Engine engine_;
};

// A box of size 2 has its near face 1 before its centre, so "near" at z = 5 is met at 4, and a
// maximum length of exactly 4 still counts. Starting inside gives distance 0. Distances are in
// world units whatever the direction's length: with (0, 0, -7) from z = 20 the face of "far" at 11
// is still 9 away. A sphere's distance is how far its centre travels, so radius 0.5 takes 0.5 off
// a head-on hit.
TEST_F(PhysicsSceneTest, CastsReturnTheNearestEligibleHit) {
    struct Case {
        const char* name;
        Vector3 origin, direction;
        float radius, maxDistance;
        int mask;
        const char* expected;
        float distance;
    };
    const float inf = Physics::kInfinity;
    const Case cases[] = {
        {"inactive and disabled are passed through", {0, 0, 0}, {0, 0, 1}, 0, inf, ~0, "near", 4},
        {"only layer 5", {0, 0, 0}, {0, 0, 1}, 0, inf, 1 << 5, "layer5", 6},
        {"layer 5 masked out", {0, 0, 6.5f}, {0, 0, 1}, 0, inf, ~(1 << 5), "far", 2.5f},
        {"too short", {0, 0, 0}, {0, 0, 1}, 0, 3.9f, ~0, "-", 0},
        {"just long enough", {0, 0, 0}, {0, 0, 1}, 0, 4, ~0, "near", 4},
        {"starts inside", {0, 0, 5}, {0, 0, 1}, 0, inf, ~0, "near", 0},
        {"backwards", {0, 0, 20}, {0, 0, -1}, 0, inf, ~0, "far", 9},
        {"unnormalised direction", {0, 0, 20}, {0, 0, -7}, 0, inf, ~0, "far", 9},
        {"ray past the edge", {1.4f, 0, 0}, {0, 0, 1}, 0, inf, ~0, "-", 0},
        // Centre 0.4 beyond the edge at x = 1: touches it when the centre is 0.3 before z = 4.
        {"sphere grazes the edge", {1.4f, 0, 0}, {0, 0, 1}, 0.5f, inf, ~0, "near", 3.7f},
        {"sphere too thin for the edge", {1.6f, 0, 0}, {0, 0, 1}, 0.5f, inf, ~0, "-", 0},
        {"sphere within reach of nothing", {0, 0, 0}, {0, 0, 1}, 0.5f, 3.4f, ~0, "-", 0},
        {"ray at the ball", {5, 0, 0}, {0, 0, 1}, 0, inf, ~0, "ball", 4},
        {"sphere at the ball", {5, 0, 0}, {0, 0, 1}, 0.5f, inf, ~0, "ball", 3.5f},
        {"ball masked out", {5, 0, 0}, {0, 0, 1}, 0.5f, inf, 1 << 5, "-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const Ray ray{c.origin, c.direction};
        const bool got = c.radius > 0 ? Physics::SphereCast(ray, c.radius, hit, c.maxDistance, c.mask)
                                      : Physics::Raycast(ray, hit, c.maxDistance, c.mask);
        EXPECT_EQ(HitName(got, hit), c.expected);
        if (got) {
            EXPECT_NEAR(hit.distance, c.distance, kTolerance);
            EXPECT_EQ(hit.transform, hit.gameObject->transform());
            EXPECT_EQ(hit.collider->gameObject(), hit.gameObject);
        }
    }
}

TEST_F(PhysicsSceneTest, RaycastAllListsEveryHitNearestFirst) {
    std::vector<std::string> names;
    std::vector<float> distances;
    for (const RaycastHit& h : Physics::RaycastAll(Ray({0, 0, 20}, {0, 0, -1}))) {
        names.push_back(h.gameObject->name());
        distances.push_back(h.distance);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"far", "layer5", "near"}));
    // The faces turned towards z = 20 lie at 11, 8 and 6, giving 9, 12 and 14; these are whole
    // numbers, so comparing floats exactly holds here.
    EXPECT_EQ(distances, (std::vector<float>{9, 12, 14}));
    EXPECT_EQ(Physics::SphereCastAll(Ray({0, 0, 20}, {0, 0, -1}), 0.5f, 100, 1 << 5).size(), 1u);
}

TEST_F(PhysicsSceneTest, ChangesOfStateTakeEffectAtOnce) {
    const Ray ray({0, 0, 0}, {0, 0, 1});
    // Casts anew on each call, so a check sees the state left by the line above it. Front faces
    // lie at 2 for "disabled", 4 for "near" and 6 for "layer5", which decides who is next in line.
    auto nearest = [&] {
        RaycastHit hit;
        return HitName(Physics::Raycast(ray, hit), hit);
    };
    GameObject* near = GameObject::Find("near");
    auto* disabled = GameObject::Find("disabled")->GetComponent<BoxCollider>();
    near->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(nearest(), "layer5");
    disabled->SetEnabled(true);
    EXPECT_EQ(nearest(), "disabled");
    disabled->gameObject()->SetActive(false);
    EXPECT_EQ(nearest(), "layer5");
    near->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(nearest(), "near");
    near->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(nearest(), "layer5");
    Physics::SetQueriesHitTriggers(true);
    EXPECT_EQ(nearest(), "near");
    Destroy(near);
    EXPECT_EQ(nearest(), "layer5");
    // A child under a deactivated parent is not hit either.
    GameObject* parent = GameObject::Create("parent");
    // The front face is at 0.5 - 0.1 = 0.4, nearer than the rest, so deactivating the parent alone
    // must move the answer on to "layer5".
    AddBox("child", {0, 0, 0.5f}, {1, 1, 0.2f}, 0, parent->transform());
    EXPECT_EQ(nearest(), "child");
    parent->SetActive(false);
    EXPECT_EQ(nearest(), "layer5");
}

TEST(PhysicsShapeTest, TurnedAndScaledFlatBoxesAreHitExactly) {
    // Every pose below makes the same flat box: x and y in [-1, 1] and z = 0 in the box's own
    // turned frame, so the answers are the same for each.
    struct Pose {
        const char* name;
        Vector3 size, scale, euler;
        Vector3 parentScale{1, 1, 1}, parentEuler{0, 0, 0};
    };
    // Size times scale times parent scale comes to 2 x 2 in each pose, for example 0.5 * 4 and 4 *
    // 0.5; the sign of a mirrored scale does not change the extent. The parent's scale is equal on
    // all axes, so the turned child is not sheared.
    const Pose poses[] = {
        {"plain", {2, 2, 0}, {1, 1, 1}, {0, 0, 0}},
        {"scaled and turned about z", {1, 1, 0}, {2, 2, 1}, {0, 0, 30}},
        {"unevenly scaled and turned about all axes", {0.5f, 4, 0}, {4, 0.5f, 3}, {20, 35, 50}},
        {"under a turned, scaled parent", {1, 1, 0}, {1, 1, 1}, {10, 0, 0}, {2, 2, 2}, {0, 0, 45}},
        {"mirrored", {2, 2, 0}, {-1, 1, -1}, {0, 90, 0}},
    };
    struct Case {
        const char* name;
        Vector3 origin, direction;  // in the box's frame
        float radius;
        std::optional<float> distance;
        std::optional<Vector3> point;  // in the box's frame
    };
    // A sphere touches an edge when its centre is one radius away. At x = 1.3 it is 0.3 outside,
    // so it stops sqrt(0.25 - 0.09) = 0.4 early, at 9.6. At the corner the squared offset is 0.09
    // + 0.09 = 0.18, leaving sqrt(0.07). At (1.4, 1.4) it is 0.32, above 0.25: a miss, although
    // 0.4 on one axis alone would be in reach.
    const Case cases[] = {
        {"ray onto the face", {0.5f, 0.5f, -10}, {0, 0, 1}, 0, 10, Vector3(0.5f, 0.5f, 0)},
        {"ray from the other side", {0.2f, -0.3f, 4}, {0, 0, -1}, 0, 4, Vector3(0.2f, -0.3f, 0)},
        {"slanted ray", {-5, 0.5f, -5}, {1, 0, 1}, 0, 5 * std::sqrt(2.0f), Vector3(0, 0.5f, 0)},
        {"ray beside the box", {1.2f, 0, -10}, {0, 0, 1}, 0, std::nullopt, std::nullopt},
        {"sphere onto the face", {0, 0, -10}, {0, 0, 1}, 0.5f, 9.5f, Vector3(0, 0, 0)},
        {"sphere onto an edge", {1.3f, 0, -10}, {0, 0, 1}, 0.5f, 9.6f, Vector3(1, 0, 0)},
        {"sphere onto a corner", {1.3f, 1.3f, -10}, {0, 0, 1}, 0.5f, 10 - std::sqrt(0.07f), Vector3(1, 1, 0)},
        {"sphere beside the box", {1.6f, 0, -10}, {0, 0, 1}, 0.5f, std::nullopt, std::nullopt},
        {"sphere diagonally beside a corner", {1.4f, 1.4f, -10}, {0, 0, 1}, 0.5f, std::nullopt, std::nullopt},
        // Sliding past the flat box 0.3 above its plane: meets the edge at x = -1.
        {"sphere edge-on", {-10, 0, 0.3f}, {1, 0, 0}, 0.5f, 8.6f, Vector3(-1, 0, 0)},
        {"sphere starting on the box", {0.5f, 0.5f, 0.2f}, {0, 0, 1}, 0.5f, 0, Vector3(0.5f, 0.5f, 0)},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.name);
        Engine engine;
        GameObject* parent = GameObject::Create("parent");
        parent->transform()->SetLocalPosition({3, -2, 7});
        parent->transform()->SetLocalScale(pose.parentScale);
        parent->transform()->SetLocalEulerAngles(pose.parentEuler);
        BoxCollider* box = AddBox("box", {0, 0, 0}, pose.size, 0, parent->transform());
        box->transform()->SetLocalScale(pose.scale);
        box->transform()->SetLocalEulerAngles(pose.euler);
        // Read after both transforms are set. Position and rotation carry a case from the box's
        // frame into the world; scale is left out, so lengths and the expected distances stay the
        // same.
        const Vector3 center = box->transform()->position();
        const Quaternion frame = box->transform()->rotation();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const Ray ray(center + frame * c.origin, frame * c.direction);
            RaycastHit hit;
            const bool got = c.radius > 0 ? Physics::SphereCast(ray, c.radius, hit) : Physics::Raycast(ray, hit);
            // Must stop the test on a mismatch: the lines below dereference the optionals, which
            // are empty for a miss.
            ASSERT_EQ(got, c.distance.has_value());
            if (!got) continue;
            EXPECT_NEAR(hit.distance, *c.distance, kTolerance);
            const Vector3 point = center + frame * *c.point;
            EXPECT_LT(glm::length(hit.point - point), kTolerance)
                << hit.point.x << " " << hit.point.y << " " << hit.point.z;
            // The normal faces back toward where the cast came from.
            EXPECT_NEAR(glm::length(hit.normal), 1, kTolerance);
            // Holds for the sphere that starts on the box as well: it moves away along the box's
            // +z, yet the normal may not point that way.
            EXPECT_LE(glm::dot(hit.normal, ray.direction), kTolerance);
        }
    }
}

TEST(PhysicsShapeTest, BadQueriesAreLoggedAndHitNothing) {
    Engine engine;
    // Stands in the path of the +z rays, so a query that went ahead in spite of its bad input
    // could hit something.
    AddBox("box", {0, 0, 5});
    struct Case {
        const char* name;
        Ray ray;
        float radius, maxDistance;
        const char* log;
    };
    Ray noDirection;
    noDirection.direction = {0, 0, 0};
    Ray nanOrigin;
    nanOrigin.origin = {std::nanf(""), 0, 0};
    const Case cases[] = {
        {"no direction", noDirection, 0, 100, "no direction"},
        {"NaN origin", nanOrigin, 0, 100, "non-finite origin"},
        {"negative length", Ray({0, 0, 0}, {0, 0, 1}), 0, -1, "length -1"},
        {"NaN length", Ray({0, 0, 0}, {0, 0, 1}), 0, std::nanf(""), "length nan"},
        {"negative radius", Ray({0, 0, 0}, {0, 0, 1}), -0.5f, 100, "radius -0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::Capture log;
        RaycastHit hit;
        // Compares with != 0, not > 0, so that the negative radius reaches SphereCast.
        EXPECT_FALSE(c.radius != 0 ? Physics::SphereCast(c.ray, c.radius, hit, c.maxDistance)
                                   : Physics::Raycast(c.ray, hit, c.maxDistance));
        EXPECT_TRUE(log.ContainsPart(c.log)) << (log.texts().empty() ? "" : log.texts().front());
    }
    Log::Capture log;
    BoxCollider* box = GameObject::Find("box")->GetComponent<BoxCollider>();
    box->SetSize({std::nanf(""), 1, 1});
    EXPECT_EQ(box->size(), Vector3(2, 2, 2));
    EXPECT_TRUE(log.ContainsPart("non-finite size"));
}

TEST(PhysicsContentTest, BoxCollidersComeFromContentAndCopies) {
    // Registered before the build because the JSON names its components by type string.
    RegisterAssetTypes();
    RegisterPhysicsTypes();
    Engine engine;
    const auto node = nlohmann::ordered_json::parse(R"({
        "name": "Skirt", "layer": 3,
        "transform": {"position": [0, 0, 10], "scale": [2, 2, 2]},
        "components": [
            {"type": "BoxCollider", "_center": [0, 1, 0], "_size": [1, 1, 0], "_isTrigger": true},
            {"type": "SphereCollider", "_center": [5, 0, 0], "_radius": 0.25, "enabled": false}
        ]})");
    ObjectTreeBuilder builder("Skirt.json", {});
    GameObject* skirt = builder.BuildTree(node);
    ASSERT_NE(skirt, nullptr);
    auto* box = skirt->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->center(), Vector3(0, 1, 0));
    EXPECT_EQ(box->size(), Vector3(1, 1, 0));
    EXPECT_TRUE(box->isTrigger());
    EXPECT_FALSE(skirt->GetComponent<SphereCollider>()->enabled());

    // Centre (0, 1) scaled by 2: the flat box spans y 1..3 at z = 10.
    struct Case {
        Vector3 origin;
        int mask;
        bool hit;
    };
    GameObject* copy = Instantiate(skirt);
    ASSERT_NE(copy, nullptr);
    // Moves the copy 100 along x, so a ray at x = 0 can meet the original alone and one at x = 100
    // the copy alone.
    copy->transform()->SetPosition({100, 0, 10});
    // The hit at x = 100 with mask 1 << 3 shows that the copy kept its layer. The ray at x = 10
    // runs through the sphere, whose centre is 5 * 2, and misses because that collider is
    // disabled.
    for (const Case& c :
         {Case{{0, 2.9f, 0}, 1 << 3, true}, Case{{0, 0.9f, 0}, 1 << 3, false}, Case{{0, 2, 0}, ~(1 << 3), false},
          Case{{100, 2, 0}, 1 << 3, true}, Case{{10, 0, 0}, ~0, false}}) {
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast(Ray(c.origin, {0, 0, 1}), hit, 100, c.mask), c.hit)
            << c.origin.x << "," << c.origin.y;
    }
    EXPECT_TRUE(copy->GetComponent<BoxCollider>()->isTrigger());
}
