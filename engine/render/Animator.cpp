/*
 * Runs a state machine whose states each play a clip on an object tree. Entering a state resolves
 * its tracks into bindings, fires the events at time 0 and applies the first pose. After that,
 * Tick advances the clock, fires the events it passed, writes the track values and checks the
 * transitions, in that order. Event callbacks and track setters can change state, disable or
 * destroy the animator in the middle of this, so the steps compare serial_ and test the object
 * before going on. Parameters live apart from the states and survive state changes.
 */
#include "engine/render/Animator.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace eng {

namespace {

enum class Kind { Position, Euler, Scale, Color, Active, Custom };

// The static sits inside the function, so it exists as soon as the first registration needs it,
// even during static initialisation. The transparent std::less<> lets Bind search with a
// string_view.
std::map<std::string, std::function<void(GameObject&, float)>, std::less<>>& FloatProperties() {
    static std::map<std::string, std::function<void(GameObject&, float)>, std::less<>> props;
    return props;
}

const char* TypeLabel(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "Float";
        case AnimatorParameterType::Int: return "Int";
        case AnimatorParameterType::Bool: return "Bool";
        case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

}  // namespace

// One track resolved to its target for the current state. The track pointer leads into the clip of
// the controller in use, so bindings must be rebuilt or cleared when the state or controller
// changes.
struct Animator::Binding {
    Ref<GameObject> target;
    Kind kind = Kind::Position;
    int axis = 0;
    const AnimationTrack* track = nullptr;
    ColorAccess color;
    std::function<void(GameObject&, float)> custom;
    std::size_t rest = 0;  // Euler tracks: index into rests_
};

// The constructor and destructor are defined here because the bindings_ vector needs the complete
// Binding type, which the header only declares.
Animator::Animator() = default;
Animator::~Animator() = default;

std::vector<std::function<Animator::ColorAccess(GameObject&)>>& Animator::ColorFinders() {
    static std::vector<std::function<ColorAccess(GameObject&)>> finders = [] {
        std::vector<std::function<ColorAccess(GameObject&)>> f;
        f.push_back([](GameObject& go) -> ColorAccess {
            Ref<SpriteRenderer> c(go.GetComponent<SpriteRenderer>());
            if (!c) return {};
            // Both accessors hold a Ref and test it on each call, as bindings outlive a single
            // frame. With the component gone, reading gives white and writing does nothing.
            return {[c] { return c ? c->color() : Color::White(); },
                    [c](const Color& col) {
                        if (c) c->SetColor(col);
                    }};
        });
        return f;
    }();
    return finders;
}

void Animator::AddColorAccess(std::function<ColorAccess(GameObject&)> finder) {
    ColorFinders().push_back(std::move(finder));
}

// The first finder that returns a usable accessor wins, so on an object with several coloured
// components SpriteRenderer comes before those registered later.
Animator::ColorAccess Animator::FindColor(GameObject& go) {
    for (const auto& f : ColorFinders()) {
        if (ColorAccess a = f(go)) return a;
    }
    return {};
}

// Registering a name again replaces its setter, but bindings hold a copy of the old one until the
// next Bind.
void Animator::RegisterFloatProperty(std::string name, std::function<void(GameObject&, float)> setter) {
    if (name.empty() || !setter) return;
    FloatProperties()[std::move(name)] = std::move(setter);
}

const AnimatorController& Animator::controller() const { return asset_ ? *asset_ : *inline_; }

// A null controller falls back to the inline one. Parameters return to their defaults, and the old
// bindings are dropped because they point into the previous clips. An inactive animator enters no
// state here; OnEnable starts it later.
void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    asset_ = std::move(controller);
    if (asset_) asset_->Validate(gameObject() ? gameObject()->name() : asset_->path());
    ResetParameters();
    state_ = -1;
    bindings_.clear();
    rests_.clear();
    if (isActiveAndEnabled()) EnterState(this->controller().defaultStateIndex(), 0.0f);
}

// Values set so far are lost. When two parameters share a name, emplace keeps the first.
void Animator::ResetParameters() {
    params_.clear();
    for (const AnimatorParameter& p : controller().parameters) {
        if (!p.name.empty()) params_.emplace(p.name, Param{p.type, p.defaultValue});
    }
    paramsReady_ = true;
}

// Forwards to the const overload so the lookup rules exist once. Casting const away is valid
// because this object is not const here.
Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType wanted) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->FindParam(name, wanted));
}

