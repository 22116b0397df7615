/*
 * Carries out one script step on a prop as tweens, a sound or a timed wait, then tells the story
 * controller it is over unless the step is instant. OnTrigger wakes the prop and hands the step to
 * the method for its type. Moves, jumps and exits first clear the tweens running on the transform
 * and the sprite, so what they start afterwards has the prop to itself. The report comes from a
 * tween callback, from a ReportAfter routine, or directly when the prop is hidden at once.
 * Switching the prop off ends both tweens and routines, and with them a report still pending.
 */
#include "game/story/ScriptedItem.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/core/SFXManager.h"
#include "game/story/GameController.h"

namespace {

constexpr eng::Vector3 kUpright{0, 0, 0};

// Reads the whole colour back first, so the tint is kept and just the alpha changes.
void SetAlpha(eng::SpriteRenderer* sprite, float alpha) {
    eng::Color c = sprite->color();
    c.a = alpha;
    sprite->SetColor(c);
}

}  // namespace

void ScriptedItem::Fields(eng::FieldVisitor& v) {
    v("_startType", _startType);
    v("_endType", _endType);
    v("_audioClip", _audioClip);
}

void ScriptedItem::OnDisable() {
    StopTweens();
    StopAllRoutines();
}

void ScriptedItem::OnTrigger(const ScriptedEvent& se) {
    gameObject()->SetActive(true);
    switch (se.ScriptType) {
        case ScriptedEvent::SCRIPT_TYPE::START: StartEvent(se); break;
        case ScriptedEvent::SCRIPT_TYPE::END: EndEvent(se); break;
        case ScriptedEvent::SCRIPT_TYPE::MOVE: MoveItem(se); break;
        case ScriptedEvent::SCRIPT_TYPE::JUMP: JumpItem(se); break;
        case ScriptedEvent::SCRIPT_TYPE::SCALE: ScaleItem(se); break;
        case ScriptedEvent::SCRIPT_TYPE::ROTATE: RotateItem(se); break;
        // StoryData times a DELAY itself and returns before it looks for a performer, so nothing
        // is played or reported here.
        case ScriptedEvent::SCRIPT_TYPE::DELAY: break;
    }
}

void ScriptedItem::CompleteEvent() {
    if (GameController* game = GameController::Instance())
        game->CompleteScriptedEvent();
    else
        eng::Log::Error("TW Error: prop {} finished with no story controller to tell", gameObject()->name());
}

void ScriptedItem::Report(bool isInstant) {
    if (!isInstant) CompleteEvent();
}

void ScriptedItem::StopTweens() {
    eng::Tweening::Kill(transform());
    if (eng::SpriteRenderer* sprite = Sprite()) eng::Tweening::Kill(sprite);
}

void ScriptedItem::Straighten() { eng::TweenLocalRotate(transform(), kUpright, STRAIGHTEN_TIME); }

eng::SpriteRenderer* ScriptedItem::Sprite() const { return gameObject()->GetComponent<eng::SpriteRenderer>(); }

eng::Routine ScriptedItem::ReportAfter(float seconds) {
    co_await eng::WaitForSeconds(seconds);
    CompleteEvent();
}

// One cycle swings to +2.5 and then to -2.5 degrees in 0.2 s, and -1 repeats it endlessly. The
// sequence is bound to the transform so that StopTweens can find and end it.
void ScriptedItem::StartJiggling() {
    eng::Sequence jiggle = eng::Tweening::Sequence();
    jiggle.Append(eng::TweenLocalRotate(transform(), {0, 0, JIGGLE_ANGLE}, JIGGLE_STEP_TIME))
        .Append(eng::TweenLocalRotate(transform(), {0, 0, -JIGGLE_ANGLE}, JIGGLE_STEP_TIME))
        .SetLoops(-1)
        .SetTarget(transform());
}

void ScriptedItem::StartEvent(const ScriptedEvent& se) {
    gameObject()->SetActive(true);
    // Timed by a routine and not by a tween, because a jiggle has no end and ACTIVE starts no
    // tween at all.
    if (!se.IsInstant) StartRoutine(ReportAfter(se.Duration));
    switch (_startType) {
        case START_TYPE::JIGGLE: StartJiggling(); break;
        case START_TYPE::FADE:
            if (eng::SpriteRenderer* sprite = Sprite()) {
                SetAlpha(sprite, 0);
                eng::TweenFade(sprite, 1.0f, se.Duration);
            }
            break;
        case START_TYPE::ACTIVE: break;
    }
    if (_audioClip) {
        if (SFXManager* sfx = SFXManager::Instance()) sfx->PlayScriptedAudio(_audioClip);
    }
}

