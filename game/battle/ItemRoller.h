#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"

#include <memory>
#include <vector>

namespace eng {
class AudioSource;
class CanvasGroup;
class Image;
class Material;
class RectTransform;
class Sprite;
}  // namespace eng

// One reel of the theme draw: a vertical strip of pictures (the decoys, the final picture and a
// copy of the first decoy) that spins like a slot machine, blurred, and stops on the final
// picture with a flash. The strip is the roller's own rectangle; its spinning sound is the
// roller's own audio source. Content: `_listPropImg`, `_mainImg`, `_loopProp`, `_direction`
// (+1 or -1), `_curve` (the stopping ease), `_coverGroup`, `_totalRoll`, `_flash`, `_blurMat`
// (a "Battle/ReelBlur" material shared by the strip's pictures).
class ItemRoller : public eng::Behaviour {
    ENG_TYPE(ItemRoller)
public:
    static constexpr float BOX_SIZE = 420.0f;
    static constexpr float DURATION = 0.5f;
    static constexpr float FIRST_SPIN_TIME = 0.75f;
    static constexpr float STOP_TIME = 1.0f;
    static constexpr float COVER_SCALE = 1.5f;
    static constexpr float FLASH_SCALE = 1.5f;

    void Fields(eng::FieldVisitor& v) override;

    void SetupItem(std::shared_ptr<eng::Sprite> mainSprite,
                   const std::vector<std::shared_ptr<eng::Sprite>>& listPropSprite);
    void RollItem();

    int RollCount() const { return _rollCount; }
    int TotalRoll() const { return _totalRoll; }
    float TargetY() const { return _targetY; }
    bool IsEnableSFX() const { return _isEnableSFX; }
    bool IsStopped() const { return stopped_; }
    float BlurAmount() const;
    eng::Image* MainImg() const { return _mainImg.get(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void StopRoll();
    void Flash();
    void ChangeBlur(float from, float to);
    eng::Routine BlurRoutine(float from, float to);
    void SetBlur(float value);

    std::vector<eng::Ref<eng::Image>> _listPropImg;
    eng::Ref<eng::Image> _mainImg;
    eng::Ref<eng::Image> _loopProp;
    int _direction = 1;
    eng::AnimationCurve _curve = eng::AnimationCurve::EaseInOut(0, 0, 1, 1);
    eng::Ref<eng::CanvasGroup> _coverGroup;
    int _totalRoll = 2;
    eng::Ref<eng::Image> _flash;
    std::shared_ptr<eng::Material> _blurMat;

    float _targetY = 0;
    int _rollCount = 0;
    eng::Ref<eng::RectTransform> _rect;
    eng::Ref<eng::AudioSource> _audioSource;
    bool _isEnableSFX = true;
    bool stopped_ = false;
    eng::RoutineHandle blur_;
};
