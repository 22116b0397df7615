/*
 * Emits, moves and draws particles as camera-facing quads. Update hands the frame time to
 * Simulate, which ages and moves the living particles, emits new ones through Emit and EmitOne,
 * and calls Finish when emission is off and none are left. Emission by rate or burst needs Play
 * first: it repairs the settings, resets the clock and seeds rng_. Draw reads the resulting
 * particles_ without changing them.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hash.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/ShaderEffects.h"
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

std::string ObjName(const Component* c) { return c->gameObject() ? c->gameObject()->name() : std::string("?"); }

// A white dot with a soft edge, shared by systems without a sprite.
const std::shared_ptr<Sprite>& DefaultDot() {
    static const std::shared_ptr<Sprite> dot = [] {
        constexpr int kSide = 32;
        PixelImage img(kSide, kSide);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const float dx = (x + 0.5f) / kSide * 2.0f - 1.0f, dy = (y + 0.5f) / kSide * 2.0f - 1.0f;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Opaque out to two thirds of the radius, then fading to 0 at the edge: r = 0.5
                // gives 1.5, cut to 1, and r = 0.9 gives 0.3.
                img.SetPixel(x, y, Color(1, 1, 1, std::clamp((1.0f - r) * 3.0f, 0.0f, 1.0f)));
            }
        }
        auto t = Texture::FromPixels(img);
        t->SetName("particle-dot");
        return Sprite::FromTexture(t, {0.5f, 0.5f}, static_cast<float>(kSide));
    }();
    return dot;
}

Color Tint(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A uniform z together with a uniform angle spreads directions evenly over the sphere. The max
// keeps rounding from handing sqrt a negative number.
Vector3 RandomUnit(Rng& rng) {
    const float z = rng.Range(-1.0f, 1.0f);
    const float phi = rng.Range(0.0f, 6.2831853f);
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {s * std::cos(phi), s * std::sin(phi), z};
}

}  // namespace

void ParticleSystem::Burst::Fields(FieldVisitor& v) {
    v("_time", time);
    v("_count", count);
    v("_cycles", cycles);
    v("_interval", interval);
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren || !gameObject()) return {this};
    std::vector<ParticleSystem*> all = gameObject()->GetComponentsInChildren<ParticleSystem>(true);
    if (std::find(all.begin(), all.end(), this) == all.end()) all.insert(all.begin(), this);
    return all;
}

// A system that is already emitting is left running; a stopped one restarts at time 0 and keeps
// its surviving particles. Validate runs here because the loop in Simulate needs a positive
// duration to advance.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        if (ps->playing_ && ps->emitting_) continue;
        ps->Validate();
        ps->playing_ = true;
        ps->emitting_ = true;
        ps->finished_ = false;
        ps->time_ = 0;
        // A non-zero seed repeats the same random sequence on each start; 0 takes a new seed from
        // the shared generator.
        ps->rng_.Seed(ps->seed != 0 ? static_cast<std::uint64_t>(ps->seed) : Random::Get().Next());
    }
}

// Living particles go on until they die; Simulate then calls Finish, so the stop action comes
// after the last one, not here.
void ParticleSystem::Stop(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) {
        ps->emitting_ = false;
        ps->playing_ = false;
    }
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Family(withChildren)) ps->particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
    // Particles emitted by hand into a finished system reopen it, so the stop action runs again
    // once they are gone.
    if (count > 0 && !emitting_) finished_ = false;
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Vector3 pos{0, 0, 0}, dir{0, 1, 0};
    switch (shape) {
        case ParticleShape::Cone: {
            const float phi = rng_.Range(0.0f, 6.2831853f);
            // The square root spreads points evenly over the disc, since area grows with the
            // radius squared: a draw of 0.25 lands at half the radius.
            const float r = shapeRadius * std::sqrt(rng_.Value());
            pos = {r * std::cos(phi), 0, r * std::sin(phi)};
            // Uniform over the cap within the angle.
            const float cosMax = std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * math::kDeg2Rad);
            // An angle of 0 gives c = 1, straight along +y; 90 gives c from 0 to 1, the upper half
            // of the sphere.
            const float c = rng_.Range(cosMax, 1.0f), s = std::sqrt(std::max(0.0f, 1.0f - c * c));
            const float az = rng_.Range(0.0f, 6.2831853f);
            dir = {s * std::cos(az), c, s * std::sin(az)};
            break;
        }
        case ParticleShape::Sphere:
            dir = RandomUnit(rng_);
            // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 lands
            // at half the radius. Start point and direction share one vector, so particles fly
            // away from the centre.
            pos = dir * (shapeRadius * std::cbrt(rng_.Value()));
            break;
        case ParticleShape::Circle: {
            const float phi = rng_.Range(0.0f, 6.2831853f);
            dir = {std::cos(phi), std::sin(phi), 0};
            // Fills the whole disc, not just its rim.
            pos = dir * (shapeRadius * std::sqrt(rng_.Value()));
            break;
        }
        case ParticleShape::Point: break;
    }
    Particle p;
    const float speed = startSpeed.Pick(rng_);
    // Draw divides by the lifetime, so it is kept above zero.
    p.lifetime = std::max(startLifetime.Pick(rng_), 1e-3f);
    p.size = startSize.Pick(rng_);
    p.rotation = startRotation.Pick(rng_);
    p.angularVelocity = angularVelocity.Pick(rng_);
    p.color = startColor;
    // World particles are converted once at birth and no longer follow the object; local ones stay
    // in its space, and Draw applies the current matrix.
    if (simulationSpace == SimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(pos);
        p.velocity = transform()->TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!std::isfinite(dt) || dt <= 0) return;
    Vector3 g{0, -kGravity * gravityModifier, 0};
    // Gravity points down in the world, so local particles need it turned into the object's own
    // axes.
    if (simulationSpace == SimulationSpace::Local && transform()) g = transform()->InverseTransformDirection(g);
    // Ageing and moving come before emission, so a new particle stays at its start point until the
    // next step.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }

    float remaining = dt;
    // Each pass runs at most to the end of the current cycle, so a long frame can span several:
    // looping with duration 1 and no delay, a dt of 2.5 from time 0 takes passes of 1, 1 and 0.5.
    while (emitting_ && remaining > 0) {
        const float cycleEnd = startDelay + duration;
        const float t0 = time_, t1 = std::min(time_ + remaining, cycleEnd);
        // Counting from the cycle start keeps the total exact however the frames fall.
        const double before = std::floor(static_cast<double>(rateOverTime) * std::max(0.0f, t0 - startDelay));
        // At rate 4 with steps of 0.125 the running total is 0.5, 1, 1.5, 2, so the steps emit 0,
        // 1, 0, 1.
        const double after = std::floor(static_cast<double>(rateOverTime) * std::max(0.0f, t1 - startDelay));
        Emit(static_cast<int>(std::min(after - before, 1e6)));
        for (const Burst& b : bursts) {
            for (int c = 0; c < b.cycles; ++c) {
                // The span is half open, so a burst on a boundary falls to the later step and does
                // not fire twice. With time 0.5, interval 0.25, 3 cycles, duration 1 and no delay,
                // bursts come at 0.5 and 0.75; the one at 1.0 is outside the cycle.
                const float bt = startDelay + b.time + static_cast<float>(c) * b.interval;
                if (bt >= t0 && bt < t1 && bt < cycleEnd) Emit(b.count);
            }
        }
        remaining -= t1 - t0;
        time_ = t1;
        if (remaining < 1e-6f) remaining = 0;  // float leftovers would never make progress
        if (time_ >= cycleEnd) {
            if (looping)
                time_ = startDelay;  // the delay only comes before the first cycle
            else
                emitting_ = false;
        }
    }
    if (!emitting_ && particles_.empty() && !finished_) Finish();
}

// The flags are set before the action, so a callback may call Play without having its new state
// overwritten.
void ParticleSystem::Finish() {
    finished_ = true;
    playing_ = false;
    switch (stopAction) {
        case ParticleStopAction::None: break;
        case ParticleStopAction::Disable:
            if (gameObject()) gameObject()->SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            if (gameObject()) Destroy(gameObject());
            break;
        case ParticleStopAction::Callback:
            if (onStopped) onStopped(*this);
            break;
    }
}

// Tests written as !(x >= limit) also catch NaN, which fails every ordered comparison.
void ParticleSystem::Validate() {
    if (!(duration >= 0.01f)) {
        Log::Warning("ParticleSystem '{}': duration {} is too short; using 0.01", ObjName(this), duration);
        duration = 0.01f;
    }
    if (!(startDelay >= 0.0f)) startDelay = 0.0f;
    if (maxParticles < 0 || maxParticles > 100000) {
        Log::Warning("ParticleSystem '{}': max particles {} is out of range; clamped", ObjName(this), maxParticles);
        maxParticles = std::clamp(maxParticles, 0, 100000);
    }
    if (!(rateOverTime >= 0.0f)) {
        Log::Warning("ParticleSystem '{}': rate {} is negative; using 0", ObjName(this), rateOverTime);
        rateOverTime = 0.0f;
    }
    for (Burst& b : bursts) {
        if (b.count < 0 || b.cycles < 1 || !(b.interval > 0.0f)) {
            Log::Warning("ParticleSystem '{}': burst at {} has count {}, cycles {}, interval {}; fixed", ObjName(this),
                         b.time, b.count, b.cycles, b.interval);
            b.count = std::max(b.count, 0);
            b.cycles = std::max(b.cycles, 1);
            if (!(b.interval > 0.0f)) b.interval = 0.01f;
        }
    }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::OnEnable() {
    Engine::Current().Service<RenderPipeline>().Register(this);
    if (playOnAwake) {
        particles_.clear();
        // Play skips a system that is still emitting, so the flags are reset to force a fresh
        // start on each enable.
        playing_ = emitting_ = false;
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    if (auto* p = Engine::Current().FindService<RenderPipeline>()) p->Unregister(this);
}

void ParticleSystem::SetSortingLayerName(std::string_view name) { sortingLayerId_ = SortingLayers::IdOf(name); }

int ParticleSystem::drawLayer() const { return gameObject() ? gameObject()->layer() : 0; }

float ParticleSystem::SortDepth(const Camera& camera) const {
    const Transform* ct = camera.transform();
    const Transform* t = transform();
    if (!ct || !t) return 0.0f;
    // Only the part along the camera's view counts: an object 5 to the side and 10 ahead has depth
    // 10. The whole system sorts by its object's position.
    return glm::dot(t->position() - ct->position(), ct->forward());
}

std::uint64_t ParticleSystem::LayerDigest(const DrawContext& context, float& pixelArea) const {
    (void)context;
    pixelArea = 0;
    // An empty system draws nothing, so its digest can hold still; setting the lowest bit keeps it
    // from being 0, which would mean it cannot tell. Living particles change with time, so they
    // answer 0.
    return particles_.empty() ? HashMix(GetInstanceID(), std::uint64_t{0x9a27}) | 1 : 0;
}

// With the default shader, or no material, the quads are gathered and go out in one call; any
// other shader gets a SpriteDraw for each particle instead.
void ParticleSystem::Draw(const DrawContext& ctx) {
    if (particles_.empty() || !transform()) return;
    Sprite& spr = sprite ? *sprite : *DefaultDot();
    const bool local = simulationSpace == SimulationSpace::Local;
    const Matrix4x4& m = transform()->localToWorldMatrix();
    const Vector3 ls = transform()->lossyScale();
    const float scale = local ? std::max(std::abs(ls.x), std::abs(ls.y)) : 1.0f;
    const bool custom = material && material->shader() != Material::kDefaultShader;

    float largest = 0;
    for (const Particle& p : particles_) largest = std::max(largest, p.size);
    if (spr.isVector()) {
        // With 100 pixels per unit, a largest size of 0.5, scale 1 and a sprite 2 units high, this
        // asks for 25.
        spr.EnsureResolution(ctx.PixelsPerUnitAt(transform()->position()) * largest * scale /
                             std::max(spr.size().y, 1e-3f));
    }
    const Texture* tex = material && material->mainTexture() ? material->mainTexture().get() : spr.texture().get();
    const Vector2 lo = spr.uvMin(), hi = spr.uvMax();
    const std::array<Vector2, 4> uvs{Vector2(lo.x, lo.y), Vector2(hi.x, lo.y), Vector2(hi.x, hi.y),
                                     Vector2(lo.x, hi.y)};
    const Color tint = material ? material->GetColorOr("_Color", Color::White()) : Color::White();
    BlendMode blend = BlendMode::Alpha;
    if (material && material->HasProperty("_Blend")) {
        const int b = static_cast<int>(material->GetFloatOr("_Blend", 0.0f));
        if (b >= 0 && b <= 3) blend = static_cast<BlendMode>(b);
    }
    // A particle's size is its height; a sprite twice as wide as high gives quads twice as wide.
    const Vector2 aspect = spr.size().y > 0 ? Vector2(spr.size().x / spr.size().y, 1.0f) : Vector2(1.0f);

    std::vector<DrawContext::Vertex> verts;
    std::vector<int> idx;
    verts.reserve(particles_.size() * 4);
    idx.reserve(particles_.size() * 6);
    for (const Particle& p : particles_) {
        const float life = p.age / p.lifetime;
        const float sizeMul = sizeOverLifetime.length() > 0 ? sizeOverLifetime.Evaluate(life) : 1.0f;
        const float half = 0.5f * p.size * sizeMul * scale;
        if (!(half > 0)) continue;
        const Color c = Tint(Tint(p.color, colorOverLifetime.Evaluate(life)), tint);
        const Vector3 centre = local ? Vector3(m * Vector4(p.position, 1.0f)) : p.position;
        const float a = p.rotation * math::kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        // The axes turn within the camera plane: at 90 degrees rx points along cameraUp and ry
        // against cameraRight.
        const Vector3 rx = (ctx.cameraRight * cs + ctx.cameraUp * sn) * (half * aspect.x);
        const Vector3 ry = (ctx.cameraUp * cs - ctx.cameraRight * sn) * half;
        const std::array<Vector3, 4> corners{centre - rx - ry, centre + rx - ry, centre + rx + ry, centre - rx + ry};
        if (custom) {
            SpriteDraw d{ctx};
            d.texture = spr.texture().get();
            d.corners = corners;
            d.uvs = uvs;
            // The material's tint is left out, because the draw routine receives the material
            // itself.
            d.color = Tint(p.color, colorOverLifetime.Evaluate(life));
            d.material = material.get();
            d.sprite = &spr;
            ShaderEffects::Draw(d);
            continue;
        }
        const int base = static_cast<int>(verts.size());
        for (int k = 0; k < 4; ++k)
            verts.push_back({corners[static_cast<std::size_t>(k)], c, uvs[static_cast<std::size_t>(k)]});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (!idx.empty()) ctx.DrawTriangles(tex, verts, idx, blend);
}

void ParticleSystem::Fields(FieldVisitor& v) {
    v("_duration", duration);
    v("_looping", looping);
    v("_playOnAwake", playOnAwake);
    v("_startDelay", startDelay);
    v("_startLifetime", startLifetime);
    v("_startSpeed", startSpeed);
    v("_startSize", startSize);
    v("_startRotation", startRotation);
    v("_angularVelocity", angularVelocity);
    v("_startColor", startColor);
    v("_gravityModifier", gravityModifier);
    v("_simulationSpace", simulationSpace);
    v("_maxParticles", maxParticles);
    v("_rateOverTime", rateOverTime);
    v("_bursts", bursts);
    v("_shape", shape);
    v("_shapeAngle", shapeAngle);
    v("_shapeRadius", shapeRadius);
    v("_sizeOverLifetime", sizeOverLifetime);
    v("_colorOverLifetime", colorOverLifetime);
    v("_sprite", sprite);
    v("_material", material);
    std::string layer = SortingLayers::NameOf(sortingLayerId_);
    v("_sortingLayer", layer);
    // The layer is stored by name; the id is looked up again only if the visitor changed that
    // name.
    if (layer != SortingLayers::NameOf(sortingLayerId_)) SetSortingLayerName(layer);
    v("_sortingOrder", sortingOrder_);
    v("_stopAction", stopAction);
    v("_seed", seed);
    v("_useUnscaledTime", useUnscaledTime);
    Validate();
}

}  // namespace eng
