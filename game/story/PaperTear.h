#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {
class Animator;
class BoxCollider;
class GameObject;
}  // namespace eng
class ModelController;
class SelectModel;

// One paper card of the doll selection, holding one doll. It drops in, scrolls leftwards along
// its own x axis in an endless band, asks the stage for its tap hint as it passes x = 0, and is
// torn open when chosen.
class PaperTear : public eng::Behaviour {
    ENG_TYPE(PaperTear)
public:
    static constexpr float START_Y = 30.0f;
    static constexpr float DROP_TIME = 0.5f;
    static constexpr float DROP_STAGGER = 0.2f;  // seconds per Index
    static constexpr float SPEED = 6.0f;         // units per second
    // The band: a card left of LEFT_BOUND comes back at WRAP_POS.
    static constexpr float LEFT_BOUND = -30.0f;
    static constexpr eng::Vector3 WRAP_POS{53.0f, 0.0f, 0.0f};
    static constexpr float TUT_X = 0.0f;
    // Picked: the chosen card to the centre, the others away below.
    static constexpr eng::Vector3 SELECTED_POS{0.0f, 2.0f, 0.0f};
    static constexpr float SELECTED_TIME = 1.0f;
    static constexpr float DROP_OUT_Y = -65.0f;
    static constexpr float DROP_OUT_TIME = 0.5f;
    // The freed doll.
    static constexpr eng::Vector3 MODEL_POS{0.0f, 0.0f, 0.0f};
    static constexpr const char* TEAR_STATE = "PaperTear";
    // Animation event at the end of the tear.
    static constexpr const char* TEAR_END_EVENT = "OnCompleteTear";

    void Fields(eng::FieldVisitor& v) override;

    // Picked or not: either way the card stops, loses its background and its tap target; the
    // chosen one comes to the centre, the others fall away.
    void OnSelected(bool isSelected);
    // Frees the doll at the centre and plays the tear.
    void PlayAnimation();
    // The tear has ended: the card hides.
    void OnCompleteTear();
    // The doll of the card, found among its children.
    ModelController* GetModel();
    int Index() const { return _index; }

    // The card scrolls.
    bool IsMove = false;

    bool IsShowTut() const { return _isShowTut; }
    eng::GameObject* Bg() const { return _bg.get(); }
    eng::BoxCollider* Collider() const { return _collider.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    int _index = 0;
    eng::Ref<SelectModel> _selectModel;
    eng::Ref<eng::GameObject> _bg;
    eng::Ref<eng::BoxCollider> _collider;
    eng::Ref<eng::Animator> _animator;
    eng::Ref<ModelController> _model;
    bool _isShowTut = true;
    int tearEventId_ = 0;
};
