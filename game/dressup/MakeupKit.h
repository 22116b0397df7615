#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Configs.h"

#include <functional>
#include <vector>

namespace eng {
// Forward declarations are enough here because these types appear only as pointers, references or
// eng::Ref targets, which keeps their headers out of each file that includes the kit.
class Animator;
class Camera;
class Component;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace eng

class HandController;
class IMakeup;
class ItemWearable;
class ModelController;
class TutorialHand;
class UIManager;

// The makeup case: blush pans and a brush, lipsticks and eye options. The hand fetches a tapped
// tool; released over the face it brushes the result onto the doll, near the tool's place it
// puts the tool back.
class MakeupKit : public eng::Behaviour {
    ENG_TYPE(MakeupKit)
public:
    static constexpr float DROP_THRESHOLD = 7.5f;
    // Spelled exactly like the method OnDoneSetup below, so a rename of one should be carried over
    // to the other.
    static constexpr const char* OPEN_CALLBACK = "OnDoneSetup";
    static constexpr const char* TRIGGER_CLOSE = "Close";

    static constexpr float BRUSH_SCALE = 1.1f;
    static constexpr float BRUSH_ROTATION = 6.5f;
    static constexpr float EYES_SCALE = 4.7f;
    static constexpr float EYES_ROTATION = 0.0f;
    static constexpr float LIPS_SCALE = 4.2f;
    static constexpr float LIPS_ROTATION = 6.5f;
    static constexpr eng::Vector3 DIP_OFFSET{1.0f, -7.5f, 0.0f};
    static constexpr eng::Vector3 CHEEK_OFFSET{3.0f, -7.5f, 0.0f};
    // The band the banner keeps at the bottom of the screen: its placeholder's height in
    // reference pixels (1080 x 1920), and the gap the case keeps above it, in world units.
    static constexpr float BOTTOM_BAND_REF = 170.0f;
    static constexpr float BAND_GAP = 0.5f;
    static constexpr eng::Vector3 LIPS_OFFSET{1.0f, -3.25f, 0.0f};
    // A plain x shift, unlike the vector offsets above, so it carries no y or z part.
    static constexpr float EYES_SHIFT_X = -0.35f;
    static constexpr float STROKE_APPROACH_TIME = 0.5f;
    static constexpr float STROKE_TIME = 0.2f;
    static constexpr int STROKE_COUNT = 5;
    static constexpr float RETURN_TIME = 0.4f;
    static constexpr float BRUSH_RESET_TIME = 0.3f;
    static constexpr float BRUSH_REST_ROTATION = 90.0f;
    static constexpr eng::Vector3 TUT_POS{0.0f, -5.0f, 0.0f};
    static constexpr float TUT_SHOW_TIME = 1.0f;
    static constexpr float TUT_FADE_DELAY = 0.5f;
    static constexpr float TUT_GAP_TIME = 1.2f;

    void Fields(eng::FieldVisitor& v) override;

    // The case has finished opening.
    void OnDoneSetup();
    void HideKit();
    void ResetKit();
    void DisableHandTut();
    // Sends the held tool back to its place.
    void ReleaseItem();

    bool Interactable() const { return interactable_; }
    bool IsHoldItem() const { return _isHoldItem; }
    bool IsBrushReady() const { return _isBrushReady; }
    bool IsEnable() const { return _isEnable; }
    eng::Transform* BrushSlot() const { return _brushSlot.get(); }
    IMakeup* SelectedMakeup() const;
    IMakeup* LastEquipedEyes() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static IMakeup* AsMakeup(eng::Component* component);
    bool IsTouchBlocked() const;
    void FindToolUnderFinger();
    void SelectMakeup(eng::Component* tool);
    void FetchBrush();
    void FetchTool(IMakeup* tool, float scale, float rotation);
    void ApplyMakeup();
    void ApplyCheeks(IMakeup* pan);
    void ApplyLips(IMakeup* lipstick);
    void ApplyEyes(IMakeup* eyes);
    void BrushingMotion(eng::Vector3 q, eng::Vector3 o, std::function<void()> next);
    void ReturnHand(eng::Vector3 position, std::function<void()> next);
    void ResetBrush();
    void SetBrushTip(const eng::Color& color);
    void ShowNext(bool isShow);
    void HideTutHand();
    void PlaySound(Configs::SOUND_INDEX sound) const;
    // The result at `index` of one of the result arrays, or null with a log line.
    ItemWearable* ResultAt(const std::vector<eng::Ref<ItemWearable>>& results, int index, const char* what) const;
    eng::Routine TutorialLoop();
    // Raises the case from its authored place as far as a short screen needs so that every tool
    // sits above the banner's band (the camera's makeup station looks at y = 0).
    void FitAboveBanner();
    // The lowest point of the case's tools below the kit's origin, with the case opened.
    float MeasureCaseBottom() const;

    eng::Ref<HandController> _hand;
    eng::Ref<eng::GameObject> _btnNext;
    eng::Ref<eng::Transform> _brush;
    eng::Ref<eng::Transform> _brushSlot;
    // The three result arrays are read by position through ResultAt, so the order of their entries
    // matters as well as their presence.
    std::vector<eng::Ref<ItemWearable>> _mkCheeks;
    std::vector<eng::Ref<ItemWearable>> _mkLips;
    std::vector<eng::Ref<ItemWearable>> _mkEyes;
    std::vector<eng::Color> _brushColor;
    eng::Color _brushBaseColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Ref<eng::SpriteRenderer> _brushTip;
    eng::Ref<eng::Animator> _animator;
    eng::Ref<TutorialHand> _tutHand;

    eng::Ref<eng::Camera> _cam;
    eng::Ref<eng::Component> _selectedMakeup;
    bool interactable_ = false;
    bool _isHoldItem = false;
    eng::Ref<ModelController> _model;
    bool _isEnable = false;
    eng::Ref<eng::Component> _lastEquipedEyes;
    bool _isBrushReady = true;
    eng::Ref<UIManager> _UIManager;
    int openCallbackId_ = 0;
    float restY_ = 0.0f;
    float caseBottom_ = 0.0f;
    bool caseMeasured_ = false;
    eng::Vector2 fittedFor_{0.0f, 0.0f};
};

// Makes the makeup case and its tools available to content.
void RegisterMakeupTypes();
