/*
 * Feeds pointer, key and SDL events into InputSystem and checks what the static Input queries
 * report after an engine frame. Events wait in a queue until the next frame's input pass, which
 * folds them into down, held and up flags, a position and a touch. Snapshot and Keys turn that
 * state into short strings for the tables to compare. The replay tests record a session, play it
 * back in a fresh engine and expect the same strings, then parse a damaged recording. Positions
 * are pixels from the bottom-left corner, whereas SDL counts from the top-left.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "tests/engine/platform/TempDir.h"

#include <SDL2/SDL.h>
#include <fmt/format.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// One line per frame: pointer flags (down/held/up as D H U or -), position, touch phase.
std::string Snapshot() {
    const Vector3 p = Input::mousePosition();
    std::string touch = "none";
    if (Input::touchCount() == 1) {
        // Indexed by the phase value, so the order here must match the enum.
        static const char* names[] = {"Began", "Moved", "Stationary", "Ended"};
        touch = names[static_cast<int>(Input::GetTouch(0).phase)];
    }
    // The flags must stay the first three characters, since KeysAndFocusLoss cuts them out by
    // position.
    return fmt::format("{}{}{} ({:g}, {:g}, {:g}) {}", Input::GetMouseButtonDown(0) ? 'D' : '-',
                       Input::GetMouseButton(0) ? 'H' : '-', Input::GetMouseButtonUp(0) ? 'U' : '-', p.x, p.y, p.z,
                       touch);
}

std::string Keys(KeyCode k) {
    return fmt::format("{}{}{}", Input::GetKeyDown(k) ? 'D' : '-', Input::GetKey(k) ? 'H' : '-',
                       Input::GetKeyUp(k) ? 'U' : '-');
}

// An ordinary mouse is the default for which; SDL_TOUCH_MOUSEID there marks an event SDL made up
// from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top-left, not as pixels.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event Wheel(float x, float y, bool flipped = false, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.which = which;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

PointerEvent Down(float x, float y) { return {PointerEvent::Down, {x, y}}; }
PointerEvent Move(float x, float y) { return {PointerEvent::Move, {x, y}}; }
PointerEvent Up(float x, float y) { return {PointerEvent::Up, {x, y}}; }

}  // namespace

// A press and release in one frame reads D and U without H, since the button is up again by the
// time the frame ends. The touch shows one phase per frame, so that tap reads Began and then Ended
// a frame later, when the mouse flags are already clear.
TEST(InputPointerTest, FlagsFollowTheEventsQueuedBeforeEachFrame) {
    struct Case {
        const char* name;
        std::vector<std::vector<PointerEvent>> frames;  // injected before each frame
        std::vector<std::string> expected;              // snapshot after each frame
    };
    // Release then press in one frame gives DHU and a fresh Began; the Ended of the first touch is
    // not seen. Releases with nothing held and presses while held are dropped whole, position
    // included, so Up(4, 4) leaves (0, 0) and Down(6, 6) leaves (5, 5).
    const Case cases[] = {
        {"press and release inside one frame",
         {{Down(10, 20), Up(12, 22)}, {}, {}},
         {"D-U (12, 22, 0) Began", "--- (12, 22, 0) Ended", "--- (12, 22, 0) none"}},
        {"held across frames",
         {{Down(5, 5)}, {}, {Move(7, 9)}, {}, {Up(8, 9)}, {}},
         {"DH- (5, 5, 0) Began", "-H- (5, 5, 0) Stationary", "-H- (7, 9, 0) Moved", "-H- (7, 9, 0) Stationary",
          "--U (8, 9, 0) Ended", "--- (8, 9, 0) none"}},
        {"release and press again inside one frame",
         {{Down(1, 1)}, {Up(2, 2), Down(3, 3)}, {}},
         {"DH- (1, 1, 0) Began", "DHU (3, 3, 0) Began", "-H- (3, 3, 0) Stationary"}},
        {"a stray release and a second press change nothing",
         {{Up(4, 4)}, {Down(5, 5), Down(6, 6)}, {Up(7, 7), Up(8, 8)}},
         {"--- (0, 0, 0) none", "DH- (5, 5, 0) Began", "--U (7, 7, 0) Ended"}},
        {"moves without a press only move the position",
         {{Move(30, 40)}, {Move(31, 41), Move(32, 42)}},
         {"--- (30, 40, 0) none", "--- (32, 42, 0) none"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case, so no held button or position carries over into the next.
        Engine engine;
        InputSystem& input = engine.Service<InputSystem>();
        ASSERT_EQ(c.frames.size(), c.expected.size());
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            for (const PointerEvent& e : c.frames[f]) input.InjectPointer(e);
            engine.Frame();
            EXPECT_EQ(Snapshot(), c.expected[f]) << "frame " << f + 1;
            EXPECT_FALSE(Input::GetMouseButton(1) || Input::GetMouseButtonDown(1) || Input::GetMouseButtonUp(2));
        }
    }
}

TEST(InputPointerTest, EventsQueuedDuringAFrameWaitForTheNext) {
    Engine engine;
    InputSystem& input = engine.Service<InputSystem>();
    // A hook after the input pass stands for game code pressing during the frame.
    engine.AddHook(FramePhase::Tweens, [&] {
        // Queues the press in frame 1 alone, so the press seen in frame 2 can come from nowhere
        // else and had to wait in the queue.
        if (engine.time().frameCount == 1) input.InjectPointer(Down(1, 2));
    });
    engine.Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    engine.Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

// Window units scale by 1080 / 540 = 2 and y is turned over: (100, 200) becomes x = 200 and y =
// 1920 - 400 = 1520. Fingers do not need the window size: 0.25 * 1080 = 270 and (1 - 0.75) * 1920
// = 480.
TEST(InputSdlTest, MouseAndFingersMapToDrawablePixelsFromTheBottomLeft) {
    struct Case {
        const char* name;
        SDL_Event event;
        bool pressed;
        Vector2 position;
    };
    // A HiDPI window: 540 x 960 window units over a 1080 x 1920 drawable.
    const Case cases[] = {
        {"left button", MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200), true, {200, 1520}},
        {"left button at the top-left corner", MouseButton(SDL_MOUSEBUTTONDOWN, 0, 0), true, {0, 1920}},
        {"hover", MouseMotion(270, 480), false, {540, 960}},
        {"finger", Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f), true, {270, 480}},
        {"right button is not the pointer",
         MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_RIGHT),
         false,
         {0, 0}},
        {"mouse made up from a touch",
         MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
         false,
         {0, 0}},
        {"motion made up from a touch", MouseMotion(100, 200, SDL_TOUCH_MOUSEID), false, {0, 0}},
        {"touch made up from the mouse", Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), false, {0, 0}},
    };
    // Rows that expect (0, 0) and no press are events that must be dropped. SDL can send a made-up
    // twin beside the real event for one touch or click; taking both would count it twice.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        InputSystem& input = engine.Service<InputSystem>();
        input.SetScreenSize(1080, 1920);
        input.SetWindowSize(540, 960);
        input.HandleSdlEvent(c.event);
        engine.Frame();
        EXPECT_EQ(Input::GetMouseButtonDown(0), c.pressed);
        EXPECT_EQ(Vector2(Input::mousePosition()), c.position);
    }
}

// Window units are scaled to the drawable by 2, the area's offset is taken off, and y is turned
// over within the area: 437 * 2 - 874 = 0 and 640 * 2 - 874 = 406. A finger is a fraction of the
// whole window, not of the area, so 0.5 * 2560 - 874 = 406 as well. Points in the margin are not
// clamped: 100 * 2 - 874 = -674.
TEST(InputSdlTest, APlayAreaInAWideWindowMeasuresPointersFromItsOwnCorner) {
    // A 1280 x 720 window (HiDPI: 2560 x 1440 drawable) with a 812 x 1440 play area in the middle.
    struct Case {
        const char* name;
        SDL_Event event;
        Vector2 position;
    };
    const Case cases[] = {
        {"mouse at the area's top-left", MouseButton(SDL_MOUSEBUTTONDOWN, 437, 0), {0, 1440}},
        {"mouse in the middle", MouseButton(SDL_MOUSEBUTTONDOWN, 640, 360), {406, 720}},
        {"mouse in the left margin", MouseButton(SDL_MOUSEBUTTONDOWN, 100, 700), {-674, 40}},
        {"finger in the middle", Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f), {406, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        InputSystem& input = engine.Service<InputSystem>();
        input.SetScreenSize(812, 1440);
        // The left margin is (2560 - 812) / 2 = 874 drawable pixels.
        input.SetScreenArea(2560, 1440, 874, 0);
        input.SetWindowSize(1280, 720);
        input.HandleSdlEvent(c.event);
        engine.Frame();
        EXPECT_EQ(Vector2(Input::mousePosition()), c.position);
    }
}

TEST(InputSdlTest, OnlyTheFirstFingerIsThePointer) {
    Engine engine;
    InputSystem& input = engine.Service<InputSystem>();
    input.SetScreenSize(100, 200);
    struct Frame {
        std::vector<SDL_Event> events;
        const char* expected;
    };
    // On a 100 x 200 screen a finger at (0.1, 0.1) lands on (10, 180). While finger 1 leads, the
    // other fingers and the mouse press in the third row change nothing, so the phase stays
    // Stationary when finger 2 moves. In the last row finger 3 is lifted and put down again before
    // the frame, which makes it a new press and so the pointer.
    const Frame frames[] = {
        {{Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f), Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f)}, "DH- (10, 180, 0) Began"},
        {{Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f), Finger(SDL_FINGERUP, 2, 0.8f, 0.8f)}, "-H- (10, 180, 0) Stationary"},
        {{Finger(SDL_FINGERMOTION, 1, 0.2f, 0.5f), MouseButton(SDL_MOUSEBUTTONDOWN, 50, 50)}, "-H- (20, 100, 0) Moved"},
        {{Finger(SDL_FINGERDOWN, 3, 0.7f, 0.7f), Finger(SDL_FINGERUP, 1, 0.3f, 0.5f)}, "--U (30, 100, 0) Ended"},
        // Finger 3 went down while finger 1 was the pointer: it stays ignored until lifted.
        {{Finger(SDL_FINGERMOTION, 3, 0.6f, 0.6f)}, "--- (30, 100, 0) none"},
        {{Finger(SDL_FINGERUP, 3, 0.6f, 0.6f), Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f)}, "DH- (50, 150, 0) Began"},
    };
    int n = 0;
    for (const Frame& f : frames) {
        for (const SDL_Event& e : f.events) input.HandleSdlEvent(e);
        engine.Frame();
        EXPECT_EQ(Snapshot(), f.expected) << "frame " << ++n;
        EXPECT_LE(Input::touchCount(), 1);
    }
}

TEST(InputSdlTest, KeysAndFocusLoss) {
    Engine engine;
    InputSystem& input = engine.Service<InputSystem>();
    struct Frame {
        std::vector<SDL_Event> events;
        std::string space, escape, a, pointer;
    };
    // The Android back key is read as Escape, F13 shows up in none of the checked keys, and a key
    // repeat must not raise D again. In the fourth row space and the pointer get a U from the
    // focus loss, while Escape and A were already up and get none. The last row shows that a new
    // press still works afterwards.
    const Frame frames[] = {
        {{Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYDOWN, SDLK_AC_BACK), Key(SDL_KEYDOWN, SDLK_F13)},
         "DH-",
         "DH-",
         "---",
         "---"},
        {{Key(SDL_KEYDOWN, SDLK_SPACE, true), Key(SDL_KEYUP, SDLK_AC_BACK), MouseButton(SDL_MOUSEBUTTONDOWN, 3, 3)},
         "-H-",
         "--U",
         "---",
         "DH-"},
        {{Key(SDL_KEYDOWN, SDLK_a), Key(SDL_KEYUP, SDLK_a)}, "-H-", "---", "D-U", "-H-"},
        // Losing focus releases what is held; the missing button-up that follows is ignored.
        {{Window(SDL_WINDOWEVENT_FOCUS_LOST), MouseButton(SDL_MOUSEBUTTONUP, 3, 3)}, "--U", "---", "---", "--U"},
        {{MouseButton(SDL_MOUSEBUTTONDOWN, 4, 4)}, "---", "---", "---", "DH-"},
    };
    int n = 0;
    for (const Frame& f : frames) {
        for (const SDL_Event& e : f.events) input.HandleSdlEvent(e);
        engine.Frame();
        SCOPED_TRACE(fmt::format("frame {}", ++n));
        EXPECT_EQ(Keys(KeyCode::Space), f.space);
        EXPECT_EQ(Keys(KeyCode::Escape), f.escape);
        EXPECT_EQ(Keys(KeyCode::A), f.a);
        EXPECT_EQ(Snapshot().substr(0, 3), f.pointer);
    }
    EXPECT_EQ(KeyCode::Back, KeyCode::Escape);
}

TEST(InputReplayTest, AReplayLandsEveryEventOnItsFrame) {
    test::TempDir dir;
    const auto file = dir / "session.jsonl";
    // The seed is larger than 32 bits can hold, so a reader that narrowed it would fail the header
    // comparison.
    const RecordingHeader header{1.0 / 30.0, 1234567890123ull, 1080, 1920};

    // Frame -> what arrives before it, from every source.
    auto feed = [](InputSystem& input, std::uint64_t frame) {
        switch (frame) {
            case 1: input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200)); break;
            case 2: input.HandleSdlEvent(MouseMotion(60, 70)); break;
            case 3:
                // Turns of one frame add up; a flipped wheel reports the other way round; the
                // wheel SDL makes up from touches is not a wheel.
                input.HandleSdlEvent(Wheel(0, -1.5f));
                input.HandleSdlEvent(Wheel(0.5f, 1, true));
                input.HandleSdlEvent(Wheel(0, 7, false, SDL_TOUCH_MOUSEID));
                break;
            case 4:
                input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 61, 71));
                input.InjectKey(KeyCode::Return, true);
                break;
            case 5:
                // Both halves of a tap fall in frame 5, so the file must keep the order within a
                // frame as well as the frame numbers.
                input.InjectPointer(Down(1.0f / 3.0f, 2.0f / 3.0f));
                input.InjectPointer(Up(0.1f, 0.2f));
                input.InjectKey(KeyCode::Return, false);
                break;
            case 7: input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f)); break;
            case 9: input.HandleSdlEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST)); break;
            default: break;
        }
    };
    auto snapshot = [] {
        const Vector2 wheel = Input::mouseScrollDelta();
        return fmt::format("{} {} wheel ({:g}, {:g})", Snapshot(), Keys(KeyCode::Return), wheel.x, wheel.y);
    };

    std::vector<std::string> live;
    {
        // Input is read through static calls, so this block destroys the recording engine before
        // the replay engine is made.
        Engine engine;
        InputSystem& input = engine.Service<InputSystem>();
        input.SetScreenSize(1080, 1920);
        ASSERT_TRUE(input.StartRecording(file, header));
        for (std::uint64_t f = 1; f <= 10; ++f) {
            feed(input, f);
            engine.Frame();
            live.push_back(snapshot());
        }
        input.StopRecording();
    }

    InputReplayer check;
    ASSERT_TRUE(check.Load(file));
    EXPECT_TRUE(check.hasHeader());
    EXPECT_EQ(check.header(), header);
    std::vector<std::uint64_t> frames;
    for (const auto& e : check.entries()) frames.push_back(e.frame);
    // down; move; two wheel turns; up, key; down, up, key; finger down; released by the focus loss.
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{1, 2, 3, 3, 4, 4, 5, 5, 5, 7, 9}));
    // Index 2 is frame 3: (0, -1.5) plus the flipped (0.5, 1), counted as (-0.5, -1), gives (-0.5,
    // -2.5).
    EXPECT_NE(live[2].find("wheel (-0.5, -2.5)"), std::string::npos) << live[2];
    EXPECT_NE(live[3].find("wheel (0, 0)"), std::string::npos) << "a turn lasts one frame";

    std::vector<std::string> replayed;
    {
        Engine engine;
        InputSystem& input = engine.Service<InputSystem>();
        // No screen size is set by hand here, unlike in the recording run, and the positions must
        // still match those seen live.
        ASSERT_TRUE(input.StartReplay(file));
        for (int f = 1; f <= 10; ++f) {
            // Live input is ignored while the replay has events left (the last is in frame 9).
            if (f <= 9) input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1));
            engine.Frame();
            replayed.push_back(snapshot());
        }
        EXPECT_FALSE(input.replaying());
    }
    EXPECT_EQ(replayed, live);
}

TEST(InputReplayTest, BadLinesAreLoggedAndSkipped) {
    const std::string text =
        "{\"type\":\"header\",\"version\":1,\"fixedDt\":0.02,\"seed\":3,\"screen\":[10,20]}\n"
        "{\"frame\":3,\"type\":\"down\",\"x\":1,\"y\":2}\n"
        "not json\n"
        "{\"frame\":4,\"type\":\"wiggle\",\"x\":1,\"y\":2}\n"
        "{\"frame\":4,\"type\":\"key-down\",\"key\":\"Hyper\"}\n"
        "{\"frame\":-1,\"type\":\"up\",\"x\":1,\"y\":2}\n"
        "{\"frame\":5,\"type\":\"move\",\"x\":\"far\",\"y\":2}\n"
        "\n"
        "{\"frame\":2,\"type\":\"key-down\",\"key\":\"Space\"}\r\n"
        "{\"frame\":6,\"type\":\"up\",\"x\":5,\"y\":6}";
    Log::Capture log;
    InputReplayer r;
    ASSERT_TRUE(r.Parse(text, "bad.jsonl"));
    EXPECT_EQ(r.header(), (RecordingHeader{0.02, 3, 10, 20}));
    // The entries come back sorted by frame although frame 2 stands after frame 3 in the text; the
    // disorder is logged, not refused.
    const std::vector<InputReplayer::Entry> expected = {
        {2, InputEvent::Key(KeyCode::Space, true)},
        {3, InputEvent::Pointer(InputEvent::Type::PointerDown, {1, 2})},
        {6, InputEvent::Pointer(InputEvent::Type::PointerUp, {5, 6})},
    };
    EXPECT_EQ(r.entries(), expected);
    for (int line : {3, 4, 5, 6, 7}) EXPECT_TRUE(log.ContainsPart(fmt::format("bad.jsonl line {}:", line))) << line;
    EXPECT_TRUE(log.ContainsPart("out of frame order"));

    // A replay that starts late hands over the overdue events at once.
    EXPECT_EQ(r.TakeFrame(1).size(), 0u);
    // Frames 2 and 3 are both due by frame 5, hence two events; the one for frame 6 stays behind.
    EXPECT_EQ(r.TakeFrame(5).size(), 2u);
    EXPECT_TRUE(log.ContainsPart("started late"));
    EXPECT_EQ(r.remaining(), 1u);

    InputReplayer missing;
    EXPECT_FALSE(missing.Load("/nonexistent/recording.jsonl"));
    EXPECT_TRUE(log.ContainsPart("cannot read"));
}
