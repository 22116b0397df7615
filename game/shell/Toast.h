#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"

#include <string>

namespace eng {
class CanvasGroup;
class Text;
}  // namespace eng

// A floating message: pops, rises by `height` and fades over `time` seconds of unscaled time,
// then removes itself.
class Toast : public eng::Behaviour {
    ENG_TYPE(Toast)
public:
    static constexpr float POP_SCALE = 1.3f;
    static constexpr float POP_TIME = 0.25f;
    static constexpr float FADE_TIME = 0.5f;
    static constexpr float DESTROY_AFTER = 0.1f;  // past `time`

    void Fields(eng::FieldVisitor& v) override;

    void ShowToast(const std::string& mess, float height, float time);

    float Duration() const { return _duration; }
    const std::string& Message() const { return message_; }

protected:
    void OnDestroy() override;

private:
    float _duration = 3.0f;
    eng::Ref<eng::Text> _text;
    eng::Ref<eng::CanvasGroup> _canvasGroup;
    std::string message_;
};
