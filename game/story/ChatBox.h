#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/Configs.h"
#include "game/localization/LocalizeInfo.h"
#include "game/story/IScriptedEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class AudioClip;
class SpriteRenderer;
class Text;
}  // namespace eng

// A speech bubble that pops out of its tail tip. Three uses: a performer of stage scripts (its
// line from the localization tables, typed letter by letter, a tap finishes it), a custom bubble
// made by code (whole text, waits for its voice, destroys itself), and a bubble its owner shows
// and hides by hand.
class ChatBox : public eng::Behaviour, public IScriptedEvent {
    ENG_TYPE(ChatBox)
public:
    static constexpr int SPEED = 1;           // characters revealed per tick
    static constexpr float INTERVAL = 0.05f;  // seconds per tick
    static constexpr float POP_TIME = 0.5f;
    static constexpr float LEAVE_DELAY = 0.25f;
    static constexpr float CUSTOM_DELAY = 0.25f;
    static constexpr float CUSTOM_SHOW_TIME = 2.0f;
    // Wraps the part not typed yet: laid out, but fully transparent.
    static constexpr std::string_view HIDDEN_OPEN = "<color=#00000000>";
    static constexpr std::string_view HIDDEN_CLOSE = "</color>";
    // A `_localizeId` below zero: the bubble has no line of its own (custom bubbles).
    static constexpr int NO_LINE = -1;

    void Fields(eng::FieldVisitor& v) override;

    // IScriptedEvent
    void CompleteEvent() override;
    // Any event type makes the bubble speak; the record is not read.
    void OnTrigger(const ScriptedEvent& se) override;
    void StartJiggling() override {}

    // Makes this a custom bubble showing `text` with `audio` (or none) and plays it.
    void SetCustomData(std::string text, std::shared_ptr<eng::AudioClip> audio);
    // Takes the resting place and scale from where the caller put the bubble, and its growing
    // point from the tail tip; then shrinks the bubble to nothing.
    void SaveData();
    // Pops in with the whole line, without typing and without reporting.
    void OnManualShow();
    // Mirrors every tail sprite horizontally.
    void FlipTail();

    eng::Text* DialogText() const;
    const std::string& TextToWrite() const { return _textToWrite; }
    int CurrentCharIndex() const { return _currentCharIndex; }
    int LastCharIndex() const { return _lastCharIndex; }
    bool IsEnable() const { return _isEnable; }
    eng::Vector3 StartPos() const { return _startPos; }
    eng::Vector3 EndPos() const { return _endPos; }
    eng::Vector3 Scale() const { return _scale; }
    const LocalizeInfo& LocalizeData() const { return _localizeData; }

    // The label text after `revealed` UTF-16 code units of `line` are shown: the shown part,
    // then the rest inside the transparent colour tag. A character outside the basic plane
    // shows only once both of its units are revealed.
    static std::string TypedText(std::string_view line, int revealed);
    // Length of `line` in UTF-16 code units.
    static int Utf16Length(std::string_view line);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    eng::Routine Typing(bool isTrigger);
    eng::Routine CustomSequence();
    // After LEAVE_DELAY, back to the tail tip and down to nothing; then `done`.
    void Leave(std::function<void()> done);
    void ShowWholeLine();
    void SetLabel(const std::string& text);
    void KillTweens();
    static bool IsDialogBusy();

    Configs::LOCALIZE_TYPE _localizeType = Configs::LOCALIZE_TYPE::SELLECT;
    int _localizeId = NO_LINE;
    std::vector<eng::Ref<eng::SpriteRenderer>> _tail;
    eng::Ref<eng::Text> _text;
    std::shared_ptr<eng::AudioClip> _audio;
    eng::Vector3 _startPos{0, 0, 0};
    eng::Vector3 _endPos{0, 0, 0};
    eng::Vector3 _scale{1, 1, 1};
    std::string _textToWrite;
    int _currentCharIndex = 0;
    int _lastCharIndex = 0;
    bool _isEnable = false;
    LocalizeInfo _localizeData;
};
