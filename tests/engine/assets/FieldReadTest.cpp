/*
 * Covers how JSON values become component fields. One fixture prefab exercises many kinds of field
 * at once, from numbers and enums to references and shared assets; a minimal file shows what stays
 * when fields are absent; a table of small files tries alternative spellings. The tests go through
 * Resources::Load and Instantiate and then inspect the resulting components, so parsing, resolving
 * and assignment are tested together.
 */
#include "engine/assets/Instantiate.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "tests/engine/assets/AssetTest.h"

#include <gtest/gtest.h>

#include <functional>

namespace eng::test {
namespace {

class FixtureContentTest : public AssetTest {
protected:
    // Runs after the AssetTest constructor, so this content root is the one in force when the test
    // body loads its prefab.
    FixtureContentTest() { Resources::SetContentRoot(FixturesDir()); }
};

TEST_F(FixtureContentTest, EveryKindOfFieldLoads) {
    GameObject* doll = Instantiate(Resources::Load<Prefab>("Kinds/AllFields"));
    ASSERT_NE(doll, nullptr);
    EXPECT_EQ(doll->layer(), 5);
    EXPECT_EQ(doll->tag(), "Player");
    const Transform* t = doll->transform();
    EXPECT_EQ(t->localPosition(), Vector3(1, 2, 3));
    EXPECT_NEAR(t->localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));

    GameObject* hand = t->Find("Hand")->gameObject();
    GameObject* other = t->Find("Other")->gameObject();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(hand->layer(), 3);
    EXPECT_FLOAT_EQ(hand->GetComponent<Glow>()->power, 3.0f);
    EXPECT_EQ(doll->GetComponent<Marker>()->note, "root marker");
    // Order matters: others[1] is the disabled Probe and also the one that peer must point at
    // below.
    const std::vector<Probe*> others = other->GetComponents<Probe>();
    ASSERT_EQ(others.size(), 2u);
    EXPECT_TRUE(others[0]->enabled());
    EXPECT_FALSE(others[1]->enabled());

    const Probe* p = doll->GetComponent<Probe>();
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -42);
    // This is 2^53 + 1, the first whole number a double cannot hold. Reading it through a double
    // would give 9007199254740992 and fail here.
    EXPECT_EQ(p->big, 9007199254740993LL);
    EXPECT_FLOAT_EQ(p->speed, 2.25f);
    EXPECT_DOUBLE_EQ(p->precise, 0.1);
    EXPECT_EQ(p->label, "Casual");
    EXPECT_EQ(p->v2, Vector2(1, 2));
    EXPECT_EQ(p->v3, Vector3(1, 2, 3));
    EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
    EXPECT_NEAR(math::QuatToEuler(p->turn).z, 90.0f, 1e-3f);
    EXPECT_EQ(p->tint, Color::FromBytes(255, 128, 0, 128));
    EXPECT_EQ(p->slot, Slot::Skirt);

    EXPECT_EQ(p->target.get(), hand);
    EXPECT_EQ(p->peer.get(), others[1]);  // the component with that id, not the object's first Probe
    EXPECT_EQ(p->anchor.get(), hand->transform());
    // The cast gives the address of the IHighlight part of the Glow, which may differ from the
    // address of the Glow itself.
    EXPECT_EQ(p->highlight.get(), static_cast<IHighlight*>(hand->GetComponent<Glow>()));
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].get(), hand);
    EXPECT_EQ(p->targets[1].get(), nullptr);
    EXPECT_EQ(p->targets[2].get(), doll);

    ASSERT_TRUE(p->table);
    EXPECT_EQ(p->table->title, "Daily");
    ASSERT_EQ(p->table->rewards.size(), 1u);
    EXPECT_EQ(p->table->rewards[0].item, "Crown");
    EXPECT_EQ(p->spawn, Resources::Load<Prefab>("Sets/Casual1"));
    EXPECT_EQ(p->table->prize, p->spawn);  // one shared asset, however it is reached

    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(p->weights, (std::array<float, 3>{0.5f, 0.25f, 0.25f}));
    ASSERT_EQ(p->rewards.size(), 2u);
    EXPECT_EQ(p->rewards[0].coins, 10);
    EXPECT_EQ(p->rewards[0].item, "Hat");
    EXPECT_EQ(p->rewards[1].coins, 20);
    EXPECT_EQ(p->rewards[1].item, "");
    EXPECT_EQ(p->main.coins, 5);
    EXPECT_EQ(p->main.item, "Bag");
}

TEST_F(AssetTest, MissingFieldsKeepTheirDefaults) {
    Write("Plain.json", R"({"components": [{"type": "Probe"}]})");
    GameObject* go = Instantiate(Resources::Load<Prefab>("Plain"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Plain(Clone)");  // an unnamed root takes the file's name
    const Probe* p = go->GetComponent<Probe>();
    // Comparing with a default-built Probe, not with literals, keeps the test right when a default
    // changes.
    const Probe fresh;
    EXPECT_EQ(p->count, fresh.count);
    EXPECT_EQ(p->speed, fresh.speed);
    EXPECT_EQ(p->label, fresh.label);
    EXPECT_EQ(p->tint, fresh.tint);
    EXPECT_EQ(p->turn, fresh.turn);
    EXPECT_TRUE(p->numbers.empty());
    EXPECT_FALSE(p->table);
    EXPECT_TRUE(p->enabled());
}

TEST_F(AssetTest, OtherSpellingsOfValues) {
    // A case is one complete JSON member, pasted into an otherwise minimal Probe, and a check of
    // the field it sets.
    struct Case {
        const char* field;
        std::function<void(const Probe&)> check;
    };
    // A colour of three numbers gets alpha 1, and a vector of two gets z = 0. The four numbers of
    // turn are a quaternion in x, y, z, w order: z = sin 45 and w = cos 45 give a turn of 90
    // degrees about z.
    const Case cases[] = {
        {R"("slot": 3)", [](const Probe& p) { EXPECT_EQ(p.slot, Slot::Shoes); }},
        {R"("tint": "#336699")", [](const Probe& p) { EXPECT_EQ(p.tint, Color::FromBytes(0x33, 0x66, 0x99)); }},
        {R"("tint": [1, 0.5, 0, 0.25])", [](const Probe& p) { EXPECT_EQ(p.tint, Color(1, 0.5f, 0, 0.25f)); }},
        {R"("tint": [0, 1, 0])", [](const Probe& p) { EXPECT_EQ(p.tint, Color(0, 1, 0, 1)); }},
        {R"("turn": [0, 0, 0.70710678, 0.70710678])",
         [](const Probe& p) { EXPECT_NEAR(math::QuatToEuler(p.turn).z, 90.0f, 1e-3f); }},
        {R"("v3": [4, 5])", [](const Probe& p) { EXPECT_EQ(p.v3, Vector3(4, 5, 0)); }},
        {R"("count": 3.0)", [](const Probe& p) { EXPECT_EQ(p.count, 3); }},
        {R"("target": null)", [](const Probe& p) { EXPECT_FALSE(p.target); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Resources caches by path, so a reused name could hand back the previous case's prefab.
        // The counter yields Spelling0 to Spelling7.
        const std::string path = "Spelling" + std::to_string(n++);
        // The first case becomes {"components": [{"type": "Probe", "slot": 3}]}.
        Write(path + ".json", std::string(R"({"components": [{"type": "Probe", )") + c.field + "}]}");
        GameObject* go = Instantiate(Resources::Load<Prefab>(path));
        ASSERT_NE(go, nullptr);
        c.check(*go->GetComponent<Probe>());
    }
}

}  // namespace
}  // namespace eng::test