// Float and Int parameters stand in for each other, since both are stored as float; Bool and
// Trigger must match exactly. SetInteger with 3 on a Float parameter therefore stores 3.0, while
// SetBool on a Trigger is refused.
const Animator::Param* Animator::FindParam(std::string_view name, AnimatorParameterType wanted) const {
    // Filling the table on first use lets callers set parameters before Awake, which then leaves
    // the values alone because paramsReady_ is already true.
    if (!paramsReady_) const_cast<Animator*>(this)->ResetParameters();
    auto it = params_.find(name);
    const bool ok =
        it != params_.end() &&
        (it->second.type == wanted ||
         (wanted != AnimatorParameterType::Trigger && wanted != AnimatorParameterType::Bool &&
          it->second.type != AnimatorParameterType::Trigger && it->second.type != AnimatorParameterType::Bool));
    if (ok) return &it->second;
    // The key joins type and name, such as "Bool:open", so a wrong call made every frame logs one
    // warning, while asking for the same name as another type logs its own.
    const std::string key = std::string(TypeLabel(wanted)) + ":" + std::string(name);
    if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
        reported_.push_back(key);
        Log::Warning("Animator '{}': no {} parameter '{}'", gameObject() ? gameObject()->name() : std::string("?"),
                     TypeLabel(wanted), name);
    }
    return nullptr;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->value = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = FindParam(name, AnimatorParameterType::Trigger)) p->value = 0;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Bool)) p->value = value ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Bool);
    return p && p->value != 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Float)) p->value = value;
}
float Animator::GetFloat(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Float);
    return p ? p->value : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = FindParam(name, AnimatorParameterType::Int)) p->value = static_cast<float>(value);
}
int Animator::GetInteger(std::string_view name) const {
    const Param* p = FindParam(name, AnimatorParameterType::Int);
    // Rounds to the nearest whole number, so a Float parameter holding 2.6 reads as 3.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

void Animator::SetSpeed(float s) {
    // A NaN or infinite speed would stay in time_, which Tick only adds to. Negative speeds are
    // accepted: the time then runs backwards and FireEvents fires nothing.
    if (!std::isfinite(s)) {
        Log::Warning("Animator '{}': speed {} ignored", gameObject() ? gameObject()->name() : std::string("?"), s);
        return;
    }
    speed_ = s;
}

std::string Animator::currentStateName() const {
    const auto& states = controller().states;
    return state_ >= 0 && state_ < static_cast<int>(states.size()) ? states[static_cast<std::size_t>(state_)].name
                                                                   : std::string();
}

float Animator::normalizedTime() const {
    const auto& states = controller().states;
    if (state_ < 0 || state_ >= static_cast<int>(states.size())) return 0.0f;
    const float len = states[static_cast<std::size_t>(state_)].clip.EffectiveLength();
    // A clip without length counts as finished, so transitions waiting for its end can leave at
    // once.
    return len > 0 ? time_ / len : 1.0f;
}

int Animator::AddEventCallback(std::string function, EventCallback callback) {
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer listener.
    const int id = nextListener_++;
    listeners_.push_back({id, std::move(function), std::move(callback)});
    return id;
}

void Animator::RemoveEventCallback(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    const auto idx = controller().FindState(stateName);
    if (!idx) {
        Log::Warning("Animator '{}': no state '{}' to play", gameObject() ? gameObject()->name() : std::string("?"),
                     stateName);
        return;
    }
    if (!paramsReady_) ResetParameters();
    const float len = controller().states[static_cast<std::size_t>(*idx)].clip.EffectiveLength();
    // With a clip of 2 seconds, a normalizedTime of 0.5 enters the state at 1 second. Events
    // before that point are not fired.
    EnterState(*idx, std::isfinite(normalizedTime) ? normalizedTime * len : 0.0f);
}

void Animator::Rebind() {
    if (!paramsReady_) ResetParameters();
    EnterState(controller().defaultStateIndex(), 0.0f);
}

// Resolves the current state's tracks once, so Apply does no path or name lookups. A track that
// cannot be resolved is reported and skipped while the others still bind. Objects added or moved
// under the animator afterwards are picked up at the next state entry.
void Animator::Bind() {
    bindings_.clear();
    rests_.clear();
    const auto& states = controller().states;
    if (state_ < 0 || state_ >= static_cast<int>(states.size()) || !transform()) return;
    const std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    // Remembers each message in reported_, because Bind runs on every state entry and would
    // otherwise repeat it.
    auto warn = [&](const std::string& what) {
        if (std::find(reported_.begin(), reported_.end(), what) != reported_.end()) return;
        reported_.push_back(what);
        Log::Warning("Animator '{}': {}", owner, what);
    };
    for (const AnimationTrack& track : states[static_cast<std::size_t>(state_)].clip.tracks) {
        Transform* t = track.path.empty() ? transform() : transform()->Find(track.path);
        if (!t || !t->gameObject()) {
            warn(fmt::format("no object at path '{}' for track '{}'", track.path, track.property));
            continue;
        }
        GameObject& go = *t->gameObject();
        Binding b;
        b.target = Ref<GameObject>(&go);
        b.track = &track;
        const std::string_view p = track.property;
        auto axisOf = [](std::string_view suffix) -> int {
            if (suffix == "x" || suffix == "r") return 0;
            if (suffix == "y" || suffix == "g") return 1;
            if (suffix == "z" || suffix == "b") return 2;
            if (suffix == "a") return 3;
            return -1;
        };
        // Matches a prefix, a dot and one letter. For "localScale.y" the prefix has 10 characters,
        // the total is 12, the dot is at index 10, and "y" gives axis 1. The limit maxAxis refuses
        // "localScale.a", whose axis is 3. The binding is changed only on a full match, so failed
        // attempts leave nothing behind.
        auto split = [&](std::string_view prefix, Kind kind, int maxAxis) {
            if (p.size() != prefix.size() + 2 || p.substr(0, prefix.size()) != prefix || p[prefix.size()] != '.')
                return false;
            const int a = axisOf(p.substr(prefix.size() + 1));
            if (a < 0 || a > maxAxis) return false;
            b.kind = kind;
            b.axis = a;
            return true;
        };
        bool known = split("localPosition", Kind::Position, 2) || split("localEulerAngles", Kind::Euler, 2) ||
                     split("localScale", Kind::Scale, 2) || split("color", Kind::Color, 3);
        if (!known && p == "alpha") {
            b.kind = Kind::Color;
            b.axis = 3;
            known = true;
        }
        if (!known && p == "active") {
            b.kind = Kind::Active;
            known = true;
        }
        // Registered properties are tried last, so they cannot replace a built-in name.
        if (!known) {
            auto it = FloatProperties().find(p);
            if (it != FloatProperties().end()) {
                b.kind = Kind::Custom;
                b.custom = it->second;
                known = true;
            }
        }
        if (!known) {
            warn(fmt::format("unknown property '{}' on '{}'", track.property, track.path));
            continue;
        }
        if (b.kind == Kind::Color) {
            b.color = FindColor(go);
            if (!b.color) {
                warn(fmt::format("'{}' has no colour for track '{}'", track.path, track.property));
                continue;
            }
        }
        // The Euler tracks of one object share a single Rest, whose angles are read here; an axis
        // without a track keeps that angle. The binding stores an index because rests_ may
        // reallocate as it grows.
        if (b.kind == Kind::Euler) {
            auto it = std::find_if(rests_.begin(), rests_.end(), [&](const Rest& r) { return r.target.get() == &go; });
            if (it == rests_.end()) {
                rests_.push_back({Ref<GameObject>(&go), go.transform()->localEulerAngles()});
                it = rests_.end() - 1;
            }
            b.rest = static_cast<std::size_t>(it - rests_.begin());
        }
        bindings_.push_back(std::move(b));
    }
}

// Position, scale and colour are read, changed on one axis and written back, so axes without a
// track keep what other code set. Euler angles are gathered in rests_ and written once per object
// after the loop. Targets that no longer exist are skipped.
void Animator::Apply(float localTime) {
    for (Rest& r : rests_) r.touched = false;
    for (const Binding& b : bindings_) {
        GameObject* go = b.target.get();
        if (!go) continue;
        const float v = b.track->Evaluate(localTime);
        Transform* t = go->transform();
        switch (b.kind) {
            case Kind::Position: {
                Vector3 p = t->localPosition();
                p[b.axis] = v;
                t->SetLocalPosition(p);
                break;
            }
            case Kind::Scale: {
                Vector3 s = t->localScale();
                s[b.axis] = v;
                t->SetLocalScale(s);
                break;
            }
            case Kind::Euler:
                rests_[b.rest].euler[b.axis] = v;
                rests_[b.rest].touched = true;
                break;
            case Kind::Color: {
                Color c = b.color.get();
                (b.axis == 0 ? c.r : b.axis == 1 ? c.g : b.axis == 2 ? c.b : c.a) = v;
                b.color.set(c);
                break;
            }
            case Kind::Active:
                // Calls SetActive only on a real change, not on every frame.
                if (go->activeSelf() != (v >= 0.5f)) go->SetActive(v >= 0.5f);
                break;
            case Kind::Custom: b.custom(*go, v); break;
        }
        // Leaving here also skips the rotations gathered so far.
        if (!isActiveAndEnabled()) return;  // a track switched this animator off
    }
    for (const Rest& r : rests_) {
        if (GameObject* go = r.target.get(); go && r.touched) go->transform()->SetLocalEulerAngles(r.euler);
    }
}

void Animator::FireAt(const AnimationEvent& e) {
    // Works on a copy of the matching callbacks, because a callback may add or remove listeners
    // while this loop runs. One removed during the event is still called for it.
    std::vector<EventCallback> calls;
    for (const Listener& l : listeners_) {
        if (l.function == e.function) calls.push_back(l.fn);
    }
    if (calls.empty()) {
        const std::string key = "event:" + e.function;
        if (std::find(reported_.begin(), reported_.end(), key) == reported_.end()) {
            reported_.push_back(key);
            Log::Warning("Animator '{}': nothing handles event '{}'",
                         gameObject() ? gameObject()->name() : std::string("?"), e.function);
        }
        return;
    }
    for (const EventCallback& fn : calls) {
        // A standard exception from one callback is logged, and the remaining callbacks still run.
        try {
            fn(e);
        } catch (const std::exception& ex) {
            Log::Error("Animator event '{}' failed: {}", e.function, ex.what());
        }
    }
}

// Fires events later than from and up to and including to, so consecutive ticks neither miss nor
// repeat one. An event exactly at from belonged to the previous tick or to EnterState. Standing
// still or moving backwards fires nothing.
void Animator::FireEvents(float from, float to) {
    const auto& states = controller().states;
    if (state_ < 0 || to <= from) return;
    const AnimationClip& clip = states[static_cast<std::size_t>(state_)].clip;
    if (clip.events.empty()) return;
    const std::uint64_t serial = serial_;
    // Tested after every event: once a callback has entered a state, even the same one again, or
    // disabled the animator, the rest of this interval no longer applies.
    auto stillHere = [&] { return serial == serial_ && !IsDestroyed() && isActiveAndEnabled(); };
    const float len = clip.EffectiveLength();
    if (!clip.loop || len <= 0) {
        for (const AnimationEvent& e : clip.events) {
            if (e.time > from && e.time <= to) {
                FireAt(e);
                if (!stillHere()) return;
            }
        }
        return;
    }
    // Splits the interval into laps. With a length of 1, from 0.75 and to 1.25, k0 is 0 and k1 is
    // 1: lap 0 covers times after 0.75 up to 1, and lap 1 covers 0 up to 0.25.
    const long k0 = static_cast<long>(std::floor(from / len)), k1 = static_cast<long>(std::floor(to / len));
    // At most 100 laps fire in one call, which bounds the work after a huge time step; events of
    // further laps are dropped.
    for (long k = k0; k <= k1 && k - k0 < 100; ++k) {
        const float base = static_cast<float>(k) * len;
        const float lo = k == k0 ? from - base : 0.0f, hi = k == k1 ? to - base : len;
        for (const AnimationEvent& e : clip.events) {
            // Only the first lap excludes its lower bound. Later laps include it, so an event at
            // time 0 fires on each new round.
            const bool after = k == k0 ? e.time > lo : e.time >= lo;
            if (after && e.time <= hi) {
                FireAt(e);
                if (!stillHere()) return;
            }
        }
    }
}

// Every condition must hold, and an empty list does. An unknown parameter makes the transition
// fail. Triggers are collected but not cleared, as a later condition may still fail; the caller
// clears them once the transition is taken.
bool Animator::ConditionsHold(const AnimatorTransition& t, std::vector<std::string>& triggersUsed) const {
    for (const AnimatorCondition& c : t.conditions) {
        auto it = params_.find(c.parameter);
        if (it == params_.end()) return false;
        const Param& p = it->second;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: ok = p.value != 0; break;
            case AnimatorConditionMode::IfNot: ok = p.value == 0; break;
            case AnimatorConditionMode::Greater: ok = p.value > c.threshold; break;
            case AnimatorConditionMode::Less: ok = p.value < c.threshold; break;
            case AnimatorConditionMode::Equals: ok = p.value == c.threshold; break;
            case AnimatorConditionMode::NotEqual: ok = p.value != c.threshold; break;
        }
        if (!ok) return false;
        if (p.type == AnimatorParameterType::Trigger) triggersUsed.push_back(c.parameter);
    }
    return true;
}

