/*
 * Supplies the components, records and small value types that the asset tests load from JSON, copy
 * and inspect. Each type lists its loadable members in Fields, where the given name is the key
 * used in content and in error paths. Probe also writes to the shared event list when it wakes or
 * is enabled, so a test can tell whether anything came alive, and in what order. RegisterTestTypes
 * must run before content that names these types is loaded.
 */
#pragma once

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataRecord.h"
#include "engine/assets/Prefab.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::test {

enum class Slot { Hair, Top, Skirt, Shoes };

}  // namespace eng::test

// The names follow the order of the enumerators. It stands outside the namespace, so the type is
// written with its full name.
ENG_ENUM_NAMES(eng::test::Slot, "Hair", "Top", "Skirt", "Shoes");

namespace eng::test {

// What the lifecycle hooks saw, in order ("Probe@Root:Awake").
inline std::vector<std::string>& Events() {
    // One list for the whole test program, and it outlives each test. A test that reads it has to
    // clear it first.
    static std::vector<std::string> events;
    return events;
}

// A plain struct with no type registration. It is reached only as a member of other types, which
// gives nested error paths such as /rewards/1/coin.
struct Reward {
    int coins = 0;
    std::string item;
    void Fields(FieldVisitor& v) {
        v("coins", coins);
        v("item", item);
    }
};

class RewardTable : public DataRecord {
    ENG_RECORD(RewardTable)
public:
    std::string title;
    std::vector<Reward> rewards;
    // Lets a record refer to another asset, here a prefab.
    std::shared_ptr<Prefab> prize;
    void Fields(FieldVisitor& v) override {
        v("title", title);
        v("rewards", rewards);
        v("prize", prize);
    }
};

class StoryRecord : public DataRecord {
    ENG_RECORD(StoryRecord)
public:
    int chapter = 0;
    void Fields(FieldVisitor& v) override { v("chapter", chapter); }
};

// Not a component itself, so a Ref to it can only be filled by a component that also implements
// it, such as Glow.
class IHighlight {
public:
    virtual ~IHighlight() = default;
    virtual void Highlight() = 0;
};

// A behaviour with one field of every kind; Awake notes what it could see.
class Probe : public Behaviour {
    ENG_TYPE(Probe)
public:
    bool flag = false;
    // A default other than zero, so a field left alone can be told from one set to 0.
    int count = 7;
    std::int64_t big = 0;
    float speed = 1.5f;
    double precise = 0;
    std::string label = "default";
    Vector2 v2{0, 0};
    Vector3 v3{0, 0, 0};
    Vector4 v4{0, 0, 0, 0};
    Quaternion turn{1, 0, 0, 0};
    Color tint = Color::White();
    Slot slot = Slot::Hair;
    Ref<GameObject> target;
    Ref<Probe> peer;
    Ref<Transform> anchor;
    Ref<IHighlight> highlight;
    std::shared_ptr<RewardTable> table;
    std::shared_ptr<Prefab> spawn;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> targets;
    std::array<float, 3> weights{0, 0, 0};
    std::vector<Reward> rewards;
    Reward main;

    // The members from here on are not listed in Fields. Awake fills them, and the starting
    // values, such as -1 for the count, show that it has not run.
    bool awoke = false;
    int countAtAwake = -1;
    GameObject* targetAtAwake = nullptr;
    Probe* peerAtAwake = nullptr;
    std::string nameAtAwake;
    Vector3 positionAtAwake{-1, -1, -1};

    // A new loadable member has to be added here as well as declared, or content cannot set it and
    // copies do not carry it.
    void Fields(FieldVisitor& v) override {
        v("flag", flag);
        v("count", count);
        v("big", big);
        v("speed", speed);
        v("precise", precise);
        v("label", label);
        v("v2", v2);
        v("v3", v3);
        v("v4", v4);
        v("turn", turn);
        v("tint", tint);
        v("slot", slot);
        v("target", target);
        v("peer", peer);
        v("anchor", anchor);
        v("highlight", highlight);
        v("table", table);
        v("spawn", spawn);
        v("numbers", numbers);
        v("targets", targets);
        v("weights", weights);
        v("rewards", rewards);
        v("main", main);
    }

protected:
    // Takes a snapshot of what is in place at this moment. A test can then prove that fields and
    // references were set before Awake, not merely by the time it looks.
    void Awake() override {
        awoke = true;
        countAtAwake = count;
        targetAtAwake = target.get();
        peerAtAwake = peer.get();
        nameAtAwake = gameObject()->name();
        positionAtAwake = transform()->position();
        Events().push_back(Tag("Awake"));
    }
    void OnEnable() override { Events().push_back(Tag("OnEnable")); }

private:
    std::string Tag(const char* what) const { return "Probe@" + gameObject()->name() + ":" + what; }
};

// Has two base classes, so its address as an IHighlight can differ from its address as a Glow.
class Glow : public Behaviour, public IHighlight {
    ENG_TYPE(Glow)
public:
    float power = 1;
    int highlighted = 0;
    void Highlight() override { ++highlighted; }
    void Fields(FieldVisitor& v) override { v("power", power); }
};

// A plain component, not a behaviour.
class Marker : public Component {
    ENG_TYPE(Marker)
public:
    std::string note;
    void Fields(FieldVisitor& v) override { v("note", note); }
};

// Registered under no name: objects carrying it cannot be copied.
class Unlisted : public Component {
    ENG_TYPE(Unlisted)
};

// Runs again for each test that uses the fixture, so repeated registration must be harmless.
// Unlisted is left out on purpose: a test needs a component the registry does not know.
inline void RegisterTestTypes() {
    ComponentRegistry::RegisterComponent<Probe>();
    ComponentRegistry::RegisterComponent<Glow>();
    ComponentRegistry::RegisterComponent<Marker>();
    ComponentRegistry::RegisterRecord<RewardTable>();
    ComponentRegistry::RegisterRecord<StoryRecord>();
}

}  // namespace eng::test
