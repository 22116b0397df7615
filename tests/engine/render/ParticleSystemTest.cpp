/*
 * Steps particle systems frame by frame and checks counts, motion, stop actions, seeding, drawing
 * and the repair of bad settings. MakeBurst builds a system on an inactive object and activates it
 * last, which starts it playing. Emission itself happens in the next engine frame, so a test can
 * still adjust the system after MakeBurst returns. Expected counts follow from frames of 0.1 s.
 */
#include "tests/engine/render/RenderFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;
using rendertest::Near;

namespace {

class ParticleSystemTest : public rendertest::RenderFixture {
protected:
    ParticleSystem* MakeBurst(const std::string& name, int count, float lifetime) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);  // configure before it plays on awake
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->duration = 1.0f;
        ps->looping = false;
        ps->rateOverTime = 0;
        ps->bursts = {{0.0f, count, 1, 0.01f}};
        // A single number makes the lifetime the same for all particles, so a whole burst dies in
        // the same frame.
        ps->startLifetime = lifetime;
        ps->startSpeed = FloatRange(1, 3);
        ps->shape = ParticleShape::Sphere;
        go->SetActive(true);
        return ps;
    }
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenTheObjectRemovesItself) {
    ParticleSystem* ps = MakeBurst("Sparkle", 20, 0.45f);
    ps->stopAction = ParticleStopAction::Destroy;
    // Turns false once the object is destroyed, which the raw pointer could not show; ps must not
    // be used after that.
    Ref<GameObject> obj(ps->gameObject());
    EXPECT_TRUE(ps->isPlaying());

    engine_.Frame();
    EXPECT_EQ(ps->particleCount(), 20);
    engine_.RunFrames(5);  // every particle is now 0.5 s old, past its 0.45 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying()) << "emission lasts the whole duration";
    ASSERT_TRUE(obj);
    engine_.RunFrames(5);  // the 1 s duration is over and nothing is alive
    EXPECT_FALSE(obj);
}

TEST_F(ParticleSystemTest, StopActionsAndStopping) {
    struct Case {
        ParticleStopAction action;
        bool activeAfter;
        bool aliveAfter;
        int callbacks;
    } cases[] = {
        {ParticleStopAction::None, true, true, 0},
        {ParticleStopAction::Disable, false, true, 0},
        {ParticleStopAction::Destroy, false, false, 0},
        {ParticleStopAction::Callback, true, true, 1},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = MakeBurst("P", 5, 10.0f);
        // Looping keeps the system from finishing on its own, so the stop action can come only
        // from the Stop and Clear below.
        ps->looping = true;
        ps->stopAction = c.action;
        int calls = 0;
        ps->onStopped = [&](ParticleSystem&) { ++calls; };
        Ref<GameObject> obj(ps->gameObject());
        engine_.RunFrames(3);
        // Stop ends emission but leaves the five particles, which have 10 s to live. The stop
        // action waits until none are left: Clear removes them, and the next frame carries the
        // action out.
        ps->Stop();
        EXPECT_FALSE(ps->isPlaying());
        EXPECT_TRUE(ps->IsAlive()) << "live particles finish their lives";
        engine_.Frame();
        EXPECT_EQ(ps->particleCount(), 5);
        ps->Clear();
        engine_.Frame();
        EXPECT_EQ(static_cast<bool>(obj), c.aliveAfter);
        if (obj) {
            EXPECT_EQ(obj->activeSelf(), c.activeAfter);
        }
        EXPECT_EQ(calls, c.callbacks);
        // Also drops the callback, which refers to this pass's calls variable.
        if (obj) Destroy(obj.get());
    }
}

TEST_F(ParticleSystemTest, EmissionRateGravityAndSeedsAreExact) {
    GameObject* go = GameObject::Create("Rain");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->rateOverTime = 10;
    // Longer than the test runs, so no particle dies and the counts depend on emission and the cap
    // alone.
    ps->startLifetime = 100;
    ps->startSpeed = 0;
    ps->shape = ParticleShape::Point;
    ps->gravityModifier = 1;
    ps->maxParticles = 15;
    ps->simulationSpace = SimulationSpace::World;
    go->SetActive(true);

    engine_.RunFrames(10);  // one second at 10 a second
    EXPECT_EQ(ps->particleCount(), 10);
    const ParticleSystem::Particle& first = ps->particles().front();
    // Exact only because the start speed is 0: gravity is then the sole source of velocity. At age
    // 0.5 s it is half of kGravity, downwards.
    EXPECT_NEAR(first.velocity.y, -ParticleSystem::kGravity * first.age, 1e-3f);
    EXPECT_LT(first.position.y, 0.0f);
    // Two more seconds would bring the total to 30 without the cap of 15.
    engine_.RunFrames(20);
    EXPECT_EQ(ps->particleCount(), 15) << "capped by max particles";

    // The same seed replays the same particles; eng::Random seeds the rest.
    auto positions = [&](int seed) {
        ParticleSystem* p = MakeBurst("Seeded", 8, 5);
        p->seed = seed;
        // Activation already started the system with its default seed, so it is emptied, stopped
        // and played again to begin from the new one.
        p->Clear();
        p->Stop();
        p->Play();
        engine_.RunFrames(3);
        std::vector<Vector3> out;
        for (const auto& q : p->particles()) out.push_back(q.position);
        Destroy(p->gameObject());
        return out;
    };
    // Positions are compared exactly, with no tolerance: a replay must repeat the same arithmetic.
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
    Random::InitState(99);
    // Seed 0 draws its seed from eng::Random, so resetting that generator to the same state
    // repeats the result.
    const auto a = positions(0);
    Random::InitState(99);
    EXPECT_EQ(positions(0), a);
}

TEST_F(ParticleSystemTest, ParticlesAreDrawnWhereTheyAre) {
    Camera* cam = AddCamera("Cam", {0, 0, -10}, 0);
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(8);
    cam->SetBackgroundColor(Color::Black());
    ParticleSystem* ps = MakeBurst("Dots", 1, 10);
    // With no speed and a point shape, the single particle stays at the object's position, where
    // the pixel is probed.
    ps->startSpeed = 0;
    ps->shape = ParticleShape::Point;
    ps->startSize = 2;
    ps->startColor = Color(1, 0, 0, 1);
    ps->transform()->SetPosition({3, 4, 0});
    engine_.Frame();
    const PixelImage img = engine_.Service<RenderPipeline>().CaptureScreen();
    EXPECT_PRED2(Near, Probe(img, *cam, {3, 4, 0}), Color(1, 0, 0, 1));
    // The mirrored position must stay background, which catches a particle drawn with its axes
    // flipped.
    EXPECT_PRED2(Near, Probe(img, *cam, {-3, -4, 0}), Color::Black());
}

TEST_F(ParticleSystemTest, BadSettingsAreFixedWithALogLine) {
    Log::Capture log;
    ParticleSystem* ps = MakeBurst("Odd", -4, 1);
    ps->duration = -1;
    ps->maxParticles = -3;
    // The system is already playing, so it is stopped and played again to have the changed
    // settings checked.
    ps->Stop();
    ps->Play();
    EXPECT_EQ(ps->duration, 0.01f);
    EXPECT_EQ(ps->maxParticles, 0);
    EXPECT_EQ(ps->bursts[0].count, 0);
    // At least one line each for the duration, the particle limit and the burst count.
    EXPECT_GE(log.lines().size(), 3u);
    engine_.RunFrames(2);
    EXPECT_EQ(ps->particleCount(), 0);
}

}  // namespace