// Takes at most one transition per call. Pass 0 tries those from any state and pass 1 those from
// the current state, each in list order, so the first match wins.
bool Animator::CheckTransitions() {
    const AnimatorController& c = controller();
    const std::string current = currentStateName();
    std::vector<std::string> used;
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : c.transitions) {
            const bool any = t.from == AnimatorTransition::kAnyState;
            if (pass == 0 ? !any : (any || t.from != current)) continue;
            // Without this, a Bool that stays true would restart the target state on every tick.
            if (any && t.to == current) continue;
            used.clear();
            if (!ConditionsHold(t, used)) continue;
            // A transition with neither exit time nor conditions waits for one full play of the
            // clip. An exitTime of 0.75 on a 2 second clip opens at 1.5 seconds and stays open on
            // loops, because normalizedTime keeps growing.
            if ((t.hasExitTime || t.conditions.empty()) && normalizedTime() < (t.hasExitTime ? t.exitTime : 1.0f))
                continue;
            // Cleared before entering the state, so a trigger set again by an event at the new
            // state's start is kept.
            for (const std::string& name : used) params_[name].value = 0;
            if (auto idx = c.FindState(t.to)) EnterState(*idx, 0.0f);
            return true;
        }
    }
    return false;
}

// An index out of range leaves the animator without a state. Otherwise the serial is raised before
// any callback runs, which tells an outer FireEvents or Tick that its state has been replaced.
void Animator::EnterState(int index, float time) {
    const auto& states = controller().states;
    if (index < 0 || index >= static_cast<int>(states.size())) {
        state_ = -1;
        bindings_.clear();
        rests_.clear();
        return;
    }
    state_ = index;
    time_ = time;
    ++serial_;
    Bind();
    const std::uint64_t serial = serial_;
    const AnimationClip& clip = states[static_cast<std::size_t>(index)].clip;
    // FireEvents excludes its starting time, so events at 0 have to fire here. If one of them
    // enters another state, that inner call has already applied its own pose and this one must
    // stop.
    if (time <= 0) {
        for (const AnimationEvent& e : clip.events) {
            if (e.time <= 0) {
                FireAt(e);
                if (serial != serial_ || IsDestroyed()) return;
            }
        }
    }
    Apply(clip.LocalTime(time_));
}

