#pragma once

#include <functional>
#include <vector>

struct SDL_WindowEvent;
union SDL_Event;

namespace eng {

// Foreground and background for the game: pause when the window is minimised or hidden (or a
// phone sends the app to the background), focus when the window gains or loses the keyboard.
// Listeners hear only changes. An engine service; the app hands it SDL's events.
class AppLifecycle {
public:
    using Listener = std::function<void(bool)>;

    // The current engine's, made on first use.
    static AppLifecycle& Current();

    // Ids for RemoveListener.
    int AddPauseListener(Listener onPause);  // called with true when the game goes to the background
    int AddFocusListener(Listener onFocus);  // called with false when the window loses focus
    void RemoveListener(int id);

    void HandleSdlWindowEvent(const SDL_WindowEvent& event);
    // Window events and the background/foreground events of phones; others are ignored.
    void HandleSdlEvent(const SDL_Event& event);

    void SimulatePause(bool paused) { SetPaused(paused); }
    void SimulateFocus(bool focused) { SetFocused(focused); }

    bool isPaused() const { return paused_; }
    bool isFocused() const { return focused_; }

private:
    struct Entry {
        int id;
        bool pause;  // a pause listener, else a focus listener
        Listener fn;
    };
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void Notify(bool pauseListeners, bool value);

    std::vector<Entry> listeners_;
    int nextId_ = 1;
    bool paused_ = false;
    bool focused_ = true;
};

}  // namespace eng
