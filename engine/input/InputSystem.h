#pragma once

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/KeyCode.h"
#include "engine/input/PointerEvent.h"
#include "engine/input/RecordingHeader.h"
#include "engine/input/Touch.h"

#include <bitset>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>

union SDL_Event;

namespace eng {

class Engine;

// The engine service behind Input: one pointer (the mouse's left button or the first finger;
// other buttons and further fingers are ignored) and the keys. Events from SDL, from scripts
// and from a replay are queued and applied in order at the start of the next frame (the input
// pass), so a press and a release queued between two frames both show in the next one.
// Made through Engine::Service<InputSystem>() on the current engine, whose input pass it joins.
class InputSystem {
public:
    InputSystem();
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // The current engine's input system, made on first use.
    static InputSystem& Current();
    // Null when no engine runs.
    static InputSystem* TryCurrent();

    // The drawable's size in pixels (the y flip and finger coordinates use it) and the window's
    // size in window coordinates (mouse coordinates are scaled by drawable / window for HiDPI).
    // The window size defaults to the screen size. Both default to 540 x 960.
    void SetScreenSize(int width, int height);
    void SetWindowSize(int width, int height);
    // Where the screen sits in a larger drawable (a portrait play area in a wide window): the
    // drawable's size and the screen's top-left corner in it, in drawable pixels. Pointer
    // positions are measured from the screen's corner. Default: the drawable is the screen.
    void SetScreenArea(int drawableWidth, int drawableHeight, int left, int top);
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }

    // Sources. Mouse events that SDL makes up from touches (and touches made up from the mouse)
    // are ignored: each device is read once. Losing the window's focus releases whatever is
    // held. While a replay runs, SDL input is ignored.
    void HandleSdlEvent(const SDL_Event& event);
    void InjectPointer(const PointerEvent& event);
    void InjectKey(KeyCode key, bool down);
    // A turn of the mouse wheel, in notches (x right, y up).
    void InjectScroll(Vector2 delta);
    void Inject(const InputEvent& event);
    // Queues a release of the pointer and of every held key.
    void ReleaseAll();

    // Records every applied event from now on. False (and a log line) if the file cannot be made.
    bool StartRecording(const std::filesystem::path& file, const RecordingHeader& header);
    void StopRecording();
    bool recording() const { return recorder_ && recorder_->isOpen(); }
    // Feeds a recording back, each event in the frame it was recorded in.
    bool StartReplay(const std::filesystem::path& file);
    // The same with a replayer already loaded.
    void StartReplay(std::unique_ptr<InputReplayer> replayer);
    void StopReplay();
    bool replaying() const { return replayer_ && !replayer_->finished(); }
    const InputReplayer* replayer() const { return replayer_.get(); }

    // This frame's state.
    bool pointerDown() const { return down_; }  // went down this frame
    bool pointerHeld() const { return held_; }  // held at the end of the input pass
    bool pointerUp() const { return up_; }      // went up this frame
    Vector2 pointerPosition() const { return position_; }
    int touchCount() const;
    // The pointer as touch 0; a default touch (and a log line) for any other index.
    Touch GetTouch(int index) const;
    bool KeyDown(KeyCode key) const { return Bit(keysDown_, key); }
    bool KeyHeld(KeyCode key) const { return Bit(keysHeld_, key); }
    bool KeyUp(KeyCode key) const { return Bit(keysUp_, key); }
    bool anyKeyDown() const { return keysDown_.any() || down_; }
    // How far the wheel turned this frame, in notches (x right, y up; several turns add up).
    Vector2 scrollDelta() const { return scroll_; }

    // The input pass: clears the per-frame flags and applies what is queued. The engine runs
    // it at the start of every frame.
    void Update();
    std::size_t queued() const { return queue_.size(); }

private:
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    enum class Owner { None, Mouse, Finger };
    struct Queued {
        InputEvent event;
        bool releaseAll = false;
    };

    static bool Bit(const std::bitset<kKeys>& bits, KeyCode key);
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalized(float x, float y) const;
    void Push(const InputEvent& e) { queue_.push_back({e, false}); }
    bool Apply(const InputEvent& e);
    void ApplyRelease(std::uint64_t frame);
    void Commit(std::uint64_t frame, const InputEvent& e);
    std::uint64_t FrameNumber() const;

    Engine* engine_ = nullptr;
    int hook_ = 0;
    int screenW_ = 540, screenH_ = 960;
    int windowW_ = 0, windowH_ = 0;      // 0: same as the drawable
    int drawableW_ = 0, drawableH_ = 0;  // 0: same as the screen
    int areaLeft_ = 0, areaTop_ = 0;

    std::deque<Queued> queue_;
    std::unique_ptr<InputRecorder> recorder_;
    std::unique_ptr<InputReplayer> replayer_;

    // Which device owns the pointer, for the SDL source.
    Owner owner_ = Owner::None;
    std::int64_t ownerTouch_ = 0;
    std::int64_t ownerFinger_ = 0;

    bool held_ = false, down_ = false, up_ = false;
    Vector2 position_{0, 0};
    Vector2 previousPosition_{0, 0};
    // A press and release inside one frame shows as Began, then as Ended in the next frame.
    bool endedNext_ = false, endedNow_ = false;
    Vector2 endedPosition_{0, 0};

    std::bitset<kKeys> keysHeld_, keysDown_, keysUp_;
    Vector2 scroll_{0, 0};
};

}  // namespace eng
