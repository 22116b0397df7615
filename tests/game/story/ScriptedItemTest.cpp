/*
 * Drives a ScriptedItem with hand-built script events and checks what the prop shows and when it
 * tells the story that an event is over. Prop spawns a hidden object, Event fills in the command,
 * OnTrigger runs it, and the fixture's clock is then stepped while alpha, angle, position and the
 * report counter are sampled. The counter in reports_ is shared by the cases of a looped test, so
 * such loops either reset it or compare with an earlier reading. Setup steps use instant events
 * because these add nothing to the counter.
 */
#include "tests/game/story/StoryDataFixture.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "game/story/ScriptedItem.h"

#include <algorithm>
#include <cmath>

namespace {

using storytest::json;
using Type = ScriptedEvent::SCRIPT_TYPE;

// The z angle in degrees, in (-180, 180].
float AngleZ(const eng::Transform* t) {
    // fmod leaves a value strictly between -360 and 360, and the two corrections fold it into the
    // half-open range. For example 357 becomes -3, so a wobble to the left reads as negative, and
    // -180 becomes 180.
    float z = std::fmod(t->localEulerAngles().z, 360.0f);
    if (z > 180) z -= 360;
    if (z <= -180) z += 360;
    return z;
}

// MovePos carries the target for every kind of event that has one: a position for MOVE and JUMP, a
// scale for SCALE and Euler angles for ROTATE. The remaining kinds leave it at zero.
ScriptedEvent Event(Type type, float duration, bool instant = false, eng::Vector3 movePos = {0, 0, 0},
                    bool jiggling = false) {
    ScriptedEvent se;
    se.ScriptType = type;
    se.Duration = duration;
    se.IsInstant = instant;
    se.MovePos = movePos;
    se.IsJiggling = jiggling;
    return se;
}

// A prop on a fixed clock, hidden as a story hides its performers; its reports go to the probe.
class ScriptedItemTest : public storytest::StoryFixture {
protected:
    ScriptedItemTest() {
        // Prop refers to this picture as Art/Dot, without the extension, so the folder and base
        // name here have to match.
        WriteText(
            "Art/Dot.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 100"><circle cx="50" cy="50" r="48" fill="#F7A8C4"/></svg>)");
        AddSound();
        AddController();
    }

    // The object is spawned inactive, so a test that finds it active knows an event showed it.
    // Without a sound the clip is written as JSON null rather than left out. Returns null if
    // spawning failed.
    ScriptedItem* Prop(const char* startType, const char* endType, bool withSprite = true, bool withSound = false) {
        json components = json::array({json{{"type", "ScriptedItem"},
                                            {"_startType", startType},
                                            {"_endType", endType},
                                            {"_audioClip", withSound ? json("Sounds/Hum") : json(nullptr)}}});
        if (withSprite) components.push_back(json{{"type", "SpriteRenderer"}, {"_sprite", "Art/Dot"}});
        eng::GameObject* go = Spawn({{"name", "Prop"}, {"active", false}, {"components", components}});
        return go ? go->GetComponent<ScriptedItem>() : nullptr;
    }

    // Seconds from now until the next report, -1 if none comes within `limit`.
    double TimeToReport(double limit = 5) {
        // The baseline is read on entry, so a report made inside an earlier OnTrigger is not seen
        // here. Tests that expect a report at once must read the counter directly.
        const int before = reports_->count;
        return RunUntil([&] { return reports_->count > before; }, limit);
    }

