#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Graphic;

// A clickable element: onClick runs when the pointer goes down and up on it while it is
// interactable (its own flag and every canvas group above it). Press feedback tints the target
// graphic (normal, highlighted, pressed, disabled colours, faded over fadeDuration of real
// time) or scales the button's transform while held. Content: "_interactable", "_transition"
// (None, ColorTint, Scale), "_targetGraphic" (ref; the Graphic on the same object by default),
// "_normalColor", "_highlightedColor", "_pressedColor", "_disabledColor", "_fadeDuration",
// "_pressedScale".
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
    ENG_TYPE(Button)
public:
    enum class Transition { None, ColorTint, Scale };
    enum class State { Normal, Highlighted, Pressed, Disabled };

    UiEvent<>& onClick() { return onClick_; }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    // Enabled, active, interactable, and no canvas group above says otherwise.
    bool IsInteractable() const;
    // Clicks as the player would: onClick when interactable (a log line otherwise).
    void Press();

    Transition transition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    void SetColors(const Color& normal, const Color& highlighted, const Color& pressed, const Color& disabled);
    void SetFadeDuration(float seconds);
    void SetPressedScale(float s);
    State state() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Color TargetTint() const;
    void ApplyScale(bool pressed);

    UiEvent<> onClick_;
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    Ref<Graphic> targetGraphic_;
    Color normal_ = Color::White();
    Color highlighted_{0.96f, 0.96f, 0.96f, 1};
    Color pressed_{0.78f, 0.78f, 0.78f, 1};
    Color disabled_{0.78f, 0.78f, 0.78f, 0.5f};
    float fadeDuration_ = 0.1f;
    float pressedScale_ = 0.95f;

    bool held_ = false;
    bool hovered_ = false;
    bool scaled_ = false;
    Vector3 restScale_{1, 1, 1};
    Color tintFrom_ = Color::White();
    Color tintTo_ = Color::White();
    float tintElapsed_ = 0;
    bool tintStarted_ = false;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::Button::Transition, "None", "ColorTint", "Scale");
