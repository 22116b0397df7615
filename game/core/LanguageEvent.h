#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The bus of string-named events. Listeners are parameterless member functions bound to their
// owner; the same owner and function make the same listener.
class LanguageEvent : public eng::Behaviour {
    ENG_TYPE(LanguageEvent)
public:
    struct Listener {
        void* owner = nullptr;
        void (*invoke)(void* owner) = nullptr;  // one per bound member function
        eng::Ref<eng::Object> alive;            // set when the owner is an engine object
        bool tracked = false;

        template <auto Method, class T>
        static Listener Of(T* owner) {
            Listener l;
            l.owner = owner;
            l.invoke = &Call<T, Method>;
            if constexpr (std::is_base_of_v<eng::Object, T>) {
                l.alive = eng::Ref<eng::Object>(owner);
                l.tracked = true;
            }
            return l;
        }
        bool operator==(const Listener& other) const { return owner == other.owner && invoke == other.invoke; }

    private:
        template <class T, auto Method>
        static void Call(void* o) {
            (static_cast<T*>(o)->*Method)();
        }
    };

    // The live manager of the scene, found and initialised on demand; none (and an error line)
    // when the scene has none.
    static LanguageEvent* instance();
    void Init();

    static void StartListening(std::string_view eventName, const Listener& listener);
    // Removes every registration of the listener. Does nothing once the manager is gone.
    static void StopListening(std::string_view eventName, const Listener& listener);
    // Calls the event's listeners in the order they were added.
    static void TriggerEvent(std::string_view eventName);

    template <auto Method, class T>
    static void StartListening(std::string_view eventName, T* owner) {
        StartListening(eventName, Listener::Of<Method>(owner));
    }
    template <auto Method, class T>
    static void StopListening(std::string_view eventName, T* owner) {
        StopListening(eventName, Listener::Of<Method>(owner));
    }

    // Registrations under a name (0 when there is no manager or no such event).
    static int ListenerCount(std::string_view eventName);

    static inline eng::Ref<LanguageEvent> languageEventManager;

private:
    using Event = std::vector<Listener>;
    std::optional<std::map<std::string, Event, std::less<>>> eventDictionary;
};
