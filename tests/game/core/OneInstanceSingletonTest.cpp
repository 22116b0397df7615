/*
 * Tests two singleton bases through small component classes. Singleton finds an existing component
 * when asked and caches it, with Exists() reporting on the cache alone and IsValid set and cleared
 * by the base creation and destruction steps. TW_Singleton also makes its own object when none is
 * found, but not again once that instance was destroyed. This state is static, so the fixture
 * resets it before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/Singleton.h"
#include "sdk/TW_Singleton.h"

#include <string>

namespace {

// Takes the base creation and destruction steps.
class Keeper : public Singleton<Keeper> {
    ENG_TYPE(Keeper)
};

// Has a creation step of its own that does not mark the class valid.
class OwnStep : public Singleton<OwnStep> {
    ENG_TYPE(OwnStep)
protected:
    // Replaces the base Awake, so neither the cache nor IsValid is set when the component is
    // created.
    void Awake() override {}
};

class MediationProbe : public TallowindSDK::TW_Singleton<MediationProbe> {
    ENG_TYPE(MediationProbe)
};

template <class T>
T* Spawn(const std::string& name) {
    return eng::GameObject::Create(name)->AddComponent<T>();
}

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        Keeper::Reset();
        Keeper::IsValid = false;
        OwnStep::Reset();
        OwnStep::IsValid = false;
        MediationProbe::Reset();
    }
    eng::Engine engine_;
};

TEST_F(SingletonTest, TwoInstancesBothLiveAndTheFirstFoundIsKeptUntilDestroyed) {
    Keeper* first = Spawn<Keeper>("First");
    Keeper* second = Spawn<Keeper>("Second");

    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_EQ(Keeper::Instance(), first);
    EXPECT_FALSE(first->IsDestroyed());
    EXPECT_FALSE(second->IsDestroyed());

    eng::Destroy(first->gameObject());
    // Exists() never searches: the destroyed cache stays empty until Instance() looks again.
    EXPECT_FALSE(Keeper::Exists());
    EXPECT_FALSE(Keeper::Exists());
    // The new search passes over the destroyed component and finds the one still alive.
    EXPECT_EQ(Keeper::Instance(), second);
    EXPECT_TRUE(Keeper::Exists());
}

TEST_F(SingletonTest, MissingOrInactiveComponentGivesNoneAndIsSearchedForAgain) {
    EXPECT_EQ(Keeper::Instance(), nullptr);
    EXPECT_FALSE(Keeper::Exists());

    Keeper* hidden = Spawn<Keeper>("Hidden");
    hidden->gameObject()->SetActive(false);
    // The base Awake has already cached the component, so the cache is emptied to force a search,
    // which skips inactive objects.
    Keeper::Reset();
    EXPECT_EQ(Keeper::Instance(), nullptr);

    Keeper* shown = Spawn<Keeper>("Shown");
    EXPECT_EQ(Keeper::Instance(), shown);
}

TEST_F(SingletonTest, BaseStepsMarkValidityAndOwnCreationStepReplacesThem) {
    Keeper* keeper = Spawn<Keeper>("Keeper");
    EXPECT_TRUE(Keeper::IsValid);
    EXPECT_TRUE(Keeper::Exists()) << "the base creation step caches the instance";
    eng::Destroy(keeper->gameObject());
    EXPECT_FALSE(Keeper::IsValid);

    OwnStep* own = Spawn<OwnStep>("Own");
    EXPECT_FALSE(OwnStep::IsValid);
    EXPECT_FALSE(OwnStep::Exists()) << "nothing cached until asked";
    EXPECT_EQ(OwnStep::Instance(), own);
}

TEST_F(SingletonTest, KitSingletonIsMadeOnDemandOnceAndNeverAgainAfterItsDestruction) {
    MediationProbe* made = MediationProbe::Instance();
    ASSERT_NE(made, nullptr);
    // The object made on demand is named after the class.
    EXPECT_EQ(made->gameObject()->name(), "MediationProbe");
    EXPECT_EQ(MediationProbe::Instance(), made);
    EXPECT_EQ(eng::FindObjectsOfType<MediationProbe>().size(), 1u);

    eng::Destroy(made->gameObject());
    // Asked twice, to show that the first null result does not clear the way for a new object.
    EXPECT_EQ(MediationProbe::Instance(), nullptr);
    EXPECT_EQ(MediationProbe::Instance(), nullptr);
    EXPECT_TRUE(eng::FindObjectsOfType<MediationProbe>().empty()) << "no new object after destruction";
}

TEST_F(SingletonTest, KitSingletonUsesAComponentAlreadyInTheScene) {
    MediationProbe* placed = Spawn<MediationProbe>("Placed");
    EXPECT_EQ(MediationProbe::Instance(), placed);
    EXPECT_EQ(eng::FindObjectsOfType<MediationProbe>().size(), 1u);
    // Had a second object been made on demand, it would carry the class name and be found here.
    EXPECT_EQ(eng::GameObject::Find("MediationProbe"), nullptr);
}

}  // namespace