void Animator::Tick(float dt) {
    const AnimatorController& c = controller();
    if (c.states.empty() || !std::isfinite(dt)) return;
    if (!paramsReady_) ResetParameters();
    // A tick without a state enters the default one and then goes on to advance it by dt in the
    // same call.
    if (state_ < 0 || state_ >= static_cast<int>(c.states.size())) {
        EnterState(c.defaultStateIndex(), 0.0f);
        if (state_ < 0) return;
    }
    const AnimatorState& s = c.states[static_cast<std::size_t>(state_)];
    const float from = time_;
    // With dt 0.5, speed_ 2 and a state speed of 1.5, the state advances by 1.5 seconds.
    time_ += dt * speed_ * s.speed;
    const std::uint64_t serial = serial_;
    FireEvents(from, time_);
    if (serial != serial_ || IsDestroyed() || !isActiveAndEnabled()) return;
    Apply(s.clip.LocalTime(time_));
    if (IsDestroyed() || !isActiveAndEnabled()) return;
    // Transitions come last, so they see parameters set by this tick's events. A new state starts
    // at 0; time played beyond the exit point is not carried over.
    CheckTransitions();
}

void Animator::Awake() {
    if (!paramsReady_) ResetParameters();
}

void Animator::OnEnable() {
    if (!controller().states.empty()) EnterState(controller().defaultStateIndex(), 0.0f);
}

void Animator::LateUpdate() {
    Tick(updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// The inline controller is visited with the same visitor, so its fields sit beside the animator's
// own. Clearing paramsReady_ makes the next use rebuild the parameters from the defaults just
// visited.
void Animator::Fields(FieldVisitor& v) {
    v("_controller", asset_);
    v("_speed", speed_);
    v("_updateMode", updateMode_);
    inline_->Fields(v);
    if (!std::isfinite(speed_)) {
        Log::Error("Animator '{}': speed {} is unusable; using 1",
                   gameObject() ? gameObject()->name() : std::string("?"), speed_);
        speed_ = 1.0f;
    }
    paramsReady_ = false;
}

}  // namespace eng
