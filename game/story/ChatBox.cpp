/*
 * Drives a speech bubble that pops out of its tail, shows a line and shrinks back, in one of two
 * modes. In the scripted mode Awake fetches the line, OnTrigger pops the bubble and types the
 * text, and a tap or the end of the typing and voice leads to CompleteEvent, which hides the
 * bubble and tells the story flow. In the custom mode SetCustomData takes ready text, measures the
 * resting pose, and runs a timed sequence that ends by destroying the object. Both modes share the
 * start, end and scale values, and _isEnable is true only while a scripted line can still be
 * finished.
 */
#include "game/story/ChatBox.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/core/SFXManager.h"
#include "game/core/Utils.h"
#include "game/localization/Localization.h"
#include "game/shell/UIManager.h"
#include "game/story/GameController.h"
#include "game/story/ScriptedEvent.h"
#include "game/story/TypedLine.h"

#include <algorithm>
#include <cmath>

void ChatBox::Fields(eng::FieldVisitor& v) {
    v("_localizeType", _localizeType);
    v("_localizeId", _localizeId);
    v("_tail", _tail);
    v("_text", _text);
    v("_audio", _audio);
    v("_startPos", _startPos);
    v("_endPos", _endPos);
    v("_scale", _scale);
}

int ChatBox::Utf16Length(std::string_view line) { return TypedLine::Utf16Length(line); }

std::string ChatBox::TypedText(std::string_view line, int revealed) {
    return TypedLine::Reveal(line, revealed, HIDDEN_OPEN, HIDDEN_CLOSE);
}

// A negative _localizeId skips the lookup and leaves the text to SetCustomData. The scale drops to
// zero either way, so the bubble stays invisible until something pops it.
void ChatBox::Awake() {
    if (_localizeId >= 0) {
        const Localization* localization = Localization::Instance();
        std::optional<LocalizeInfo> line;
        if (localization)
            line = localization->GetBoxChatLocalizeData(_localizeType, _localizeId);
        else
            eng::Log::Error("TW Error: ChatBox {} has no localization to read its line from", gameObject()->name());
        if (line) {
            _localizeData = std::move(*line);
            _textToWrite = _localizeData.TextData;
            _lastCharIndex = Utf16Length(_textToWrite);
            SetLabel("");
            if (eng::Text* label = _text.get()) label->SetFont(localization->GetFont());
        }
    }
    transform()->SetLocalScale({0, 0, 0});
}

// The pop callback in OnTrigger captures a bare this, so neither tweens nor routines may outlast
// the active bubble.
void ChatBox::OnDisable() {
    KillTweens();
    StopAllRoutines();
}

// A press finishes the scripted line even during the pop. Presses meant for a popup or the
// interface are ignored, and custom bubbles take none because their _isEnable is false.
void ChatBox::Update() {
    if (!_isEnable || !eng::Input::GetMouseButtonDown(0)) return;
    const UIManager* ui = UIManager::Instance();
    if ((ui && ui->IsShowPopup) || Utils::IsOverUI()) return;
    CompleteEvent();
}

eng::Text* ChatBox::DialogText() const { return _text.get(); }

void ChatBox::SetLabel(const std::string& text) {
    if (eng::Text* label = _text.get()) label->SetText(text);
}

void ChatBox::ShowWholeLine() {
    _currentCharIndex = _lastCharIndex;
    SetLabel(_textToWrite);
}

void ChatBox::KillTweens() { eng::Tweening::Kill(transform()); }

bool ChatBox::IsDialogBusy() {
    const SFXManager* sfx = SFXManager::Instance();
    // Without a sound manager nothing counts as busy, so the waits that poll this end at once.
    return sfx && sfx->IsDialogPlaying();
}

void ChatBox::OnTrigger(const ScriptedEvent& /*se*/) {
    _isEnable = true;
    StopAllRoutines();
    KillTweens();
    transform()->SetLocalPosition(_startPos);
    eng::TweenLocalMove(transform(), _endPos, POP_TIME).SetEase(eng::Ease::OutBack);
    // Voice and typing hang on the scale tween, so they begin once the bubble has reached full
    // size.
    eng::TweenScale(transform(), _scale, POP_TIME).SetEase(eng::Ease::OutBack).OnComplete([this] {
        if (_localizeData.AudioData) {
            if (SFXManager* sfx = SFXManager::Instance()) sfx->PlayAudioData(_localizeData.AudioData, 1.0f);
        }
        StartRoutine(Typing(true));
    });
}

eng::Routine ChatBox::Typing(bool isTrigger) {
    while (_currentCharIndex < _lastCharIndex) {
        co_await eng::WaitForSeconds(INTERVAL);
        // The clamp lands the last step exactly on the end: with a step of 3, a line of 7 would go
        // 3, 6, 7.
        _currentCharIndex = std::min(_currentCharIndex + SPEED, _lastCharIndex);
        SetLabel(TypedText(_textToWrite, _currentCharIndex));
    }
    // The line may finish typing before its voice does; the bubble stays until both are over.
    co_await eng::WaitWhile([] { return IsDialogBusy(); });
    if (isTrigger) CompleteEvent();
}

