#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/AnimatorController.h"
#include "engine/render/AnimatorUpdateMode.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Plays the states of a controller on its object and descendants, after every Update (in
// LateUpdate). Enabling it (again) starts the default state from the beginning; parameters keep
// their values. Triggers stay set until a transition uses them or ResetTrigger clears them.
// Content fields: "_controller" (an AnimatorController record path), "_speed", "_updateMode",
// or the controller's own fields inline ("_parameters", "_states", "_transitions",
// "_defaultState") when no record is named.
class Animator : public Behaviour {
    ENG_TYPE(Animator)
public:
    using EventCallback = std::function<void(const AnimationEvent&)>;

    Animator();
    ~Animator() override;

    void SetController(std::shared_ptr<AnimatorController> controller);
    // The record in use, else the inline one.
    const AnimatorController& controller() const;

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // Jumps to a state now; normalizedTime 0 is its start.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // Back to the default state's first frame.
    void Rebind();
    // Advances by dt seconds of animator time (before speed); what LateUpdate does.
    void Tick(float dt);

    float speed() const { return speed_; }
    void SetSpeed(float s);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }
    // Empty before the first state starts.
    std::string currentStateName() const;
    bool IsInState(std::string_view name) const { return currentStateName() == name; }
    // Seconds played in the current state / its length (keeps growing on looping states).
    float normalizedTime() const;

    // Registers a callback for events named `function`; returns an id for RemoveEventCallback.
    int AddEventCallback(std::string function, EventCallback callback);
    void RemoveEventCallback(int id);

    // Extra animatable properties for tracks, e.g. from the interface module.
    static void RegisterFloatProperty(std::string name, std::function<void(GameObject&, float)> setter);
    // Components whose colour "color.*" and "alpha" tracks drive (SpriteRenderer is built in).
    template <class T>
    static void RegisterColorComponent() {
        AddColorAccess([](GameObject& go) -> ColorAccess {
            Ref<T> c(go.GetComponent<T>());
            if (!c) return {};
            return {[c] { return c ? c->color() : Color::White(); },
                    [c](const Color& col) {
                        if (c) c->SetColor(col);
                    }};
        });
    }

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct ColorAccess {
        std::function<Color()> get;
        std::function<void(const Color&)> set;
        explicit operator bool() const { return static_cast<bool>(get); }
    };
    static void AddColorAccess(std::function<ColorAccess(GameObject&)> finder);
    static std::vector<std::function<ColorAccess(GameObject&)>>& ColorFinders();
    static ColorAccess FindColor(GameObject& go);

    struct Binding;
    struct Param {
        AnimatorParameterType type;
        float value;
    };

    void EnterState(int index, float time);
    void Bind();
    void Apply(float localTime);
    void FireEvents(float from, float to);
    void FireAt(const AnimationEvent& e);
    bool CheckTransitions();
    bool ConditionsHold(const AnimatorTransition& t, std::vector<std::string>& triggersUsed) const;
    Param* FindParam(std::string_view name, AnimatorParameterType wanted);
    const Param* FindParam(std::string_view name, AnimatorParameterType wanted) const;
    void ResetParameters();

    std::shared_ptr<AnimatorController> asset_;
    std::shared_ptr<AnimatorController> inline_ = std::make_shared<AnimatorController>();
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;

    std::map<std::string, Param, std::less<>> params_;
    int state_ = -1;
    float time_ = 0;            // seconds into the state, speed applied
    std::uint64_t serial_ = 0;  // bumped on every state entry
    std::vector<Binding> bindings_;
    struct Rest {
        Ref<GameObject> target;
        Vector3 euler;
        bool touched = false;
    };
    std::vector<Rest> rests_;  // one rotation per object with Euler tracks
    struct Listener {
        int id;
        std::string function;
        EventCallback fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
    mutable std::vector<std::string> reported_;
    bool paramsReady_ = false;
};

}  // namespace eng
