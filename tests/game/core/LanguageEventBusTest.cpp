/*
 * Tests the static calls of LanguageEvent: registering a method for a named event, triggering the
 * event, and removing the method again. Label components append their object's name to one shared
 * vector, so call order and missing calls can be read from a single list. The fixture starts an
 * engine and clears the static manager pointer; a test then makes a manager object first where it
 * needs one, because listening without one is refused with an error.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/LanguageEvent.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kLang = "change_lang";
constexpr const char* kNoManager = "There needs to be one active EventManger script on a GameObject in your scene.";

// Relabels on "change_lang" and, like the game's labels, stops listening when destroyed.
class Label : public eng::Behaviour {
    ENG_TYPE(Label)
public:
    std::vector<std::string>* heard = nullptr;
    Label* silences = nullptr;  // stops this other label's listening when it hears the event
    bool stopOnDestroy = true;

    void Relabel() {
        heard->push_back(gameObject()->name());
        // Runs in the middle of a trigger, so the listener list is changed while it is being
        // walked.
        if (silences) LanguageEvent::StopListening<&Label::Relabel>(kLang, silences);
    }
    void Listen() { LanguageEvent::StartListening<&Label::Relabel>(kLang, this); }

protected:
    void OnDestroy() override {
        if (stopOnDestroy) LanguageEvent::StopListening<&Label::Relabel>(kLang, this);
    }
};

class LanguageEventTest : public ::testing::Test {
protected:
    LanguageEventTest() { LanguageEvent::languageEventManager.reset(); }

    eng::GameObject* MakeManager() {
        eng::GameObject* go = eng::GameObject::Create("EventManager");
        go->AddComponent<LanguageEvent>();
        return go;
    }
    Label* MakeLabel(const std::string& name) {
        Label* l = eng::GameObject::Create(name)->AddComponent<Label>();
        l->heard = &heard_;
        return l;
    }

    eng::Engine engine_;
    std::vector<std::string> heard_;
};

TEST_F(LanguageEventTest, TriggeringWithoutListenersDoesNothing) {
    MakeManager();
    eng::Log::Capture log;
    LanguageEvent::TriggerEvent(kLang);
    LanguageEvent::TriggerEvent("never_registered");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(heard_.empty());
}

TEST_F(LanguageEventTest, ListenersRunInOrderAndOneStopRemovesADoubleRegistration) {
    MakeManager();
    Label* twice = MakeLabel("Twice");
    Label* once = MakeLabel("Once");
    twice->Listen();
    once->Listen();
    twice->Listen();

    // Registering twice means being called twice: the order is that of the three Listen calls, not
    // grouped by label.
    LanguageEvent::TriggerEvent(kLang);
    EXPECT_EQ(heard_, (std::vector<std::string>{"Twice", "Once", "Twice"}));

    heard_.clear();
    // One stop removes both entries of this label: three registrations become one, not two.
    LanguageEvent::StopListening<&Label::Relabel>(kLang, twice);
    EXPECT_EQ(LanguageEvent::ListenerCount(kLang), 1);
    LanguageEvent::TriggerEvent(kLang);
    EXPECT_EQ(heard_, (std::vector<std::string>{"Once"}));
}

TEST_F(LanguageEventTest, AListenerStoppedDuringATriggerIsNotCalledLater) {
    MakeManager();
    Label* first = MakeLabel("First");
    Label* second = MakeLabel("Second");
    first->silences = second;
    first->Listen();
    second->Listen();

    // First is registered ahead of Second, so it silences Second before its turn comes in the same
    // pass.
    LanguageEvent::TriggerEvent(kLang);
    EXPECT_EQ(heard_, (std::vector<std::string>{"First"}));
}

TEST_F(LanguageEventTest, WithoutAManagerTheCallsLogTheErrorAndDoNothing) {
    Label* label = MakeLabel("Label");
    eng::Log::Capture log;
    label->Listen();
    LanguageEvent::TriggerEvent(kLang);
    // One error comes from Listen and one from TriggerEvent.
    EXPECT_EQ(log.Count(kNoManager), 2u);
    EXPECT_TRUE(heard_.empty());
    EXPECT_TRUE(eng::FindObjectsOfType<LanguageEvent>().empty());

    // A manager that appears later is found and works.
    MakeManager();
    // The earlier Listen was refused and not kept for later, so the label has to register again.
    label->Listen();
    LanguageEvent::TriggerEvent(kLang);
    EXPECT_EQ(heard_, (std::vector<std::string>{"Label"}));
}

TEST_F(LanguageEventTest, StoppingDuringTeardownAfterTheManagerIsGoneIsSilent) {
    eng::GameObject* manager = MakeManager();
    Label* label = MakeLabel("Label");
    label->Listen();

    eng::Log::Capture log;
    eng::Destroy(manager);
    eng::Destroy(label->gameObject());  // its destruction step stops listening
    // Unlike Listen without a manager, StopListening must not log here, nor create a new manager
    // object while things are being torn down.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_TRUE(eng::FindObjectsOfType<LanguageEvent>().empty());
    EXPECT_EQ(eng::GameObject::Find("EventManager"), nullptr);
}

TEST_F(LanguageEventTest, AListenerDestroyedWithoutStoppingIsDroppedNotCalled) {
    MakeManager();
    Label* careless = MakeLabel("Careless");
    careless->stopOnDestroy = false;
    Label* kept = MakeLabel("Kept");
    careless->Listen();
    kept->Listen();
    eng::Destroy(careless->gameObject());

    eng::Log::Capture log;
    // The dead entry is found when the event is triggered: it is reported, skipped and taken off
    // the list, and Kept is still called.
    LanguageEvent::TriggerEvent(kLang);
    EXPECT_EQ(heard_, (std::vector<std::string>{"Kept"}));
    EXPECT_TRUE(log.ContainsPart("TW Error: a listener of 'change_lang' was destroyed without stopping"));
    EXPECT_EQ(LanguageEvent::ListenerCount(kLang), 1);
}

}  // namespace
