#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/story/IScriptedEvent.h"
#include "game/story/ScriptedEvent.h"

#include <memory>

namespace eng {
class Tween;
}

namespace eng {
class AudioClip;
class SpriteRenderer;
}  // namespace eng

// A prop of a story's stage (a character, an object, a decoration) that the stage script shows,
// moves, jumps, scales, rotates, jiggles and hides. Unless an event is instant, the prop reports
// once when its action is over. Its sound plays on the scripted channel while it is on stage.
class ScriptedItem : public eng::Behaviour, public IScriptedEvent {
    ENG_TYPE(ScriptedItem)
public:
    enum class START_TYPE { ACTIVE, FADE, JIGGLE };
    enum class END_TYPE { ACTIVE, FADE, STOP };

    static constexpr float JIGGLE_ANGLE = 2.5f;
    static constexpr float JIGGLE_STEP_TIME = 0.1f;
    static constexpr float STRAIGHTEN_TIME = 0.15f;
    static constexpr float STOP_REPORT_DELAY = 0.2f;
    static constexpr float JUMP_POWER = 5.0f;
    static constexpr int JUMP_COUNT = 1;

    void Fields(eng::FieldVisitor& v) override;

    // IScriptedEvent
    void OnTrigger(const ScriptedEvent& se) override;
    // Reports to the story flow.
    void CompleteEvent() override;
    // Wobbles ±JIGGLE_ANGLE without end, until the prop's tweens are stopped.
    void StartJiggling() override;

    void StartEvent(const ScriptedEvent& se);
    void EndEvent(const ScriptedEvent& se);
    void MoveItem(const ScriptedEvent& se);
    void JumpItem(const ScriptedEvent& se);
    void ScaleItem(const ScriptedEvent& se);
    void RotateItem(const ScriptedEvent& se);
    void ReportOnceDone(eng::Tween tween, bool instant);

    START_TYPE StartType() const { return _startType; }
    END_TYPE EndType() const { return _endType; }

protected:
    void OnDisable() override;

private:
    // Unless the event is instant, tells the story flow this event is over.
    void Report(bool isInstant);
    void StopTweens();
    void Straighten();
    eng::SpriteRenderer* Sprite() const;
    eng::Routine ReportAfter(float seconds);

    START_TYPE _startType = START_TYPE::ACTIVE;
    END_TYPE _endType = END_TYPE::ACTIVE;
    std::shared_ptr<eng::AudioClip> _audioClip;
};

ENG_ENUM_NAMES(ScriptedItem::START_TYPE, "ACTIVE", "FADE", "JIGGLE");
ENG_ENUM_NAMES(ScriptedItem::END_TYPE, "ACTIVE", "FADE", "STOP");
