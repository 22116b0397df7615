/*
 * Gathers SDL, injected and replayed input and turns it into per-frame pointer, scroll, key and
 * touch state. SDL and injected input becomes InputEvents that wait until Update runs in the
 * engine's Input phase. Update clears the one-frame state, commits replayed events, then drains
 * queue_. Commit passes each event to Apply, which changes the state, and records those Apply
 * accepts. For SDL input, owner_ decides whether the mouse or one finger drives the single
 * pointer.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <optional>

namespace eng {

namespace {

// Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
// contiguous and in order: SDLK_c is SDLK_a + 2 and gives A + 2. Keys with no mapping return
// nullopt and are dropped by the caller.
std::optional<KeyCode> FromSdlKey(SDL_Keycode sym) {
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (sym - SDLK_0));
    switch (sym) {
        case SDLK_ESCAPE:
        // The Android back button arrives as this key, so it acts as Escape.
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        default: return std::nullopt;
    }
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

InputSystem::InputSystem() {
    engine_ = Engine::TryCurrent();
    if (!engine_) {
        Log::Error("InputSystem: made with no engine running; nothing will update it");
        return;
    }
    // The hook captures this, so the destructor has to remove it before the object goes away.
    hook_ = engine_->AddHook(FramePhase::Input, [this] { Update(); });
}

InputSystem::~InputSystem() {
    if (engine_ && hook_) engine_->RemoveHook(hook_);
}

InputSystem& InputSystem::Current() { return Engine::Current().Service<InputSystem>(); }

InputSystem* InputSystem::TryCurrent() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Service<InputSystem>() : nullptr;
}

void InputSystem::SetScreenSize(int width, int height) {
    // A non-positive size is refused and the previous one stays in force; the two setters below
    // follow the same rule.
    if (width <= 0 || height <= 0) {
        Log::Warning("InputSystem: ignored screen size {} x {}", width, height);
        return;
    }
    screenW_ = width;
    screenH_ = height;
}

void InputSystem::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("InputSystem: ignored window size {} x {}", width, height);
        return;
    }
    windowW_ = width;
    windowH_ = height;
}

void InputSystem::SetScreenArea(int drawableWidth, int drawableHeight, int left, int top) {
    if (drawableWidth <= 0 || drawableHeight <= 0) {
        Log::Warning("InputSystem: ignored drawable size {} x {}", drawableWidth, drawableHeight);
        return;
    }
    drawableW_ = drawableWidth;
    drawableH_ = drawableHeight;
    areaLeft_ = left;
    areaTop_ = top;
}

// Scales window units to drawable pixels, subtracts the screen area's left and top offset, then
// flips y to a bottom-left origin. With a 500x480 window, a 1000x960 drawable, a 540x960 screen
// and left 230, the point (250, 120) scales to (500, 240) and becomes (270, 720). Points outside
// the area are not clamped.
Vector2 InputSystem::FromWindow(float x, float y) const {
    // Until a drawable size is set, the screen size stands in for it; until a window size is set,
    // the scale is 1.
    const float dw = static_cast<float>(drawableW_ > 0 ? drawableW_ : screenW_);
    const float dh = static_cast<float>(drawableH_ > 0 ? drawableH_ : screenH_);
    const float sx = windowW_ > 0 ? dw / static_cast<float>(windowW_) : 1.0f;
    const float sy = windowH_ > 0 ? dh / static_cast<float>(windowH_) : 1.0f;
    return {x * sx - static_cast<float>(areaLeft_),
            static_cast<float>(screenH_) - (y * sy - static_cast<float>(areaTop_))};
}

// SDL gives finger positions as fractions of the window, so the window size is not needed. With
// the sizes from the FromWindow example, (0.5, 0.25) also becomes (270, 720).
Vector2 InputSystem::FromNormalized(float x, float y) const {
    const float dw = static_cast<float>(drawableW_ > 0 ? drawableW_ : screenW_);
    const float dh = static_cast<float>(drawableH_ > 0 ? drawableH_ : screenH_);
    return {x * dw - static_cast<float>(areaLeft_),
            static_cast<float>(screenH_) - (y * dh - static_cast<float>(areaTop_))};
}

void InputSystem::HandleSdlEvent(const SDL_Event& e) {
    // Live input is dropped during a replay so that it cannot mix with the recorded events.
    if (replaying()) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can synthesize mouse events from touches; taking them would count a touch twice,
            // as the finger cases below already handle it.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (owner_ == Owner::Finger) return;
            owner_ = Owner::Mouse;
            Push(InputEvent::Pointer(InputEvent::Type::PointerDown,
                                     FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
            return;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            // Only a press that the mouse itself started can be ended by the mouse.
            if (owner_ != Owner::Mouse) return;
            owner_ = Owner::None;
            Push(InputEvent::Pointer(InputEvent::Type::PointerUp,
                                     FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
            return;
        case SDL_MOUSEMOTION:
            // Moves pass with no button held too, so the position follows a hovering mouse.
            if (e.motion.which == SDL_TOUCH_MOUSEID || owner_ == Owner::Finger) return;
            Push(InputEvent::Pointer(InputEvent::Type::PointerMove,
                                     FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            return;
        case SDL_FINGERDOWN:
            // The reverse case: a touch SDL synthesized from the mouse.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            // The first press keeps the pointer until it ends, so a second finger is ignored. A
            // repeated down from the owning finger is let through.
            if (owner_ != Owner::None &&
                !(owner_ == Owner::Finger && ownerTouch_ == e.tfinger.touchId && ownerFinger_ == e.tfinger.fingerId)) {
                return;
            }
            owner_ = Owner::Finger;
            ownerTouch_ = e.tfinger.touchId;
            ownerFinger_ = e.tfinger.fingerId;
            Push(InputEvent::Pointer(InputEvent::Type::PointerDown, FromNormalized(e.tfinger.x, e.tfinger.y)));
            return;
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // A finger whose down was ignored never became owner, so its moves and release are
            // ignored as well.
            if (owner_ != Owner::Finger || ownerTouch_ != e.tfinger.touchId || ownerFinger_ != e.tfinger.fingerId)
                return;
            const bool up = e.type == SDL_FINGERUP;
            if (up) owner_ = Owner::None;
            Push(InputEvent::Pointer(up ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove,
                                     FromNormalized(e.tfinger.x, e.tfinger.y)));
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Without this, a key still held after ReleaseAll would look newly pressed at its next
            // auto-repeat.
            if (e.type == SDL_KEYDOWN && e.key.repeat) return;
            if (auto key = FromSdlKey(e.key.keysym.sym)) Push(InputEvent::Key(*key, e.type == SDL_KEYDOWN));
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // SDL reports a flipped wheel with reversed signs; multiplying by -1 restores the
            // usual direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            Push(InputEvent::Scroll({flip * e.wheel.preciseX, flip * e.wheel.preciseY}));
            return;
        }
        case SDL_WINDOWEVENT:
            // Once focus is gone the releases may never arrive, which would leave the pointer or
            // keys held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return;
        case SDL_APP_WILLENTERBACKGROUND: ReleaseAll(); return;
        default: return;
    }
}

// The position is already in screen pixels, so it skips the window conversion.
void InputSystem::InjectPointer(const PointerEvent& e) {
    InputEvent::Type type;
    switch (e.type) {
        case PointerEvent::Down: type = InputEvent::Type::PointerDown; break;
        case PointerEvent::Move: type = InputEvent::Type::PointerMove; break;
        case PointerEvent::Up: type = InputEvent::Type::PointerUp; break;
        default:
            Log::Warning("InputSystem: ignored a pointer event of unknown type {}", static_cast<int>(e.type));
            return;
    }
    Inject(InputEvent::Pointer(type, e.screenPos));
}

void InputSystem::InjectKey(KeyCode key, bool down) { Inject(InputEvent::Key(key, down)); }
void InputSystem::InjectScroll(Vector2 delta) { Inject(InputEvent::Scroll(delta)); }

void InputSystem::Inject(const InputEvent& e) {
    // A NaN or infinity would otherwise stay in position_ or spoil the scroll sum and the touch
    // deltas.
    if (!e.isKey() && !Finite(e.position)) {
        Log::Warning("InputSystem: ignored a pointer or scroll event with a non-finite position");
        return;
    }
    if (e.isKey() && (e.key <= KeyCode::None || e.key >= KeyCode::Count)) {
        Log::Warning("InputSystem: ignored a key event for key {}", static_cast<int>(e.key));
        return;
    }
    Push(e);
}

// Queues a marker instead of clearing state now, so input queued earlier is applied first and what
// is still held is known only when the marker's turn comes. With owner_ cleared, the late release
// of a button or finger is ignored.
void InputSystem::ReleaseAll() {
    owner_ = Owner::None;
    queue_.push_back({{}, true});
}

bool InputSystem::StartRecording(const std::filesystem::path& file, const RecordingHeader& header) {
    // The new recorder is opened before the old one is replaced, so a failed open leaves the
    // current recording running.
    auto recorder = std::make_unique<InputRecorder>();
    if (!recorder->Open(file, header)) return false;
    recorder_ = std::move(recorder);
    Log::Info("Recording input to '{}'", file.string());
    return true;
}

void InputSystem::StopRecording() { recorder_.reset(); }

bool InputSystem::StartReplay(const std::filesystem::path& file) {
    auto replayer = std::make_unique<InputReplayer>();
    // A failed load returns before replayer_ changes, so a replay under way continues.
    if (!replayer->Load(file)) return false;
    Log::Info("Replaying input from '{}' ({} events up to frame {})", file.string(), replayer->entries().size(),
              replayer->lastFrame());
    StartReplay(std::move(replayer));
    return true;
}

void InputSystem::StartReplay(std::unique_ptr<InputReplayer> replayer) {
    replayer_ = std::move(replayer);
    // Live events are dropped during a replay, so the release of a current press might never be
    // seen and its owner would block later presses.
    owner_ = Owner::None;
}

void InputSystem::StopReplay() { replayer_.reset(); }

bool InputSystem::Bit(const std::bitset<kKeys>& bits, KeyCode key) {
    const auto i = static_cast<std::size_t>(key);
    // The range test must come before bits.test, which throws for an index outside the set.
    return key > KeyCode::None && i < kKeys && bits.test(i);
}

std::uint64_t InputSystem::FrameNumber() const { return engine_ ? engine_->time().frameCount : 0; }

// Runs once per frame. The order matters: one-frame state is cleared first, then events are
// applied, and only then is the tap check made.
void InputSystem::Update() {
    const std::uint64_t frame = FrameNumber();
    // Saved before any event is applied, so a touch's delta covers the whole frame's movement.
    previousPosition_ = position_;
    down_ = up_ = false;
    scroll_ = {0, 0};
    keysDown_.reset();
    keysUp_.reset();
    // Moves a touch end postponed by the last frame into this one.
    endedNow_ = endedNext_;
    endedNext_ = false;

    // Replayed events come before queued ones. A finished replayer stays in place but is no longer
    // read.
    if (replayer_ && !replayer_->finished()) {
        for (const InputEvent& e : replayer_->TakeFrame(frame)) Commit(frame, e);
        if (replayer_->finished()) Log::Info("Input replay finished at frame {}", frame);
    }
    // Events queued while this pass runs (by a listener) wait for the next frame.
    std::size_t n = queue_.size();
    while (n-- > 0 && !queue_.empty()) {
        // Copied before the pop, since the front element is destroyed by it.
        Queued q = queue_.front();
        queue_.pop_front();
        if (q.releaseAll)
            ApplyRelease(frame);
        else
            Commit(frame, q.event);
    }
    // A tap that starts and ends within one frame can show only one touch phase, so its end is
    // postponed. Down and up in frame 10 give Began in frame 10 and Ended in frame 11. The
    // position is stored because the pointer may have moved by then.
    if (down_ && up_ && !held_) {
        endedNext_ = true;
        endedPosition_ = position_;
    }
    // A new press in this frame takes precedence over the postponed end of the previous tap.
    if (down_) endedNow_ = false;
}

// Replayed events pass through here as well, so a recording made during a replay includes them.
// Events that Apply refuses are not written.
void InputSystem::Commit(std::uint64_t frame, const InputEvent& e) {
    if (Apply(e) && recorder_) recorder_->Write(frame, e);
}

// Expands the marker into ordinary up events, so a recording contains them and its replay releases
// the same input. The pointer is released where it last was.
void InputSystem::ApplyRelease(std::uint64_t frame) {
    if (held_) Commit(frame, InputEvent::Pointer(InputEvent::Type::PointerUp, position_));
    for (std::size_t i = 0; i < kKeys; ++i) {
        if (keysHeld_.test(i)) Commit(frame, InputEvent::Key(static_cast<KeyCode>(i), false));
    }
}

// Returns true when the event is accepted. Presses of something already held and releases of
// something not held are refused, which keeps the down and up flags tied to real changes.
bool InputSystem::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            if (held_) return false;
            held_ = true;
            down_ = true;
            position_ = e.position;
            return true;
        case InputEvent::Type::PointerMove: position_ = e.position; return true;
        case InputEvent::Type::PointerUp:
            if (!held_) return false;
            held_ = false;
            up_ = true;
            position_ = e.position;
            return true;
        case InputEvent::Type::Scroll:
            if (e.position == Vector2(0, 0)) return false;
            // Several wheel events in one frame add up: two of (0, 1) give (0, 2).
            scroll_ += e.position;
            return true;
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp: {
            const auto i = static_cast<std::size_t>(e.key);
            if (e.key <= KeyCode::None || i >= kKeys) return false;
            const bool down = e.type == InputEvent::Type::KeyDown;
            if (keysHeld_.test(i) == down) return false;
            // A key pressed and released in one frame ends up in both keysDown_ and keysUp_ while
            // keysHeld_ is clear, so a quick tap is not lost.
            keysHeld_.set(i, down);
            (down ? keysDown_ : keysUp_).set(i);
            return true;
        }
    }
    return false;
}

int InputSystem::touchCount() const { return held_ || up_ || endedNow_ ? 1 : 0; }

// Builds the touch from the pointer state. The order of the tests decides the phase: a press in
// this frame reports Began even if the release came in the same frame.
Touch InputSystem::GetTouch(int index) const {
    if (index != 0 || touchCount() == 0) {
        Log::Error("Input: no touch {} this frame (touchCount is {})", index, touchCount());
        return {};
    }
    Touch t;
    t.fingerId = 0;
    t.position = position_;
    if (down_) {
        t.phase = TouchPhase::Began;
    } else if (up_) {
        t.phase = TouchPhase::Ended;
        t.deltaPosition = position_ - previousPosition_;
    } else if (endedNow_ && !held_) {
        // The postponed end of a one-frame tap, reported at its stored release position.
        t.phase = TouchPhase::Ended;
        t.position = endedPosition_;
    } else {
        t.deltaPosition = position_ - previousPosition_;
        // From (100, 200) to (103, 200) the delta is (3, 0), so the phase is Moved; a zero delta
        // gives Stationary.
        t.phase = t.deltaPosition == Vector2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    return t;
}

}  // namespace eng
