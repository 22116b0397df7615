/*
 * Turns SDL's window and phone events into two independent states, paused and focused, and tells
 * listeners when either one flips. Both event handlers and the Simulate calls end in SetPaused or
 * SetFocused, which drop repeats, store the new state and hand it to Notify. One list holds both
 * kinds of listener, told apart by a flag, with ids drawn from one counter.
 */
#include "engine/platform/AppLifecycle.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <exception>

namespace eng {

AppLifecycle& AppLifecycle::Current() { return Engine::Current().Service<AppLifecycle>(); }

int AppLifecycle::AddPauseListener(Listener onPause) {
    // 0 stands for "not added": real ids start at 1, so passing it to RemoveListener matches
    // nothing.
    if (!onPause) return 0;
    listeners_.push_back({nextId_, true, std::move(onPause)});
    return nextId_++;
}

int AppLifecycle::AddFocusListener(Listener onFocus) {
    if (!onFocus) return 0;
    listeners_.push_back({nextId_, false, std::move(onFocus)});
    return nextId_++;
}

void AppLifecycle::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
}

void AppLifecycle::HandleSdlWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED: SetPaused(false); break;
        default: break;
    }
}

void AppLifecycle::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT: HandleSdlWindowEvent(e.window); break;
        case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
        default: break;
    }
}

void AppLifecycle::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Stored before the listeners run, so one that asks isPaused() already sees the new state.
    paused_ = paused;
    Log::Info(paused ? "App paused" : "App resumed");
    Notify(true, paused);
}

void AppLifecycle::SetFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    Notify(false, focused);
}

void AppLifecycle::Notify(bool pauseListeners, bool value) {
    // A listener may add or remove listeners; those removed before their turn are skipped.
    const std::vector<Entry> snapshot = listeners_;
    // A listener added during the round is not in the copy, so it first hears the next change.
    for (const Entry& e : snapshot) {
        if (e.pause != pauseListeners) continue;
        const bool stillThere = std::find_if(listeners_.begin(), listeners_.end(),
                                             [&](const Entry& l) { return l.id == e.id; }) != listeners_.end();
        if (!stillThere) continue;
        // One listener's exception is logged and the remaining ones still get the change.
        try {
            e.fn(value);
        } catch (const std::exception& ex) {
            Log::Error("Exception in a {} listener: {}", pauseListeners ? "pause" : "focus", ex.what());
        }
    }
}

}  // namespace eng
