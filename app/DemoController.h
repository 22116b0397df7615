#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"

#include <memory>

namespace eng {
class AudioClip;
class AudioSource;
class Button;
class Text;
class Transform;
}  // namespace eng

// Drives the engine's showcase scene: the star bobs on a tween; the button spins it, plays a
// pop and counts the presses (kept in the preferences under "demo_spins").
class DemoController : public eng::Behaviour {
    ENG_TYPE(DemoController)
public:
    void Fields(eng::FieldVisitor& v) override;
    void Spin();
    int spins() const { return spins_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    eng::Ref<eng::Transform> _star;
    eng::Ref<eng::Button> _button;
    eng::Ref<eng::Text> _counter;
    eng::Ref<eng::AudioSource> _audio;
    std::shared_ptr<eng::AudioClip> _popClip;
    float _bobHeight = 1.5f;
    int spins_ = 0;
    int listener_ = 0;
};