    // Needs a prop spawned with its sprite, since the renderer is dereferenced unchecked.
    static float Alpha(ScriptedItem* prop) {
        return prop->gameObject()->GetComponent<eng::SpriteRenderer>()->color().a;
    }
};

TEST_F(ScriptedItemTest, StartShowsThePropByItsStartTypeAndReportsAfterTheDuration) {
    struct Case {
        const char* startType;
        float alphaAtOnce;
        bool jiggles;
    } cases[] = {{"ACTIVE", 1, false}, {"FADE", 0, false}, {"JIGGLE", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startType);
        ScriptedItem* prop = Prop(c.startType, "ACTIVE");
        ASSERT_NE(prop, nullptr);
        prop->OnTrigger(Event(Type::START, 1.5f));
        EXPECT_TRUE(prop->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(Alpha(prop), c.alphaAtOnce);

        // Both extremes start at zero, so a prop that never tilts leaves them at exactly 0 and the
        // still cases can compare without a tolerance.
        float lo = 0, hi = 0;
        const double reported = RunUntil([&] {
            lo = std::min(lo, AngleZ(prop->transform()));
            hi = std::max(hi, AngleZ(prop->transform()));
            return reports_->count > 0;
        });
        EXPECT_NEAR(reported, 1.5, 0.015);
        EXPECT_FLOAT_EQ(Alpha(prop), 1) << "faded in over the duration";
        if (c.jiggles) {
            EXPECT_NEAR(hi, ScriptedItem::JIGGLE_ANGLE, 0.05);
            EXPECT_NEAR(lo, -ScriptedItem::JIGGLE_ANGLE, 0.05);
        } else {
            EXPECT_EQ(lo, 0);
            EXPECT_EQ(hi, 0);
        }
        // Running well past the report gives a repeated one time to appear. The counter is then
        // cleared because the next case waits for it to rise above zero.
        Run(2);
        EXPECT_EQ(reports_->count, 1) << "one report per event";
        eng::Destroy(prop->gameObject());
        reports_->count = 0;
    }
}

TEST_F(ScriptedItemTest, AFadeInIsHalfWayAtHalfTheDuration) {
    ScriptedItem* prop = Prop("FADE", "ACTIVE");
    prop->OnTrigger(Event(Type::START, 1.0f));
    Run(0.5);
    // The band is wide on purpose of the check: it proves the fade is under way at half time
    // without fixing its easing curve.
    const float mid = Alpha(prop);
    EXPECT_GT(mid, 0.3f);
    EXPECT_LT(mid, 0.9f);
}

TEST_F(ScriptedItemTest, InstantEventsAndDelaysNeverReport) {
    // Instant means that the script does not wait, so no report follows even once the 0.5 seconds
    // are over. DELAY is the exception in the list: it is not instant and still stays silent.
    const ScriptedEvent cases[] = {
        Event(Type::START, 0.5f, true),
        Event(Type::MOVE, 0.5f, true, {3, 0, 0}),
        Event(Type::JUMP, 0.5f, true, {3, 0, 0}),
        Event(Type::SCALE, 0.5f, true, {2, 2, 2}),
        Event(Type::ROTATE, 0.5f, true, {0, 0, 45}),
        Event(Type::END, 0.5f, true),
        Event(Type::DELAY, 0.5f, false),
    };
    for (const ScriptedEvent& se : cases) {
        SCOPED_TRACE(static_cast<int>(se.ScriptType));
        // The STOP end type matters for the END case, since it leaves the prop visible and the
        // check for an active object below can hold for the whole list.
        ScriptedItem* prop = Prop("ACTIVE", "STOP");
        prop->OnTrigger(se);
        EXPECT_TRUE(prop->gameObject()->activeSelf());
        // Three times the duration, so a late report would be caught as well as one on time.
        Run(1.5);
        EXPECT_EQ(reports_->count, 0);
        eng::Destroy(prop->gameObject());
    }
}

TEST_F(ScriptedItemTest, MovingWithAJiggleWobblesThenStandsUprightAfterArriving) {
    for (bool jiggling : {true, false}) {
        SCOPED_TRACE(jiggling ? "jiggling" : "still");
        ScriptedItem* prop = Prop("ACTIVE", "ACTIVE");
        // Shown with an instant start, which does not report, so the single report counted below
        // belongs to the move.
        prop->OnTrigger(Event(Type::START, 0, true));
        prop->OnTrigger(Event(Type::MOVE, 1.0f, false, {4, 2, 0}, jiggling));
        float lo = 0, hi = 0;
        const double arrived = RunUntil([&] {
            lo = std::min(lo, AngleZ(prop->transform()));
            hi = std::max(hi, AngleZ(prop->transform()));
            return reports_->count > 0;
        });
        EXPECT_NEAR(arrived, 1.0, 0.015) << "the report comes on arrival";
        EXPECT_EQ(prop->transform()->localPosition(), eng::Vector3(4, 2, 0));
        // The bounds hold for both cases, while the 2.4 degree thresholds below show that the
        // jiggling prop really swung to both sides during the move.
        EXPECT_LE(hi, ScriptedItem::JIGGLE_ANGLE + 0.01f);
        EXPECT_GE(lo, -ScriptedItem::JIGGLE_ANGLE - 0.01f);
        if (jiggling) {
            EXPECT_GT(hi, 2.4f);
            EXPECT_LT(lo, -2.4f);
        } else {
            EXPECT_EQ(hi, 0);
            EXPECT_EQ(lo, 0);
        }
        // The extra 0.02 seconds lets the straightening finish even if its last step falls between
        // two frames.
        Run(ScriptedItem::STRAIGHTEN_TIME + 0.02);
        EXPECT_NEAR(AngleZ(prop->transform()), 0, 1e-3) << "upright 0.15 s after arriving";
        // Checked again a second later, because a wobble still looping could happen to pass
        // through zero at the first check.
        Run(1);
        EXPECT_NEAR(AngleZ(prop->transform()), 0, 1e-3) << "the jiggle ended on arrival";
        EXPECT_EQ(reports_->count, 1);
        eng::Destroy(prop->gameObject());
        reports_->count = 0;
    }
}

TEST_F(ScriptedItemTest, JumpScaleAndRotateReachTheirTargetAndReportAtTheEnd) {
    struct Case {
        const char* what;
        ScriptedEvent se;
        std::function<void(const eng::Transform*)> midway;
        std::function<void(const eng::Transform*)> end;
    } cases[] = {
        {"jump", Event(Type::JUMP, 1.0f, false, {3, 0, 0}),
         [](const eng::Transform* t) { EXPECT_GT(t->localPosition().y, 2.5f) << "a hop of power 5"; },
         [](const eng::Transform* t) {
             // The hop's height must be gone on landing: y was above 2.5 half way and is back to
             // exactly 0 here.
             EXPECT_EQ(t->localPosition(), eng::Vector3(3, 0, 0));
             EXPECT_NEAR(AngleZ(t), 0, 1e-3) << "straightened before the hop";
         }},
        {"scale", Event(Type::SCALE, 1.0f, false, {2, 3, 1}),
         [](const eng::Transform* t) { EXPECT_GT(t->localScale().y, 1.5f); },
         [](const eng::Transform* t) { EXPECT_EQ(t->localScale(), eng::Vector3(2, 3, 1)); }},
        // 300 degrees from 20 is 80 degrees the short way round, backwards.
        {"rotate", Event(Type::ROTATE, 1.0f, false, {0, 0, 300}),
         [](const eng::Transform* t) { EXPECT_LT(AngleZ(t), 0) << "the shortest way"; },
         [](const eng::Transform* t) { EXPECT_NEAR(AngleZ(t), -60, 1e-2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedItem* prop = Prop("ACTIVE", "ACTIVE");
        // The 20 degree tilt gives the jump something to straighten and the rotation a start from
        // which the two ways round differ. Turning backwards to 300 ends at -60 and is already
        // negative half way, while the long way forwards would still be positive there.
        prop->transform()->SetLocalEulerAngles({0, 0, 20});
        prop->OnTrigger(Event(Type::START, 0, true));
        prop->OnTrigger(c.se);
        Run(0.5);
        c.midway(prop->transform());
        EXPECT_EQ(reports_->count, 0);
        // Measured from the half-way point, so 0.5 seconds more makes up the full duration of 1.
        EXPECT_NEAR(TimeToReport(), 0.5, 0.015);
        c.end(prop->transform());
        Run(1);
        EXPECT_EQ(reports_->count, 1);
        eng::Destroy(prop->gameObject());
        reports_->count = 0;
    }
}

TEST_F(ScriptedItemTest, EndLeavesByItsEndTypeAndAlwaysStopsTheScriptedSound) {
    struct Case {
        const char* endType;
        bool withSprite;
        double reportAfter;
        bool visibleAfter;
    } cases[] = {
        {"ACTIVE", true, 0, false},
        {"FADE", true, 0.5, false},
        {"STOP", true, ScriptedItem::STOP_REPORT_DELAY, true},
        // Nothing to fade: hidden at once rather than left waiting.
        {"FADE", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.endType) + (c.withSprite ? "" : " without sprite"));
        ScriptedItem* prop = Prop("JIGGLE", c.endType, c.withSprite, true);
        prop->OnTrigger(Event(Type::START, 0, true));
        // Lets the wobble and the sound get going, so that the end event has something to stop.
        Run(0.35);
        EXPECT_TRUE(Channel("Scripted")->isPlaying());
        // Counting from here replaces the reset other tests do, as the cases only compare with
        // this reading.
        const int before = reports_->count;
        prop->OnTrigger(Event(Type::END, 0.5f));
        EXPECT_FALSE(Channel("Scripted")->isPlaying()) << "stopped at once";
        // A zero delay means the report came from within OnTrigger itself. TimeToReport would take
        // its baseline too late to notice it, so the counter is compared instead. STOP reports
        // after its own fixed delay, not after the event's 0.5 seconds.
        if (c.reportAfter == 0) {
            EXPECT_EQ(reports_->count, before + 1) << "reported at once";
        } else {
            EXPECT_NEAR(TimeToReport(), c.reportAfter, 0.015);
        }
        if (std::string(c.endType) == "STOP") {
            EXPECT_NEAR(AngleZ(prop->transform()), 0, 1e-3) << "the wobble stopped and it straightened";
        }
        // The final state is read after another second: only STOP leaves the prop on screen, and
        // by then it must neither have begun to wobble again nor have reported twice.
        Run(1);
        EXPECT_EQ(prop->gameObject()->activeSelf(), c.visibleAfter);
        EXPECT_EQ(reports_->count, before + 1);
        if (c.visibleAfter) {
            EXPECT_NEAR(AngleZ(prop->transform()), 0, 1e-3);
        }
        eng::Destroy(prop->gameObject());
    }
}

TEST_F(ScriptedItemTest, AFadeOutIsVisibleUntilItEnds) {
    ScriptedItem* prop = Prop("ACTIVE", "FADE");
    prop->OnTrigger(Event(Type::START, 0, true));
    prop->OnTrigger(Event(Type::END, 1.0f));
    // The fade starts from full alpha, so triggering the end must not make the prop jump to
    // transparent.
    EXPECT_FLOAT_EQ(Alpha(prop), 1);
    Run(0.5);
    EXPECT_TRUE(prop->gameObject()->activeSelf());
    EXPECT_LT(Alpha(prop), 0.7f);
    EXPECT_GT(Alpha(prop), 0.0f);
}

TEST_F(ScriptedItemTest, AStopStraightensWithinAFewFramesOfTheEvent) {
    ScriptedItem* prop = Prop("ACTIVE", "STOP");
    prop->OnTrigger(Event(Type::START, 0, true));
    // Tilted after the start event, so the angle is surely in place when the stop arrives.
    prop->transform()->SetLocalEulerAngles({0, 0, 20});
    prop->OnTrigger(Event(Type::END, 0));
    // With a straightening time of 0.15 seconds, 0.07 falls before its end and the 0.17 reached
    // after the next run falls just behind it. The event's duration of 0 does not shorten the
    // turn.
    Run(0.07);
    EXPECT_GT(AngleZ(prop->transform()), 0.5f) << "still on its way back";
    Run(0.1);
    EXPECT_NEAR(AngleZ(prop->transform()), 0, 1e-3) << "upright after 0.15 s";
}

TEST_F(ScriptedItemTest, AnEndWhoseReportShowsThePropAgainLeavesItShown) {
    ScriptedItem* prop = Prop("ACTIVE", "ACTIVE");
    prop->OnTrigger(Event(Type::START, 0, true));
    // The report is delivered inside the end event's OnTrigger, so this start runs nested in it.
    // The prop has to be hidden before it reports; hiding it afterwards would undo the new start.
    // The nested start is instant and adds no report, which keeps the count at 1 and prevents a
    // loop.
    reports_->onReport = [prop] { prop->OnTrigger(Event(Type::START, 0, true)); };
    prop->OnTrigger(Event(Type::END, 0));
    EXPECT_EQ(reports_->count, 1);
    EXPECT_TRUE(prop->gameObject()->activeSelf());
}

TEST_F(ScriptedItemTest, HidingThePropDropsItsPendingReport) {
    ScriptedItem* prop = Prop("ACTIVE", "ACTIVE");
    prop->OnTrigger(Event(Type::START, 0, true));
    prop->OnTrigger(Event(Type::MOVE, 1.0f, false, {5, 0, 0}, true));
    Run(0.5);
    prop->gameObject()->SetActive(false);
    // Read after hiding, half way through the move. The remaining 0.5 seconds then pass with
    // plenty to spare, and neither the position nor the counter may change.
    const eng::Vector3 where = prop->transform()->localPosition();
    Run(1.5);
    EXPECT_EQ(reports_->count, 0);
    EXPECT_EQ(prop->transform()->localPosition(), where) << "its tweens stopped";
}

}  // namespace

// An instant move arriving stops every tween of the prop; a rotation or scale the script waits
// for on the same prop still reports then, once, instead of leaving the story waiting forever.
TEST_F(ScriptedItemTest, AWaitedRotationOrScaleCutShortByAMoveStillReportsOnce) {
    for (const ScriptedEvent& waited :
         {Event(Type::ROTATE, 2.0f, false, {0, 0, 90}), Event(Type::SCALE, 2.0f, false, {2, 2, 2})}) {
        SCOPED_TRACE(static_cast<int>(waited.ScriptType));
        ScriptedItem* prop = Prop("ACTIVE", "ACTIVE");
        prop->OnTrigger(Event(Type::START, 0, true));
        // An instant move still takes its 0.5 seconds; it just does not report. It is triggered
        // first so that it arrives while the 2 second event is running.
        prop->OnTrigger(Event(Type::MOVE, 0.5f, true, {3, 0, 0}));
        prop->OnTrigger(waited);
        EXPECT_NEAR(TimeToReport(), 0.5, 0.02) << "reported when the move cut it short";
        // Goes past the 2 seconds at which the waited event would have ended by itself, so a
        // second report from its original timing would show up.
        Run(3);
        EXPECT_EQ(reports_->count, 1) << "and only once";
        eng::Destroy(prop->gameObject());
        reports_->count = 0;
    }
}
