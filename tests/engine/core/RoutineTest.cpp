/*
 * Checks when coroutine routines start, resume and end, by stepping an engine by hand on a clock
 * of 0.1 s per frame. A test starts a routine on the fixture's runner, runs some frames, then
 * looks at the handle, a counter or the runner's trace. Starting a routine runs its body at once
 * up to the first wait that suspends, so effects show before the next frame. LateUpdate and the
 * routine bodies append to the same trace, so tests either use "late" as a mark of order or erase
 * it.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

#include <string>
#include <vector>

using namespace eng;

namespace {

struct Runner : Behaviour {
    std::vector<std::string> trace;
    void LateUpdate() override { trace.push_back("late"); }
};

class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : engine(std::make_unique<FixedStepClock>(0.1)) {}
    Engine engine;
    // Declared after engine, so the object is created when the engine already exists; swapping the
    // two members would reverse that.
    Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

Routine Waiter(Runner* r, double seconds, bool realtime) {
    r->trace.push_back("begin");
    if (realtime)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    r->trace.push_back("end");
}

TEST_F(RoutineTest, GameTimeWaitStandsStillAtTimeScaleZeroWhileRealtimeRuns) {
    auto game = runner->StartRoutine(Waiter(runner, 0.5, false));
    auto real = runner->StartRoutine(Waiter(runner, 0.5, true));
    EXPECT_TRUE(game.IsRunning());
    Time::SetTimeScale(0);
    // Ten frames of 0.1 s pass one real second, enough for the 0.5 s realtime wait, while game
    // time adds nothing.
    engine.RunFrames(10);
    EXPECT_TRUE(game.IsRunning());
    EXPECT_FALSE(real.IsRunning());
    Time::SetTimeScale(1);
    // Game time has to reach 0.5 s: four frames give 0.4 s, so the routine must still be waiting
    // here.
    engine.RunFrames(4);
    EXPECT_TRUE(game.IsRunning());
    engine.Frame();  // the fifth tenth of game time
    EXPECT_FALSE(game.IsRunning());
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheExactFrame) {
    int frameAtEnd = -1;
    // The routine gets its pointer as a parameter, which the coroutine frame copies; a capture
    // would live in the lambda object instead and tie the routine to its lifetime.
    auto body = [](int* out) -> Routine {
        co_await WaitForSeconds(1.0);
        *out = static_cast<int>(Time::frameCount());
    };
    runner->StartRoutine(body(&frameAtEnd));
    // Ten steps of 0.1 added up in double end just below 1.0, so a bare comparison of that sum
    // would resume on frame 11; the test insists on frame 10.
    engine.RunFrames(9);
    EXPECT_EQ(frameAtEnd, -1);
    engine.Frame();
    EXPECT_EQ(frameAtEnd, 10);
}

TEST_F(RoutineTest, StoppingDisablingAndDestroyingEndRoutines) {
    auto forever = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame();
        }
    };
    int a = 0, b = 0, c = 0;
    auto ha = runner->StartRoutine(forever(&a));
    runner->StartRoutine(forever(&b));
    engine.RunFrames(2);
    // One count from the start itself plus one for each of the two frames.
    EXPECT_EQ(a, 3);
    runner->StopRoutine(ha);
    EXPECT_FALSE(ha.IsRunning());
    engine.RunFrames(2);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);

    // Disabling ends the routine rather than pausing it: b stays at 5, and the zero count at the
    // end of the test shows that enabling did not bring it back.
    runner->SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(b, 5);
    runner->SetEnabled(true);
    // A disabled behaviour cannot start routines.
    Runner* other = GameObject::Create("other")->AddComponent<Runner>();
    other->SetEnabled(false);
    Log::Capture log;
    EXPECT_FALSE(other->StartRoutine(forever(&c)));
    EXPECT_TRUE(log.ContainsPart("couldn't be started"));

    other->SetEnabled(true);
    auto hc = other->StartRoutine(forever(&c));
    Destroy(other->gameObject());
    EXPECT_FALSE(hc.IsRunning());
    engine.RunFrames(2);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
    bool gate = false;
    std::vector<std::string>& t = runner->trace;
    auto child = [](std::vector<std::string>* t) -> Routine {
        t->push_back("child.begin");
        co_await NextFrame();
        t->push_back("child.end");
    };
    // Captures gate by reference, so both gate and this closure must outlive the routine; as
    // locals they last until the test ends.
    auto parent = [&](std::vector<std::string>* t) -> Routine {
        co_await WaitUntil([&] { return gate; });
        t->push_back("gate");
        co_await child(t);
        t->push_back("parent.end");
    };
    runner->StartRoutine(parent(&t));
    engine.RunFrames(3);
    std::erase(t, "late");
    EXPECT_TRUE(t.empty());
    gate = true;
    engine.Frame();
    std::erase(t, "late");
    EXPECT_EQ(t, (std::vector<std::string>{"gate", "child.begin"}));
    engine.Frame();
    std::erase(t, "late");
    EXPECT_EQ(t, (std::vector<std::string>{"gate", "child.begin", "child.end", "parent.end"}));

    // An already-true condition does not wait.
    bool ran = false;
    auto instant = [](bool* r) -> Routine {
        co_await WaitUntil([] { return true; });
        *r = true;
    };
    runner->StartRoutine(instant(&ran));
    EXPECT_TRUE(ran);
}

TEST_F(RoutineTest, EndOfFrameRunsAfterLateUpdateAndWaitsForAnotherRoutine) {
    auto eof = [](std::vector<std::string>* t) -> Routine {
        co_await WaitForEndOfFrame();
        t->push_back("eof1");
        co_await WaitForEndOfFrame();
        t->push_back("eof2");
    };
    runner->StartRoutine(eof(&runner->trace));
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(runner->trace, (std::vector<std::string>{"late", "eof1", "late", "eof2"}));

    auto slow = []() -> Routine { co_await WaitForSeconds(0.3); };
    auto waiter = [](RoutineHandle h, bool* done) -> Routine {
        co_await WaitForRoutine(h);
        *done = true;
    };
    bool done = false;
    auto h = runner->StartRoutine(slow());
    runner->StartRoutine(waiter(h, &done));
    // 0.3 s takes three frames; the extra frame below leaves the waiter room to notice, so
    // finishing in the same frame or the next both pass.
    engine.RunFrames(3);
    EXPECT_FALSE(h.IsRunning());
    engine.Frame();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, ARoutineMayStopItselfOrDestroyItsOwner) {
    auto selfStop = [](Runner* r, int* n) -> Routine {
        for (;;) {
            // Counts 1 at the start, then 2 and 3 in the next two frames. StopAllRoutines is
            // called from inside the running body, which carries on to its co_await and is not
            // resumed from there.
            if (++*n == 3) r->StopAllRoutines();
            co_await NextFrame();
        }
    };
    int n = 0;
    runner->StartRoutine(selfStop(runner, &n));
    engine.RunFrames(5);
    EXPECT_EQ(n, 3);

    auto suicide = [](Runner* r) -> Routine {
        co_await NextFrame();
        Destroy(r->gameObject());
        co_await NextFrame();
        ADD_FAILURE() << "resumed after its owner was destroyed";
    };
    runner->StartRoutine(suicide(runner));
    engine.RunFrames(3);
    EXPECT_EQ(engine.routines().count(), 0u);
}

TEST_F(RoutineTest, ExceptionInsideARoutineIsLoggedAndEndsIt) {
    auto bad = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("broken step");
    };
    Log::Capture log;
    auto h = runner->StartRoutine(bad());
    engine.Frame();
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.ContainsPart("broken step"));
}

}  // namespace

TEST_F(RoutineTest, ASignalResumesTheWaitingRoutineInsideTheCallerAndOnlyOnce) {
    std::vector<std::string>& t = runner->trace;
    // The signal is taken by value, yet firing the caller's object wakes the routine, so copies
    // have to share state.
    auto waiter = [](std::vector<std::string>* t, RoutineSignal signal) -> Routine {
        t->push_back("wait");
        co_await signal.Wait();
        t->push_back("woken");
    };
    RoutineSignal signal;
    auto h = runner->StartRoutine(waiter(&t, signal));
    engine.RunFrames(3);
    std::erase(t, "late");
    EXPECT_EQ(t, (std::vector<std::string>{"wait"}));
    EXPECT_TRUE(h.IsRunning());
    t.push_back("fire");
    signal.Fire();
    t.push_back("after fire");
    EXPECT_EQ(t, (std::vector<std::string>{"wait", "fire", "woken", "after fire"}));
    EXPECT_FALSE(h.IsRunning());
    signal.Fire();  // nobody waits any more
    EXPECT_EQ(t.size(), 4u);

    // Fired before the wait: no suspension at all.
    t.clear();
    RoutineSignal early;
    early.Fire();
    runner->StartRoutine(waiter(&t, early));
    EXPECT_EQ(t, (std::vector<std::string>{"wait", "woken"}));

    // A stopped routine is not resumed by a later fire.
    t.clear();
    RoutineSignal late;
    auto stopped = runner->StartRoutine(waiter(&t, late));
    runner->StopRoutine(stopped);
    late.Fire();
    EXPECT_EQ(t, (std::vector<std::string>{"wait"}));
    EXPECT_EQ(engine.routines().count(), 0u);
}