void ChatBox::CompleteEvent() {
    // A tap and the end of Typing can both arrive here. The flag lets the first through, so the
    // flow is told once per trigger.
    if (!_isEnable) return;
    _isEnable = false;
    ShowWholeLine();
    StopAllRoutines();
    KillTweens();
    // A tap may have cut the pop short, so the resting pose is set outright. The old tweens are
    // killed before this and before Leave, since KillTweens afterwards would also stop the exit.
    transform()->SetLocalScale(_scale);
    transform()->SetLocalPosition(_endPos);
    if (SFXManager* sfx = SFXManager::Instance()) sfx->StopDialog();
    // The exit ends later, so the callback holds a Ref and checks it in case the bubble is gone by
    // then.
    eng::Ref<ChatBox> self(this);
    Leave([self] {
        ChatBox* box = self.get();
        if (!box) return;
        // Hidden before the script moves on, so a later event may show this bubble again.
        box->gameObject()->SetActive(false);
        if (GameController* game = GameController::Instance())
            game->CompleteScriptedEvent();
        else
            eng::Log::Error("TW Error: ChatBox {} finished with no story flow to tell", box->gameObject()->name());
    });
}

// Move and scale share delay and duration, and only the scale tween reports the end, so done runs
// once. It is called unchecked and must not be empty.
void ChatBox::Leave(std::function<void()> done) {
    eng::TweenLocalMove(transform(), _startPos, POP_TIME).SetDelay(LEAVE_DELAY).SetEase(eng::Ease::InBack);
    eng::TweenScale(transform(), 0.0f, POP_TIME)
        .SetDelay(LEAVE_DELAY)
        .SetEase(eng::Ease::InBack)
        .OnComplete([done = std::move(done)] { done(); });
}

// The caller must place and scale the bubble before each call, because SaveData takes the current
// pose as the resting one and then zeroes the scale.
void ChatBox::SetCustomData(std::string text, std::shared_ptr<eng::AudioClip> audio) {
    _isEnable = false;
    _textToWrite = std::move(text);
    _lastCharIndex = Utf16Length(_textToWrite);
    _currentCharIndex = _lastCharIndex;
    SetLabel(_textToWrite);
    // The caller's text is in the current language.
    if (const Localization* localization = Localization::Instance()) {
        if (eng::Text* label = _text.get()) label->SetFont(localization->GetFont());
    }
    _audio = std::move(audio);
    SaveData();
    // Drops a sequence still waiting from an earlier call, so that two never run on one bubble.
    StopAllRoutines();
    StartRoutine(CustomSequence());
}

eng::Routine ChatBox::CustomSequence() {
    co_await eng::WaitForSeconds(CUSTOM_DELAY);
    OnManualShow();
    if (_audio) {
        if (SFXManager* sfx = SFXManager::Instance()) sfx->PlayDialog(_audio);
    }
    // A minimum showing time: a voice that runs longer keeps the bubble up, a shorter or absent
    // one does not shorten it.
    co_await eng::WaitForSeconds(CUSTOM_SHOW_TIME);
    co_await eng::WaitWhile([] { return IsDialogBusy(); });
    if (SFXManager* sfx = SFXManager::Instance()) sfx->StopDialog();
    eng::Ref<ChatBox> self(this);
    Leave([self] {
        if (ChatBox* box = self.get()) eng::Destroy(box->gameObject());
    });
}

void ChatBox::SaveData() {
    eng::Transform* t = transform();
    const eng::Transform* parent = t->parent();
    // The tweens move the local position, so world points are converted to the parent's space;
    // without a parent the two are the same.
    const auto toParent = [parent](const eng::Vector3& world) {
        return parent ? parent->InverseTransformPoint(world) : world;
    };
    _scale = t->localScale();
    _endPos = toParent(t->position());
    const eng::SpriteRenderer* tail = _tail.empty() ? nullptr : _tail.front().get();
    if (tail) {
        // The tail is measured while the bubble still has its size; after the zero scale below,
        // its corners would collapse to a point.
        const auto corners = tail->WorldCorners();
        float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
        for (const eng::Vector3& c : corners) {
            minX = std::min(minX, c.x);
            maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        const float halfX = (maxX - minX) * 0.5f, halfY = (maxY - minY) * 0.5f;
        // The bubble grows from the tail's lower outer corner. For a tail at (2, 1) whose bounds
        // are 1 wide and 0.6 high, that is (2.5, 0.7), or (1.5, 0.7) when flipped.
        const eng::Vector3 tip =
            tail->transform()->position() + eng::Vector3(tail->flipX() ? -halfX : halfX, -halfY, 0);
        _startPos = toParent(tip);
    } else {
        eng::Log::Error("TW Error: ChatBox {} has no tail; it grows from where it rests", gameObject()->name());
        _startPos = _endPos;
    }
    t->SetLocalScale({0, 0, 0});
}

void ChatBox::OnManualShow() {
    _isEnable = false;
    ShowWholeLine();
    KillTweens();
    transform()->SetLocalPosition(_startPos);
    transform()->SetLocalScale({0, 0, 0});
    eng::TweenLocalMove(transform(), _endPos, POP_TIME).SetEase(eng::Ease::OutBack);
    eng::TweenScale(transform(), _scale, POP_TIME).SetEase(eng::Ease::OutBack);
}

// Toggles, so a second call undoes the first. SaveData reads the first tail's flip to find the
// starting point, so flip before SetCustomData.
void ChatBox::FlipTail() {
    for (const eng::Ref<eng::SpriteRenderer>& tail : _tail) {
        if (eng::SpriteRenderer* r = tail.get()) r->SetFlipX(!r->flipX());
    }
}
