/*
 * Keeps lists of listeners under string names in one scene object and calls them by name. Starting
 * and triggering go through instance(), which searches the scene if needed, while stopping and
 * counting use only the cached manager. A trigger works on a copy of the list and checks it
 * against the live one before each call, so listeners may add, remove or destroy during the run.
 */
#include "game/core/LanguageEvent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

LanguageEvent* LanguageEvent::instance() {
    if (LanguageEvent* cached = languageEventManager.get()) return cached;
    LanguageEvent* found = eng::Engine::TryCurrent() ? eng::FindObjectOfType<LanguageEvent>() : nullptr;
    if (!found) {
        eng::Log::Error("There needs to be one active EventManger script on a GameObject in your scene.");
        return nullptr;
    }
    languageEventManager = found;
    found->Init();
    return found;
}

void LanguageEvent::Init() {
    // Creates the map only once, so repeated calls keep the registrations already made.
    if (!eventDictionary) eventDictionary.emplace();
}

void LanguageEvent::StartListening(std::string_view eventName, const Listener& listener) {
    LanguageEvent* manager = instance();
    if (!manager) return;
    manager->Init();
    auto it = manager->eventDictionary->find(eventName);
    if (it != manager->eventDictionary->end())
        it->second.push_back(listener);
    else
        manager->eventDictionary->emplace(std::string(eventName), Event{listener});
}

void LanguageEvent::StopListening(std::string_view eventName, const Listener& listener) {
    // Read from the cache, not through instance(), so stopping during teardown neither searches
    // the scene nor logs an error.
    LanguageEvent* manager = languageEventManager.get();
    if (!manager || !manager->eventDictionary) return;
    auto it = manager->eventDictionary->find(eventName);
    if (it == manager->eventDictionary->end()) return;
    std::erase(it->second, listener);
}

void LanguageEvent::TriggerEvent(std::string_view eventName) {
    LanguageEvent* manager = instance();
    if (!manager || !manager->eventDictionary) return;
    auto it = manager->eventDictionary->find(eventName);
    if (it == manager->eventDictionary->end()) return;
    // Listeners added while it runs wait for the next trigger; those removed meanwhile are skipped.
    const Event listeners = it->second;
    for (const Listener& l : listeners) {
        // Looked up again on each pass, since the previous listener may have destroyed the manager
        // or changed the map.
        LanguageEvent* live = languageEventManager.get();
        if (!live || !live->eventDictionary) return;
        auto current = live->eventDictionary->find(eventName);
        if (current == live->eventDictionary->end()) return;
        // If the copy holds A, B and C and A stops B, B is missing from the live list here and is
        // passed over.
        if (std::find(current->second.begin(), current->second.end(), l) == current->second.end()) continue;
        // Owners that are not engine objects have an empty handle too; tracked tells them from
        // destroyed ones.
        if (l.tracked && !l.alive) {
            eng::Log::Error("TW Error: a listener of '{}' was destroyed without stopping; it is dropped", eventName);
            std::erase(current->second, l);
            continue;
        }
        l.invoke(l.owner);
    }
}

int LanguageEvent::ListenerCount(std::string_view eventName) {
    LanguageEvent* manager = languageEventManager.get();
    if (!manager || !manager->eventDictionary) return 0;
    auto it = manager->eventDictionary->find(eventName);
    return it == manager->eventDictionary->end() ? 0 : static_cast<int>(it->second.size());
}