void ScriptedItem::EndEvent(const ScriptedEvent& se) {
    // The sound stops with the prop whatever way it leaves.
    if (SFXManager* sfx = SFXManager::Instance()) sfx->StopScriptedAudio();
    switch (_endType) {
        case END_TYPE::ACTIVE:
            // Hidden before the report: the next event may show this prop again.
            StopTweens();
            gameObject()->SetActive(false);
            Report(se.IsInstant);
            break;
        case END_TYPE::FADE: {
            // A fade-in may still be running on this sprite; left alive, it would work against the
            // fade-out.
            StopTweens();
            eng::SpriteRenderer* sprite = Sprite();
            if (!sprite) {
                eng::Log::Error("TW Error: prop {} fades out without a sprite; hidden at once", gameObject()->name());
                gameObject()->SetActive(false);
                Report(se.IsInstant);
                break;
            }
            SetAlpha(sprite, 1);
            // Copied out because the callback runs later, when the event that `se` refers to may
            // no longer exist.
            const bool instant = se.IsInstant;
            eng::TweenFade(sprite, 0.0f, se.Duration).OnComplete([this, instant] {
                gameObject()->SetActive(false);
                Report(instant);
            });
            break;
        }
        case END_TYPE::STOP:
            // The prop stays visible and just comes to rest. Stopping the routines drops a
            // ReportAfter still waiting from the start event, so it cannot report on top of this
            // step. Both stops must come before the new tween and routine, or they would end those
            // too. The report waits 0.2 s, longer than the 0.15 s of straightening, so the prop is
            // upright when the script moves on.
            StopTweens();
            StopAllRoutines();
            Straighten();
            if (!se.IsInstant) StartRoutine(ReportAfter(STOP_REPORT_DELAY));
            break;
    }
}

void ScriptedItem::MoveItem(const ScriptedEvent& se) {
    // Must precede StartJiggling, whose sequence has the same target and would be killed with the
    // rest.
    StopTweens();
    if (se.IsJiggling) StartJiggling();
    const bool instant = se.IsInstant;
    eng::TweenLocalMove(transform(), se.MovePos, se.Duration).OnComplete([this, instant] {
        // Ends the endless jiggle on arrival. Straighten follows because the wobble can stop at
        // any tilt, and started earlier it would be killed here.
        StopTweens();
        Straighten();
        Report(instant);
    });
}

void ScriptedItem::JumpItem(const ScriptedEvent& se) {
    StopTweens();
    Straighten();
    const bool instant = se.IsInstant;
    eng::TweenLocalJump(transform(), se.MovePos, JUMP_POWER, JUMP_COUNT, se.Duration).OnComplete([this, instant] {
        StopTweens();
        Report(instant);
    });
}

// A scale or rotation the script waits for may be cut short by another event on the same prop
// (a move stops every tween of the prop when it arrives); it still reports then, or the story
// would wait for it forever. A prop switched off reports nothing.
void ScriptedItem::ReportOnceDone(eng::Tween tween, bool instant) {
    // Shared by both callbacks: whichever runs first reports, and the other then stays silent.
    auto reported = std::make_shared<bool>(false);
    eng::Ref<ScriptedItem> self(this);
    tween.OnComplete([this, instant, reported] {
        *reported = true;
        Report(instant);
    });
    tween.OnKill([self, instant, reported] {
        if (*reported || !self || !self->isActiveAndEnabled()) return;
        *reported = true;
        self->Report(instant);
    });
}

void ScriptedItem::ScaleItem(const ScriptedEvent& se) {
    // Running tweens are left alone, so a prop can be scaled while it moves or jiggles.
    ReportOnceDone(eng::TweenScale(transform(), se.MovePos, se.Duration), se.IsInstant);
}

void ScriptedItem::RotateItem(const ScriptedEvent& se) {
    ReportOnceDone(eng::TweenLocalRotate(transform(), se.MovePos, se.Duration, eng::RotateMode::Fast), se.IsInstant);
}
