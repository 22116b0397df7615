#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/render/FloatRange.h"
#include "engine/render/Gradient.h"
#include "engine/render/IDrawable.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleShape.h"
#include "engine/render/ParticleStopAction.h"
#include "engine/render/SimulationSpace.h"
#include "engine/render/Sprite.h"
#include "engine/tween/AnimationCurve.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A small emitter of camera-facing sprites. Emission runs for `duration` seconds (repeating
// when looping): a steady rate plus bursts at set times. Each particle gets a lifetime, speed,
// size, rotation and colour from the start ranges, falls with gravity, and is scaled and tinted
// over its life. Random choices come from a generator seeded from eng::Random at Play (or from
// "_seed"), so a seeded game replays exactly.
//
// Content fields: "_duration", "_looping", "_playOnAwake", "_startDelay", "_startLifetime",
// "_startSpeed", "_startSize", "_startRotation", "_angularVelocity" (ranges {"min","max"}),
// "_startColor", "_gravityModifier" (x 9.81 units/s^2 down), "_simulationSpace", "_maxParticles",
// "_rateOverTime", "_bursts" ([{"_time","_count","_cycles","_interval"}]), "_shape",
// "_shapeAngle" (degrees), "_shapeRadius", "_sizeOverLifetime" (curve over 0..1),
// "_colorOverLifetime" (gradient), "_sprite", "_material", "_sortingLayer", "_sortingOrder",
// "_stopAction", "_seed", "_useUnscaledTime".
class ParticleSystem : public Behaviour, public IDrawable {
    ENG_TYPE(ParticleSystem)
public:
    static constexpr float kGravity = 9.81f;

    struct Burst {
        float time = 0;
        int count = 10;
        int cycles = 1;
        float interval = 0.01f;
        void Fields(FieldVisitor& v);
    };
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        float rotation = 0;  // degrees about the view axis
        float angularVelocity = 0;
        Color color;
    };

    // Starts emitting from the beginning; a playing system keeps going.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives.
    void Stop(bool withChildren = true);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Emits n particles now.
    void Emit(int count);
    // Advances by dt seconds (what Update does each frame).
    void Simulate(float dt);

    // From Play until Stop, or until a non-looping run has emitted and its particles are gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Seconds into the current emission cycle.
    float time() const { return time_; }

    // Called with the Callback stop action.
    std::function<void(ParticleSystem&)> onStopped;

    // Settings.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    FloatRange startLifetime{5.0f};
    FloatRange startSpeed{5.0f};
    FloatRange startSize{1.0f};
    FloatRange startRotation{0.0f};
    FloatRange angularVelocity{0.0f};
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;
    float shapeRadius = 1.0f;
    AnimationCurve sizeOverLifetime;  // no keys: 1
    Gradient colorOverLifetime;       // no keys: white
    std::shared_ptr<Sprite> sprite;   // null: a soft round dot
    std::shared_ptr<Material> material;
    ParticleStopAction stopAction = ParticleStopAction::None;
    int seed = 0;  // 0: drawn from eng::Random at Play
    bool useUnscaledTime = false;

    int sortingLayerID() const { return sortingLayerId_; }
    void SetSortingLayerName(std::string_view name);
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // IDrawable
    int drawLayer() const override;
    int sortingLayer() const override { return sortingLayerId_; }
    int sortingOrder() const override { return sortingOrder_; }
    float SortDepth(const Camera& camera) const override;
    void Draw(const DrawContext& context) override;
    // With no particle alive it draws nothing, so it holds still; otherwise it cannot tell.
    std::uint64_t LayerDigest(const DrawContext& context, float& pixelArea) const override;

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    void Validate();
    void Finish();
    std::vector<ParticleSystem*> Family(bool withChildren);

    std::vector<Particle> particles_;
    Rng rng_;
    float time_ = 0;  // since the start of this cycle, delay included
    bool playing_ = false;
    bool emitting_ = false;
    bool finished_ = true;
    int sortingLayerId_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace eng
